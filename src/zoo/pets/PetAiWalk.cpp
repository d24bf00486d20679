/*
 * Steers a pet over the ground: to a target, after it, away from it or to a random point.
 * OnActivated fixes destination, speed and arrive distance; Update refreshes the destination, lets
 * Turn hold the pet until it faces the right way, and only then moves it and looks for walls.
 * While m_turning is set the pet stands and no side is chosen or steered. Subclasses replace steps
 * of this sequence, and the followers add m_avoided, which decides between aiming at the target
 * and holding a steered course.
 */
#include "zoo/pets/PetAiWalk.h"

#include "core/maths/Angle.h"
#include "core/maths/BoundingSphere.h"
#include "core/maths/CollisionVolume.h"
#include "core/base/Random.h"
#include "runtime/Engine.h"
#include "zoo/pets/Dino.h"
#include "zoo/pets/Pet.h"
#include "zoo/items/PetFood.h"
#include "zoo/pets/PetSettings.h"

#include <cmath>
#include <iostream>

namespace Tovu
{

namespace
{

constexpr float FACING_TOLERANCE = 5.0f;
constexpr float DEFAULT_ARRIVE = 2.0f;
constexpr int SIDE_TRIES = 5;
constexpr float SIDE_STEP = 10.0f;
constexpr float PROBE_RADIUS = 0.1f;
// A share of the arrive distance, not a length.
constexpr float ARRIVED = 0.8f;
constexpr float VERY_CLOSE_SIGHT = 0.05f;
constexpr int CLEAR_FRAMES = 10;
constexpr int FORAGE_TRIES = 20;
constexpr float NO_SPOT_DELAY = 1.0f;

Vec3f Along(float degrees, float distance)
{
    // Heading 0 points along z and 90 along x, so Along(90, 10) is about (10, 0, 0); y is 0, which
    // keeps the height of the position it is added to.
    const float radians = DegToRad(degrees);
    return Vec3f(std::sin(radians) * distance, 0.0f, std::cos(radians) * distance);
}

} // namespace

// --- PetAiGoTo ---

void PetAiGoTo::OnActivated()
{
    PetAi::OnActivated();
    m_turning = false;
    // Virtual, so fleeing and foraging put their own point here; it must come before the heading,
    // which is worked out from it.
    SetDestinationFromTarget();
    Pet* const pet = GetPet();
    m_turnTarget = GetXzHeadingBetween(m_destination, pet->GetPosition());
    // With the target heading at 90, a body at 83 is 7 off and turns first, while one at 87 sets
    // off at once.
    if (std::fabs(AngleDifference(m_turnTarget, GetBodyRotation())) >= FACING_TOLERANCE) {
        m_turning = true;
        SetHeading(m_turnTarget);
    }
    m_speed = pet->GetRunSpeed();
    const PetSettings& s = GetPetSettings();
    GameObject* const target = GetTarget().GetPtr();
    // A pet counts as a meal only for a carnivore, so a herbivore going to another pet does not
    // get the dinosaur's eating distance.
    if (pet->IsCarnivore() && KindCast<Pet>(target)) {
        m_arriveDistance = s.dinoEatDist;
    } else if (KindCast<PetFood>(target)) {
        m_arriveDistance = s.foodEatDist;
    } else {
        m_arriveDistance = DEFAULT_ARRIVE;
    }
}

bool PetAiGoTo::Turn()
{
    if (!m_turning) {
        return false;
    }
    Pet* const pet = GetPet();
    pet->SetAcceleration(0.0f);
    pet->SetSpeed(0.0f);
    // The frame that ends the turn still answers true, so the run starts one frame later.
    if (std::fabs(AngleDifference(m_turnTarget, GetBodyRotation())) < FACING_TOLERANCE) {
        m_turning = false;
    }
    return true;
}

void PetAiGoTo::Update()
{
    RefreshDestination();
    if (Turn()) {
        return;
    }
    GetPet()->SetSpeed(m_speed);
    PetAi::Update();
    Avoid();
}

void PetAiGoTo::SetDestinationFromTarget()
{
    // With the target gone the last destination stays, and the pet runs on to where the target
    // was.
    if (GameObject* const target = GetTarget().GetPtr()) {
        m_destination = GetSphereCentre(target);
    }
}

void PetAiGoTo::RefreshDestination() { SetDestinationFromTarget(); }

void PetAiGoTo::ChooseAvoidSide()
{
    // A turn on the spot already has its heading, which a new choice would replace.
    if (m_turning) {
        return;
    }
    const float current = GetBodyRotation();
    m_avoidSide = 0.0f;
    float angle = GetPetSettings().avoidSideAngle;
    for (int i = 0; i < SIDE_TRIES; ++i) {
        if (!IsDirectionBlocked(current + angle)) {
            // Only the sign is kept: SteerAway turns at its own rate to that side, not to the
            // angle probed here.
            m_avoidSide = 1.0f;
            return;
        }
        if (!IsDirectionBlocked(current - angle)) {
            m_avoidSide = -1.0f;
            return;
        }
        angle += SIDE_STEP;
    }
    m_turning = true;
    m_turnTarget = current + 180.0f;
    // Brings the heading back into range: from 90, 270 becomes -90; from -90, 90 stays.
    if (m_turnTarget > 180.0f) {
        m_turnTarget -= 360.0f;
    }
    SetHeading(m_turnTarget);
}

bool PetAiGoTo::IsDirectionBlocked(const float degrees) const
{
    Pet* const pet = GetPet();
    Vec3f start = pet->GetPosition();
    start.y += GetPetSettings().avoidLookHeight;
    // The end takes over the raised start height, so the probe runs level.
    const Vec3f end = start + Along(degrees, m_lookAheadDistance);
    const CollisionVolume* const volume = pet->GetCollisionVolume();
    std::vector<CollisionTri> hits;
    // Without a collision volume every direction counts as free.
    return volume && volume->GetAllWallHits(BoundingSphere(start, PROBE_RADIUS), BoundingSphere(end, PROBE_RADIUS), &hits);
}

float PetAiGoTo::GetBodyRotation() const { return GetPet()->GetOrientation()->GetYRot(); }

void PetAiGoTo::SteerAway()
{
    if (m_turning) {
        return;
    }
    const PetSettings& s = GetPetSettings();
    Pet* const pet = GetPet();
    pet->SetSpeed(s.avoidSlowDown * m_speed);
    // Added to the heading target, so the turn builds up frame by frame: at 90 degrees a second, a
    // 0.1 s frame on side -1 moves it by -9.
    SetHeading(pet->GetHeadingTarget() + Engine::Instance()->GetDeltaTime() * m_avoidSide * s.avoidTurnDegs);
}

void PetAiGoTo::OnAvoidDone()
{
    if (!m_turning) {
        GetPet()->SetSpeed(m_speed);
    }
}

bool PetAiGoTo::WantsObject(GameObject* object)
{
    const Vec3f position = GetPet()->GetPosition();
    // Squared lengths order the same way as lengths and save the roots.
    return (object->GetPosition() - position).SquaredLength() < (m_destination - position).SquaredLength();
}

// --- PetAiFollow2 ---

void PetAiFollow2::OnActivated()
{
    PetAiGoTo::OnActivated();
    m_avoided = false;
}

void PetAiFollow2::ChooseAvoidSide()
{
    PetAiGoTo::ChooseAvoidSide();
    // Marked whatever the base chose, the turn about included, so Steer does not aim straight back
    // at the wall.
    m_avoided = true;
    // Clear frames count from this steering, not from an earlier one.
    m_clearSightCount = 0;
}

void PetAiFollow2::Update()
{
    RefreshDestination();
    if (Turn()) {
        return;
    }
    Steer();
}

bool PetAiFollow2::Steer()
{
    Pet* const pet = GetPet();
    // Full speed comes before Avoid, so that a slowdown by SteerAway there is not overwritten.
    pet->SetSpeed(m_speed);
    PetAi::Update();
    const Vec3f centre = GetSphereCentre(pet);
    // Along the ground: a grown pet's centre stands higher above a fruit's than the arrival
    // distance, and measured through the air it would circle the fruit for ever.
    Vec3f apart = m_destination - centre;
    apart.y = 0.0f;
    const float d = apart.Length();
    // With the default distance of 2 this means nearer than 1.6. It returns at once, since
    // OnArrived has already chosen what comes next.
    if (d < ARRIVED * m_arriveDistance) {
        OnArrived();
        return false;
    }
    // Nearer than the look-ahead, a wall probe would reach past the target and could stop at a
    // wall behind it; a clear thin line to the target is enough.
    if (d < m_lookAheadDistance && HasLineOfSight(m_destination, VERY_CLOSE_SIGHT)) {
        if (pet->IsCarnivore()) {
            std::cout << pet->GetDebugName() << " very close, Don't use avoidance!\n";
        }
    } else {
        Avoid();
    }
    if (!m_avoided) {
        m_turnTarget = GetXzHeadingBetween(m_destination, centre);
        SetHeading(m_turnTarget);
    } else if (HasLineOfSight(m_destination, GetPetSettings().losRadius)) {
        // The eleventh clear frame ends the steering, and the next frame aims at the target again;
        // one blocked frame starts the count anew.
        if (++m_clearSightCount > CLEAR_FRAMES) {
            m_avoided = false;
        }
    } else {
        m_clearSightCount = 0;
    }
    return true;
}

void PetAiFollow2::OnArrived() { GetPet()->ReDecide(0.0f); }

// --- PetAiDinoFollow ---

void PetAiDinoFollow::Update()
{
    RefreshDestination();
    const bool wasTurning = m_turning;
    if (Turn()) {
        if (!m_turning && wasTurning) {
            std::cout << GetPet()->GetDebugName() << " has turned to face " << m_turnTarget << "\n";
        }
        return;
    }
    // After an arrival no prey is looked for, as OnArrived has just set the next step.
    if (Steer()) {
        if (Dino* const dino = KindCast<Dino>(GetPet())) {
            dino->LookForPrey();
        }
    }
}

void PetAiDinoFollow::OnArrived()
{
    Pet* const pet = GetPet();
    const std::string name = pet->GetDebugName();
    std::cout << name << " is close enough to target.\n";
    GameObject* const target = GetTarget().GetPtr();
    if (KindCast<Pet>(target)) {
        std::cout << name << " - target is a pet, so eat it now!\n";
        // The eating behaviour asks CanEat itself, so arriving at a pet is not yet a meal.
        pet->SetBehaviour("pet-ai-eat", target);
    } else {
        std::cout << name << " - target is NOT a pet, go to decide state.\n";
        pet->ReDecide(0.0f);
    }
}

// --- PetAiFlee2 ---

void PetAiFlee2::SetDestinationFromTarget()
{
    GameObject* const target = GetTarget().GetPtr();
    if (!target) {
        return;
    }
    Pet* const pet = GetPet();
    const Vec3f position = pet->GetPosition();
    Vec3f away = position - GetSphereCentre(target);
    // Flattened, so the flight point lies at the pet's own height and the length is measured along
    // the ground.
    away.y = 0.0f;
    const float length = away.Length();
    const float distance = Engine::Instance()->GetConfigFloat("pet-forage-dist");
    if (length > 0.0f) {
        // Scales to the full distance whatever the gap: 3 away with a distance of 30 multiplies by
        // 10.
        away *= distance / length;
        m_destination = position + away;
    } else {
        // On the very same spot there is no direction away, and the division would be by zero.
        m_destination = position + Along(GetBodyRotation(), distance);
    }
}

// --- PetAiForage2 ---

void PetAiForage2::SetDestinationFromTarget()
{
    Pet* const pet = GetPet();
    const PetSettings& s = GetPetSettings();
    for (int i = 0; i < FORAGE_TRIES; ++i) {
        const float distance = Engine::Instance()->GetConfigFloat("pet-forage-dist");
        const float angle = static_cast<float>(Rand() % 360);
        m_destination = pet->GetPosition() + Along(angle, distance);
        if (HasLineOfSight(m_destination, s.losRadius)) {
            // PetAiGoTo::OnActivated calls this after the base activation, so the limit set here
            // is the one that stays.
            m_timeLimit = s.maxForageTime;
            return;
        }
    }
    // The last point tried remains the destination while the decision waits, without the forage
    // limit.
    pet->ReDecide(NO_SPOT_DELAY);
}

void PetAiForage2::OnActivated()
{
    PetAiGoTo::OnActivated();
    // After the base, which has just set the run speed.
    m_speed = GetPet()->GetWalkSpeed();
}

void PetAiForage2::Update()
{
    PetAiGoTo::Update();
    Pet* const pet = GetPet();
    if (Dino* const dino = KindCast<Dino>(pet)) {
        dino->LookForPrey();
    }
}

// A random point is no goal worth keeping, so the base's test for a nearer object does not apply.
bool PetAiForage2::WantsObject(GameObject* /*object*/) { return true; }

} // namespace Tovu
