/*
 * Moves a falling block's height to its landing: either straight onto the floor when it has sunk
 * below it, or through HitGround at the landing height, which may leave it falling for a bounce.
 * Blocks that are not falling are left alone.
 */
#include "zoo/items/BlockController.h"

#include "runtime/Engine.h"
#include "world/objects/FreeMovingGameObject.h"
#include "zoo/items/PetTakeable.h"

namespace Tovu
{

namespace
{

constexpr float FLOOR = 0.0f;
// A fall from higher than this above the floor is a fall (OnFallen).
constexpr float LONG_FALL = 2.0f;

} // namespace

void BlockController::UpdateHeight(FreeMovingGameObject* object, float /*maxStep*/)
{
    if (!object->IsFalling()) {
        return;
    }
    const float oldY = object->GetHeight();
    if (oldY < FLOOR) {
        object->SetHeight(FLOOR);
        object->SetFalling(false);
        object->SetState(PetTakeable::STATE_DROPPED);
        object->RecalcOwnCollisionVolume();
        object->UpdateHeadingVector();
    } else if (!(oldY > object->GetLandingHeight())) {
        // A landing height above the floor is not landed on: at 1.5 it is replaced by 0, and the
        // block falls on.
        if (object->GetLandingHeight() > FLOOR) {
            object->SetLandingHeight(FLOOR);
        } else {
            object->SetHeight(object->GetLandingHeight());
            object->HitGround();
            if (!object->IsFalling()) {
                object->UpdateHeadingVector();
            }
            // A start height of 5 reports a fall of 5. Resetting it to the floor keeps the same
            // fall from being reported again.
            if (object->GetFallStartHeight() - FLOOR > LONG_FALL) {
                object->OnFallen(object->GetFallStartHeight() - FLOOR);
                object->SetFallStartHeight(FLOOR);
            }
        }
    }
    // Without a frame time there is no speed to give.
    const float dt = Engine::Instance()->GetDeltaTime();
    const float y = object->GetHeight();
    // A vertical speed already set is kept.
    if (dt > 0.0f && object->GetVerticalSpeed() == 0.0f && y != oldY) {
        object->SetVerticalSpeed((y - oldY) / dt);
    }
}

} // namespace Tovu
