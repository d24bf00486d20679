#pragma once

#include "core/base/Shareable.h"

#include <string>

namespace Tovu
{

class Vec3f;

// A short visual event drawn in the world, loaded once from its effect file and started again
// at a new place for each burst.
class Effect : public Shareable
{
public:
    ~Effect() override = default;

    // Reads the effect file; false (reported) when it fails.
    virtual bool Load(const std::string& fileName) = 0;
    // Moves and draws the running effect once a frame; nothing once it has finished.
    virtual void Draw() = 0;
    // Starts the effect afresh at the position.
    virtual void Reset(const Vec3f& position) = 0;
    // True once a draw found nothing left to show.
    virtual bool IsFinished() const = 0;
};

} // namespace Tovu
