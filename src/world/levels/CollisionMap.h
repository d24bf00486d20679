#pragma once

#include "core/base/Shareable.h"

namespace Tovu
{

// A room's map of placed obstacles, kept for the game: the engine only holds it with the room.
class CollisionMap : public Shareable
{
public:
    ~CollisionMap() override = default;
};

} // namespace Tovu
