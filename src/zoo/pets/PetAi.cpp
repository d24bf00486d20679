/*
 * Gives pet behaviours their clock, their steering and their wall checks. Activation zeroes the
 * elapsed time and sets the default limit; each base Update adds the frame's time and, past the
 * limit, calls ReDecide on the pet, which makes the switch later itself. Turning goes through
 * SetHeading, which hands on an angle only when WrapHeading accepts it.
 */
#include "zoo/pets/PetAi.h"

#include "core/maths/Angle.h"
#include "core/maths/BoundingSphere.h"
#include "core/maths/CollisionVolume.h"
#include "runtime/Engine.h"
#include "world/objects/GameObject.h"
#include "zoo/pets/Pet.h"
#include "zoo/items/PetHeading.h"

namespace Tovu
{

namespace
{

constexpr float TIME_LIMIT = 5.0f;
constexpr float TIME_OUT_DELAY = 2.0f;

} // namespace

PetAi::PetAi()
{
    Engine* const engine = Engine::Instance();
    SetLookAheadDistance(engine->GetConfigFloat("avoid-look-dist"));
    SetSideInterval(engine->GetConfigFloat("avoid-check-time"));
}

void PetAi::Update()
{
    Pet* const pet = GetPet();
    if (pet->GetSpeed() > 0.0f || pet->GetAcceleration() > 0.0f) {
        pet->SetAcceleration(0.0f);
    }
    m_elapsed += Engine::Instance()->GetDeltaTime();
    if (m_elapsed > m_timeLimit) {
        pet->ReDecide(TIME_OUT_DELAY);
    }
}

void PetAi::OnActivated()
{
    m_elapsed = 0.0f;
    // Overwrites any earlier limit, so a behaviour that wants another one must set it after this
    // call.
    m_timeLimit = TIME_LIMIT;
    GetPet()->SetAcceleration(0.0f);
}

bool PetAi::WantsObject(GameObject* /*object*/) { return false; }

void PetAi::LetGo() { SetTarget(RCPtr<GameObject>()); }

void PetAi::SetHeading(const float degrees)
{
    float heading = 0.0f;
    if (WrapHeading(degrees, &heading)) {
        GetPet()->SetHeadingTarget(heading);
    }
}

// The destination goes first; swapping the arguments would turn the pet away from the point.
void PetAi::Face(const Vec3f& point) { SetHeading(GetXzHeadingBetween(point, GetPet()->GetPosition())); }

bool PetAi::HasLineOfSight(const Vec3f& point, const float radius) const
{
    Pet* const pet = GetPet();
    const CollisionVolume* const volume = pet->GetCollisionVolume();
    // A pet without a collision volume has no walls to test and counts as having a clear line.
    return !volume || !volume->GetFirstWallHit(BoundingSphere(pet->GetPosition(), radius), BoundingSphere(point, radius));
}

bool PetAi::HasLineOfSightTo(GameObject* object, const float radius) const
{
    return HasLineOfSight(object->GetPosition(), radius);
}

Pet* PetAi::GetPet() const { return static_cast<Pet*>(GetCharacter()); }

Vec3f GetSphereCentre(GameObject* object)
{
    const BoundingSphere* const sphere = object->GetBoundingSphere();
    return sphere ? sphere->GetCentre() : object->GetPosition();
}

float GetXzHeadingBetween(const Vec3f& to, const Vec3f& from) { return RadToDeg(GetXzAngle(to.x, to.z, from.x, from.z)); }

} // namespace Tovu
