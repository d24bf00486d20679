#include "world/objects/FallDownController.h"

#include "core/maths/CollisionVolume.h"
#include "core/maths/Orientation.h"
#include "world/objects/FreeMovingGameObject.h"

namespace Tovu
{

namespace
{

// How near its height a floor must lie to hold a resting object.
constexpr float RESTING = 0.01f;

} // namespace

void FallDownController::Update(FreeMovingGameObject* object)
{
    object->UpdatePhysics();
    UpdateHeight(object, GetMaxStepHeight());
}

void FallDownController::UpdateHeight(FreeMovingGameObject* object, const float maxStep)
{
    if (!object->IsFalling() && !IsSupported(*object)) {
        // What it rested on has gone (a pet walked off, a crate was taken away): it falls.
        object->SetFalling(true);
        object->SetFallStartHeight(object->GetHeight());
    }
    if (object->IsFalling()) {
        Controller::UpdateHeight(object, maxStep);
    }
}

bool FallDownController::IsSupported(FreeMovingGameObject& object)
{
    // A carried object is held by its carrier, not by what lies under it.
    if (object.GetState() == GameObject::STATE_CARRIED) {
        return true;
    }
    const CollisionVolume* volume = object.GetCollisionVolume();
    const Orientation* o = object.GetOrientation();
    const float y = o->GetY();
    return volume && volume->GetHeightPolyInRange(o->GetX(), y + RESTING, y - RESTING, o->GetZ()) != nullptr;
}

} // namespace Tovu
