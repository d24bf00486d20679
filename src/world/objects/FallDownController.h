#pragma once

#include "world/objects/Controller.h"

namespace Tovu
{

// For things that only fall and land (fruit, carried items): no wall sliding, no bounds, no
// push-out, and a resting object is never moved or stepped; it falls again once nothing holds
// it at its height any more.
class FallDownController : public Controller
{
public:
    // The physics step, then the ground with "max_step_height".
    void Update(FreeMovingGameObject* object) override;
    // The ground only while the object falls; a resting object that lost its support starts
    // falling.
    void UpdateHeight(FreeMovingGameObject* object, float maxStep) override;

    // A floor of its moving volume at its height holds it up, or it is carried (state 5).
    static bool IsSupported(FreeMovingGameObject& object);
};

} // namespace Tovu
