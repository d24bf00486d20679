#pragma once

#include "world/Controller.h"

namespace Tovu
{

// For things that only fall and land (fruit, carried items): no wall sliding, no bounds, no
// push-out, and a resting object is never moved or stepped, even over a hole.
class FallDownController : public Controller
{
public:
    // The physics step, then the ground with "max_step_height".
    void Update(FreeMovingGameObject* object) override;
    // The ground only while the object falls.
    void UpdateHeight(FreeMovingGameObject* object, float maxStep) override;
};

} // namespace Tovu
