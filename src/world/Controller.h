#pragma once

#include "core/Shareable.h"

namespace Tovu
{

class FreeMovingGameObject;

// Moves a free-moving object against the room's collision geometry, once per frame.
class Controller : public Shareable
{
public:
    ~Controller() override = default;

    // One frame of movement for the object.
    virtual void Update(FreeMovingGameObject* object) = 0;
};

} // namespace Tovu
