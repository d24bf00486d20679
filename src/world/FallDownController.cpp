/*
 * Runs the object's physics first, then the base height step only if that leaves it falling, so a
 * resting object keeps its height.
 */
#include "world/FallDownController.h"

#include "world/FreeMovingGameObject.h"

namespace Tovu
{

void FallDownController::Update(FreeMovingGameObject* object)
{
    object->UpdatePhysics();
    UpdateHeight(object, GetMaxStepHeight());
}

void FallDownController::UpdateHeight(FreeMovingGameObject* object, const float maxStep)
{
    if (object->IsFalling()) {
        Controller::UpdateHeight(object, maxStep);
    }
}

} // namespace Tovu
