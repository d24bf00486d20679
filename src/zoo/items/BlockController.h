#pragma once

#include "world/objects/FallDownController.h"

namespace Tovu
{

// How a block falls: straight down onto the floor at height 0, where it lies just dropped
// (state 42) at once.
class BlockController : public FallDownController
{
public:
    // While falling: below the floor it is put on it and stops; at its remembered landing
    // height it bounces or lands. A step leaves the vertical speed it made.
    void UpdateHeight(FreeMovingGameObject* object, float maxStep) override;
};

} // namespace Tovu
