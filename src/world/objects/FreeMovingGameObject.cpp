/*
 * Holds the motion state of a moving object and the collision geometry it moves against.
 * RecalcCollisionVolume gathers the surroundings and nearby obstacles into the moving volume;
 * RunController then lets the controller drive the frame through UpdatePhysics, SetHeight and
 * HitGround. Vertical speed counts downwards as positive and feeds back into the next gather, by
 * widening both the collision sphere and the height search band. Heading is kept in degrees with
 * its sine and cosine cached, so changes to it must be followed by UpdateHeadingVector.
 */
#include "world/objects/FreeMovingGameObject.h"

#include "core/maths/Matrix.h"
#include "runtime/Engine.h"
#include "scene/solids/SolidComponent.h"
#include "world/objects/CollisionCandidates.h"
#include "world/objects/Controller.h"
#include "world/objects/GameObjectLevel.h"
#include "world/objects/PlayerMessage.h"

#include <algorithm>
#include <cmath>

namespace Tovu
{

namespace
{

// Distances and speeds below this count as none.
constexpr float TOLERANCE = 0.00005f;

// Copied into each object at construction, so a later change of the default affects only objects
// made afterwards.
float s_defaultGravity = 100.0f;


} // namespace

FreeMovingGameObject::FreeMovingGameObject() : m_gravity(s_defaultGravity) {}

FreeMovingGameObject::~FreeMovingGameObject() = default;

void FreeMovingGameObject::SetDefaultGravity(const float gravity) { s_defaultGravity = gravity; }

// Also refreshes the bounding sphere, which would otherwise lag behind the new position. The
// heading is not taken from the orientation: its vector is recomputed from m_heading.
void FreeMovingGameObject::SetOrientation(const Orientation& o)
{
    m_orientation = o;
    UpdateBoundingSphere(Matrix::Identity());
    UpdateHeadingVector();
}

Orientation* FreeMovingGameObject::GetOrientation() { return &m_orientation; }

void FreeMovingGameObject::RecalcCollisionVolume()
{
    RecalcOwnCollisionVolume();
    VisibleGameObject::RecalcCollisionVolume();
    // Starting over from the surroundings drops the obstacles merged by the previous gather.
    m_movingVolume = m_surroundings;
    const GameObjectLevel* level = GetLevel();
    // Must run before GatherVolumeOf, which tests against the two spheres that this call stores.
    const BoundingSphere* sphere = GetGatherSphere();
    if (!level || !sphere) {
        return;
    }
    std::vector<VisibleGameObject*> candidates;
    CollisionCandidates::Find(level->GetId(), level->GetCurrentRoomId(), *sphere, &candidates);
    for (VisibleGameObject* other : candidates) {
        if (other != this && IsObstacle(*other)) {
            GatherVolumeOf(*other);
        }
    }
}

// Works in two tiers: an obstacle that meets the collision sphere contributes its whole volume,
// while one that meets only the larger gather sphere contributes just the polygons to stand on.
void FreeMovingGameObject::GatherVolumeOf(VisibleGameObject& other)
{
    const CollisionVolume* volume = other.GetOwnCollisionVolume();
    const BoundingSphere* otherSphere = other.GetBoundingSphere();
    if (!volume || !otherSphere) {
        return;
    }
    if (m_collisionSphere.Intersects(*otherSphere)) {
        m_movingVolume.Merge(*volume);
    } else if (m_gatherSphere.Intersects(*otherSphere)) {
        m_movingVolume.MergeHeightPolys(*volume);
    }
}

bool FreeMovingGameObject::IsObstacle(VisibleGameObject& other) const
{
    const int state = other.GetState();
    return state != STATE_REMOVED && state != STATE_CARRIED && state != STATE_DYING;
}

CollisionVolume* FreeMovingGameObject::GetCollisionVolume() { return &m_movingVolume; }

BoundingSphere* FreeMovingGameObject::GetCollisionSphere()
{
    const BoundingSphere* sphere = GetBoundingSphere();
    if (!sphere) {
        return nullptr;
    }
    m_collisionSphere = *sphere;
    // Only a downward speed above 1 widens the sphere, so the factor is always greater than 1.
    // Radius 0.5 with speed 3 and vertical speed 4 gives a factor of 5 and a radius of 2.5.
    if (m_verticalSpeed > 1.0f) {
        m_collisionSphere.SetRadius(m_collisionSphere.GetRadius() *
                                    std::sqrt(m_speed * m_speed + m_verticalSpeed * m_verticalSpeed));
    }
    return &m_collisionSphere;
}

const BoundingSphere* FreeMovingGameObject::GetGatherSphere()
{
    const BoundingSphere* sphere = GetCollisionSphere();
    if (!sphere) {
        return nullptr;
    }
    // Kept for GatherVolumeOf, whatever sphere an override answers.
    m_collisionSphere = *sphere;
    m_gatherSphere = *sphere;
    const Vec3f feet = m_orientation.GetVertex();
    // Reaches from the sphere's centre past the object's position by the height search band, so
    // that floors UpdateHeight may look for are gathered too. A centre 1 above the position with a
    // band of 1 needs a radius of 2.
    const float reach = (sphere->GetCentre() - feet).Length() + GetHeightSearchBand();
    if (reach > std::fabs(sphere->GetRadius())) {
        m_gatherSphere.SetRadius(reach);
    }
    return &m_gatherSphere;
}

// At least 1 either way: a vertical speed of 4 or less gives 1, a speed of 20 gives 5.
float FreeMovingGameObject::GetHeightSearchBand() const { return std::max(1.0f, 0.25f * std::fabs(m_verticalSpeed)); }

void FreeMovingGameObject::OnFallen(float) {}

// Advances speed, position, heading and fall by one frame, in that order, so the object moves
// along the old heading before it turns. In the air it keeps its horizontal speed but neither
// accelerates nor turns, and the pending stop brings it to rest in the first step after landing.
void FreeMovingGameObject::UpdatePhysics()
{
    const float dt = Engine::Instance()->GetDeltaTime();
    if (m_falling) {
        m_stopPending = true;
    } else {
        m_speed += m_acceleration * dt;
    }
    if (m_stopPending && !m_falling) {
        m_speed = 0.0f;
        m_acceleration = 0.0f;
        m_turnRate = 0.0f;
        m_stopPending = false;
    }
    // Deceleration never turns into reversing.
    if (m_speed < -TOLERANCE && m_acceleration < -TOLERANCE) {
        m_speed = 0.0f;
        m_acceleration = 0.0f;
    }
    MoveForward(m_speed * dt);
    if (!m_falling) {
        m_heading += m_turnRate * dt;
        UpdateHeadingVector();
    }
    UpdateFall(dt);
    // Needed even without a fall, since MoveForward writes the position directly and leaves the
    // sphere behind.
    UpdateBoundingSphere(Matrix::Identity());
}

void FreeMovingGameObject::OnHitGround() {}

void FreeMovingGameObject::OnLanded() {}

void FreeMovingGameObject::SetSpeed(const float speed)
{
    // A speed given in mid-air is dropped, not stored for later.
    if (m_falling) {
        m_stopPending = true;
    } else {
        m_speed = speed;
    }
}

void FreeMovingGameObject::SetSpeedFromMessage(const PlayerMessage& message) { SetSpeed(message.GetValue()); }

void FreeMovingGameObject::SetTurnRateFromMessage(const PlayerMessage& message) { SetTurnRate(message.GetValue()); }

void FreeMovingGameObject::SetHeading(const float degrees)
{
    m_heading = degrees;
    UpdateHeadingVector();
}

void FreeMovingGameObject::GetHeadingVector(float* sine, float* cosine) const
{
    *sine = static_cast<float>(m_headingSine);
    *cosine = static_cast<float>(m_headingCosine);
}

void FreeMovingGameObject::SetHeight(const float y)
{
    Orientation o = m_orientation;
    o.SetY(y);
    SetOrientation(o);
}

void FreeMovingGameObject::MoveForward(const float distance)
{
    if (std::fabs(distance) < TOLERANCE) {
        return;
    }
    // Heading 0 points along +z and 90 along +x, hence the sine for x.
    m_orientation.SetX(m_orientation.GetX() + static_cast<float>(distance * m_headingSine));
    m_orientation.SetZ(m_orientation.GetZ() + static_cast<float>(distance * m_headingCosine));
}

void FreeMovingGameObject::SetFalling(const bool falling)
{
    // Repeating the current state changes nothing, so a fall in progress keeps its time and speed.
    if (falling != m_falling) {
        m_fallTime = 0.0f;
        m_verticalSpeed = 0.0f;
        m_falling = falling;
    }
}

void FreeMovingGameObject::UpdateFall(const float dt)
{
    if (!m_falling) {
        return;
    }
    m_fallTime += dt;
    // Speed is raised before it is applied. With gravity 100 and frames of 0.02 seconds, the first
    // frame reaches speed 2 and drops 0.04, the second reaches 4 and drops 0.08.
    m_verticalSpeed += m_gravity * dt;
    Orientation o = m_orientation;
    o.SetY(o.GetY() - dt * m_verticalSpeed);
    SetOrientation(o);
}

void FreeMovingGameObject::HitGround()
{
    Bounce(m_bounceFactor);
    OnHitGround();
}

void FreeMovingGameObject::Bounce(const float factor)
{
    static const float bounceStop = Engine::Instance()->GetConfigFloat("bounce_stop");
    // Above the threshold the speed is reversed and scaled, so 10 with a factor of 0.5 becomes -5,
    // upwards. The object still counts as falling and gravity brings it down again; at or below
    // the threshold the fall ends.
    if (std::fabs(m_verticalSpeed) > bounceStop) {
        m_fallTime = 0.0f;
        m_verticalSpeed = -(m_verticalSpeed * factor);
        return;
    }
    m_verticalSpeed = 0.0f;
    SetFalling(false);
    OnLanded();
}

// Counts consecutive stuck reports; a single free one starts again from 0.
void FreeMovingGameObject::CountStuck(const bool stuck) { m_stuckCount = stuck ? m_stuckCount + 1 : 0; }

void FreeMovingGameObject::SetController(const RCPtr<Controller>& controller) { m_controller = controller; }

void FreeMovingGameObject::RunController()
{
    if (m_controller) {
        m_controller->Update(this);
    }
}

void FreeMovingGameObject::SetCollisionSolid(const RCPtr<SolidComponent>& solid)
{
    m_collisionSolid = solid;
    if (solid) {
        // The sphere is worked out before the own volume is rebuilt. A null solid only replaces
        // the pointer here and leaves that volume as it was.
        solid->CalcBoundingSphere(Matrix::Identity());
        RecalcOwnCollisionVolume();
    }
}

void FreeMovingGameObject::UpdateHeadingVector()
{
    const double radians = m_heading * 3.14159265359 / 180.0;
    m_headingSine = std::sin(radians);
    m_headingCosine = std::cos(radians);
}

} // namespace Tovu
