/*
 * Follows a target from above and from its +z side, or looks out from the target through a
 * first-person camera, with a timed glide between the two. SetFirstPerson only starts a glide;
 * Update carries it on frame by frame through m_switchState (0 gliding in, 1 gliding out, 2 no
 * glide) and flips m_firstPerson, which Draw reads to choose the camera.
 */
#include "zoo/view/PetCamera.h"

#include "core/messages/Message.h"
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "world/objects/GameObject.h"

#include <algorithm>

namespace Tovu
{

namespace
{

// Glide is given the progress in seconds as its share, which fits only because this is 1; another
// length would need the progress divided by it.
constexpr float GLIDE_SECONDS = 1.0f;
constexpr float FIRST_PERSON_EYE_HEIGHT = 2.0f;
constexpr float LOOK_AT_HEIGHT = 1.0f;
constexpr float LOOK_UP_SINK = 10.0f;
constexpr float CLOSE_IN_SPEED = 5.0f;
constexpr float OVERHEAD_DISTANCE = 0.5f;

float Setting(const char* key) { return Engine::Instance()->GetConfigFloat(key); }

} // namespace

PetCamera::PetCamera()
    : m_maxHeight(Setting("pet-cam-h")), m_normalDistance(Setting("pet-cam-d")),
      m_minHeight(Setting("pet-cam-h-min")), m_riseSpeed(Setting("pet-cam-v-up")),
      m_sinkSpeed(Setting("pet-cam-v-down"))
{
    AddKind(KIND);
    m_height = m_maxHeight;
    m_distance = m_normalDistance;
}

void PetCamera::ReceiveMessage(const Message& message)
{
    const RCPtr<MessageRecipient> object = Engine::Instance()->GetGameObject(message.GetCode());
    GameObject* target = AsGameObject(object.GetPtr());
    // A code that names no game object leaves the present target in place.
    if (target) {
        SetTarget(RCPtr<GameObject>(target));
    }
}

void PetCamera::Draw()
{
    if (m_firstPerson) {
        m_firstPersonCamera.Draw();
    } else {
        SimpleTargetCamera::Draw();
    }
}

void PetCamera::OnMouseButton(const bool left, const MouseModifiers modifiers)
{
    if (IsLookingThrough()) {
        m_firstPersonCamera.OnMouseButton(left, modifiers);
    } else {
        Camera::OnMouseButton(left, modifiers);
    }
}

// m_firstPerson is not touched here: Update sets it when the glide in ends and clears it as the
// glide out begins, so both glides are drawn by the target camera.
void PetCamera::SetFirstPerson(const bool on)
{
    if (on && !m_firstPerson) {
        m_switchState = 0;
        m_switchProgress = 0.0f;
    } else if (!on && m_firstPerson) {
        m_switchState = 1;
        m_switchProgress = 0.0f;
    }
}

// At t 0 the camera is at the target's own position, at 1 it is m_height above and m_distance
// along z. A quarter of a second into the glide in, t is 0.75.
void PetCamera::Glide(const float t)
{
    const RCPtr<GameObject> target = GetTarget();
    if (!target || !target->GetOrientation()) {
        return;
    }
    // A copy, so moving it leaves the target where it is.
    Orientation o = *target->GetOrientation();
    o.SetY(o.GetY() + t * m_height);
    o.SetZ(o.GetZ() + t * m_distance);
    SetOrientation(o);
}

void PetCamera::Update()
{
    const float dt = Engine::Instance()->GetDeltaTime();
    if (m_switchState == 0) {
        // The first-person camera keeps up with the pointer, so that a drag begun in the glide
        // turns the view from where the pointer is once it looks through; what the drag turns
        // before that, the glide's end resets.
        m_firstPersonCamera.OnMouseMove(GetMouseX(), GetMouseY());
        m_switchProgress += dt;
        if (m_switchProgress <= GLIDE_SECONDS) {
            Glide(1.0f - m_switchProgress);
            return;
        }
        m_switchState = 2;
        m_firstPerson = true;
        // Without a target the first-person camera still takes over, from the orientation it last
        // had.
        const RCPtr<GameObject> target = GetTarget();
        if (target && target->GetOrientation()) {
            Orientation eye = *target->GetOrientation();
            eye.SetY(eye.GetY() + FIRST_PERSON_EYE_HEIGHT);
            eye.SetYRot(180.0f);
            m_firstPersonCamera.SetOrientation(eye);
        }
        m_firstPersonCamera.Reset();
        return;
    }
    if (m_switchState == 1) {
        m_firstPerson = false;
        m_switchProgress += dt;
        if (m_switchProgress > GLIDE_SECONDS) {
            m_switchState = 2;
        } else {
            Glide(m_switchProgress);
        }
        return;
    }
    if (m_firstPerson) {
        m_firstPersonCamera.OnMouseMove(GetMouseX(), GetMouseY());
        m_firstPersonCamera.Update();
        return;
    }
    FollowTarget(dt);
}

void PetCamera::FollowTarget(const float dt)
{
    SimpleTargetCamera::Update();
    // Set after the base update, so that this height stands whatever that update left in m_lookAt.
    m_lookAt.y = m_lookUp + LOOK_AT_HEIGHT;
    if (m_lookUp > 0.0f) {
        m_lookUp = std::max(m_lookUp - LOOK_UP_SINK * dt, 0.0f);
    }
    if (m_overhead) {
        m_height = std::min(m_height + m_riseSpeed * dt, m_maxHeight);
        if (m_distance > OVERHEAD_DISTANCE) {
            // The clamp keeps a long frame from overshooting: from 0.6, a frame of 0.1 s would
            // reach 0.1 and is held at 0.5.
            m_distance = std::max(m_distance - CLOSE_IN_SPEED * dt, OVERHEAD_DISTANCE);
        }
    } else {
        m_height = std::max(m_height - m_sinkSpeed * dt, m_minHeight);
        if (m_distance < m_normalDistance) {
            m_distance = std::min(m_distance + CLOSE_IN_SPEED * dt, m_normalDistance);
        }
    }
    const RCPtr<GameObject> target = GetTarget();
    if (!target) {
        return;
    }
    // Read once for the run.
    static const float switchSpeed = Setting("cam-switch-vel");
    // The offset lies along the world's axes, so the camera does not swing round when the target
    // turns.
    const Vec3f wanted = target->GetPosition() + Vec3f(0.0f, m_height, m_distance);
    Orientation o = m_orientation;
    // The share of the remaining gap closed this frame, so the camera slows as it nears its place:
    // at speed 4 and 0.05 s it is 0.2, and a gap of 10 becomes 8, then 6.4.
    const float step = switchSpeed * dt;
    o.SetX(o.GetX() + (wanted.x - o.GetX()) * step);
    o.SetY(o.GetY() + (wanted.y - o.GetY()) * step);
    o.SetZ(o.GetZ() + (wanted.z - o.GetZ()) * step);
    SetOrientation(o);
}

} // namespace Tovu
