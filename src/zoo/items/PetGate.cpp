/*
 * Runs a gate's door as a four-step cycle, shut, opening, open and closing, that Update advances
 * once per frame from whether player 0's avatar touches the gate. Each turn is measured from
 * m_closedAngle, which is read off the door when a solid is set and when the gate is put down, so
 * the door has to be shut at those moments. A locked gate skips the cycle, and a carried or
 * dragged one is driven shut. The door is reached through one cached lookup that follows m_solid.
 */
#include "zoo/items/PetGate.h"

#include "core/files/File.h"
#include "core/files/Localise.h"
#include "core/messages/Message.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/SoundRateLimiter.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SolidComposite.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/Hints.h"

#include <cmath>

namespace Tovu
{

namespace
{

constexpr float DEFAULT_SWING_TIME = 1.2f;
constexpr float CAMERA_TO_GATE_DELAY = 1.0f;
constexpr float CAMERA_BACK_DELAY = 3.0f;

// A swing must take some time: the angle divides by it.
float SwingTime()
{
    // Zero, negative, infinite and NaN settings all fall through to the report and the default, so
    // the divisor in GetSwingAngle stays positive.
    const float time = Engine::Instance()->GetConfigFloat("gate-swing-time");
    if (std::isfinite(time) && time > 0.0f) {
        return time;
    }
    Engine::Instance()->ReportError("Bad gate-swing-time, using 1.2: " +
                                    Engine::Instance()->GetConfigValue("gate-swing-time"));
    return DEFAULT_SWING_TIME;
}

// Child 0 of child 0, both composites.
SolidComponent* DoorOf(const RCPtr<SolidComponent>& solid)
{
    // The cast of a null solid is null too, so a gate without a solid counts as one without a
    // door. The pointer returned is not counted: it lives only as long as the solid does.
    const auto* gate = dynamic_cast<const SolidComposite*>(solid.GetPtr());
    if (!gate || gate->GetNumChildren() < 1) {
        return nullptr;
    }
    const auto* hinge = dynamic_cast<const SolidComposite*>(gate->GetChild(0).GetPtr());
    if (!hinge || hinge->GetNumChildren() < 1) {
        return nullptr;
    }
    return hinge->GetChild(0).GetPtr();
}

} // namespace

PetGate::PetGate()
    : m_swingTime(SwingTime())
{
    m_displayName = Localise("gate");
    m_sellValue = static_cast<int>(Engine::Instance()->GetConfigFloat("sell-gate"));
}

// False means the body could not be read. A body that was read but cannot be used returns true
// with the load refused, so the two outcomes must stay apart. The reading order has to match Save.
bool PetGate::Load(File& file)
{
    if (!PetBlock::Load(file)) {
        return false;
    }
    if (!file.GetDataLine(&m_lockName)) {
        file.ReportError("Expected gate lock solid name");
        return false;
    }
    int locked = 0;
    if (!file.GetInteger(&locked)) {
        file.ReportError("Expected gate locked flag");
        return false;
    }
    m_locked = locked != 0;
    // Tested only after the lock name and flag are read, so even a refused gate has taken its
    // whole body from the file.
    if (IsLoadRefused()) {
        return true;
    }
    // A body read whole with a bad lock or a doorless solid loses the gate, not the zoo.
    m_lock = File::IsSafeName(m_lockName) ? LoadSolidComponent(m_lockName) : nullptr;
    if (!m_lock) {
        file.ReportError("Bad gate lock solid: " + m_lockName);
        RefuseLoad();
    } else if (!DoorOf(m_solid)) {
        file.ReportError("Bad gate solid - no door: " + (m_solid ? m_solid->GetName() : std::string()));
        RefuseLoad();
    }
    return true;
}

bool PetGate::Save(File& file) const
{
    if (!PetBlock::Save(file)) {
        return false;
    }
    file.WriteComment("// Lock solid name");
    file.WriteString(m_lockName);
    file.WriteComment("// Locked flag");
    file.WriteInteger(m_locked ? 1 : 0);
    return !file.HasError();
}

void PetGate::SetState(const int state)
{
    PetFence::SetState(state);
    if (state == STATE_LOCK) {
        m_locked = true;
    } else if (state == STATE_UNLOCK) {
        m_locked = false;
        // Without a camera or an avatar the gate still unlocks, just without the look. Both delays
        // count from now: the camera turns to the gate at 1 s and back at 3 s, which leaves it
        // about 2 s there.
        const PetCamera* camera = GetPetCamera(0);
        const PetPlayer* avatar = GetPlayerObject(0);
        if (camera && avatar) {
            Engine* engine = Engine::Instance();
            engine->SendGameMessage(new Message("cam to gate", CAMERA_TO_GATE_DELAY, GetId(), camera->GetId(), GetId()));
            engine->SendGameMessage(
                new Message("cam to player", CAMERA_BACK_DELAY, GetId(), camera->GetId(), avatar->GetId()));
        }
    }
}

void PetGate::Draw()
{
    PetFence::Draw();
    if (m_locked && m_lock) {
        TovuGL::PushMatrix();
        DrawOrientation(m_orientation);
        m_lock->Draw();
        TovuGL::PopMatrix();
    }
}

void PetGate::Update()
{
    PetFence::Update();
    if (m_locked) {
        if (m_lock) {
            m_lock->Update();
        }
        return;
    }
    if (!GetDoorOrientation()) {
        return;
    }
    const bool held = IsHeld();
    // The timer is not reset. A gate standing open has a timer already past the swing time, so the
    // CLOSING case below shuts it in this same update; one caught while opening only runs out the
    // time left.
    if (held && m_swing != CLOSED) {
        m_swing = CLOSING;
    }
    PetPlayer* avatar = GetPlayerObject(0);
    const BoundingSphere* own = GetBoundingSphere();
    const BoundingSphere* theirs = avatar ? avatar->GetBoundingSphere() : nullptr;
    // The sphere round the swung door lies off the gate, over the side it swung to: an avatar
    // standing where it met the shut gate still meets the gate, or the door would shut on it
    // the frame it stood open.
    if (own && m_swing == CLOSED) {
        m_shutSphere = *own;
    }
    const bool met = own && theirs && (own->Intersects(*theirs) || m_shutSphere.Intersects(*theirs));
    switch (m_swing) {
    case CLOSED:
        if (held || !met) {
            break;
        }
        // The side is chosen once, as the swing starts, so an avatar walking round the gate cannot
        // reverse a moving door. Closed at 0 with direction -1, it opens to -90.
        m_direction = GetSwingDirection();
        m_swingTimer = 0.0f;
        m_swing = OPENING;
        m_openAngle = m_direction * 90.0f + m_closedAngle;
        SoundRateLimiter::Instance()->PlayWav("doorcreak.wav", 1.0f);
        break;
    case OPEN:
        if (met) {
            break;
        }
        m_swing = CLOSING;
        m_swingTimer = 0.0f;
        SoundRateLimiter::Instance()->PlayWav("doorcreak.wav", 1.0f);
        break;
    case OPENING:
        // The offset starts at 90, which is the closed angle, and ends at 0. Closed at 0,
        // direction 1 and a swing time of 1.2: at 0.6 s the offset is about -43.5, so the door
        // stands near 133.5 before it settles at 90.
        SetDoorTurn(m_openAngle - GetSwingAngle() * m_direction);
        RecalcOwnCollisionVolume();
        if (m_swingTimer > m_swingTime) {
            // The frame that passes the swing time lands slightly beyond it, where the offset is
            // no longer 0, so the exact angle is set.
            SetDoorTurn(m_openAngle);
            m_swing = OPEN;
            RecalcOwnCollisionVolume();
            NotifyGateMoved(*this);
        }
        break;
    // Contact is not looked at here: an avatar that comes back has to wait until the door is shut,
    // and the CLOSED case then opens it again.
    case CLOSING:
        SetDoorTurn(GetSwingAngle() * m_direction + m_closedAngle);
        if (m_swingTimer > m_swingTime) {
            SetDoorTurn(m_closedAngle);
            m_swing = CLOSED;
            RecalcOwnCollisionVolume();
        }
        break;
    default:
        break;
    }
}

void PetGate::OnPlayerCollision(CharacterGameObject* other)
{
    if (other && m_locked) {
        ShowHint(Hint::LOCKED_GATE);
        return;
    }
    PetFence::OnPlayerCollision(other);
}

void PetGate::Drop()
{
    PetFence::Drop();
    if (const Orientation* door = GetDoorOrientation()) {
        m_closedAngle = door->GetYRot();
    }
}

void PetGate::OnPickedUp()
{
    // Drop records whatever turn the door has as the closed one, so a door left ajar here would
    // later count as shut at that angle.
    SetDoorTurn(m_closedAngle);
    m_swing = CLOSED;
    PetFence::OnPickedUp();
}

std::string PetGate::GetTypeNameString() const { return PetBlock::GetTypeNameString(); }

void PetGate::SetSolid(const RCPtr<SolidComponent>& solid)
{
    // Has to come first, so that the lookup below finds the new solid's door and not the old
    // one's.
    PetFence::SetSolid(solid);
    if (const Orientation* door = GetDoorOrientation()) {
        m_closedAngle = door->GetYRot();
    }
}

void PetGate::OnMovedByPlayer()
{
    PetBlock::OnMovedByPlayer();
    IncPlayerStat(Statistic::GATES_MOVED);
}

Orientation* PetGate::GetDoorOrientation() const
{
    // A composite's children are only ever added to, so a door found stays that solid's door:
    // it is looked for again only in another solid (the old one held until then).
    if (!m_door || m_doorSolid != m_solid) {
        m_doorSolid = m_solid;
        m_door = DoorOf(m_solid);
    }
    // A solid without a door is searched again on each call, because a null m_door never counts as
    // found.
    return m_door ? &m_door->GetOrientation() : nullptr;
}

float PetGate::GetSwingDirection() const
{
    PetPlayer* avatar = GetPlayerObject(0);
    if (!avatar) {
        return 1.0f;
    }
    const Vec3f player = avatar->GetPosition();
    const BoundingBox& box = GetCollisionBox();
    const float dx = box.GetXMax() - box.GetXMin();
    const float dz = box.GetZMax() - box.GetZMin();
    const float centreX = (box.GetXMin() + box.GetXMax()) * 0.5f;
    const float centreZ = (box.GetZMin() + box.GetZMax()) * 0.5f;
    const float yRot = m_solid ? m_solid->GetOrientation().GetYRot() : 0.0f;
    // 0 for a gate turned 180 degrees, 3 for 90; at those turns the door hangs from the other
    // end, so the same turn of it swings to the other side.
    const int quarter = static_cast<int>((yRot + 405.0f) / 90.0f + 2.0f) % 4;
    // The longer side of the box tells which way the gate runs; along x, the avatar is before or
    // behind it in z. A square box is handled as running along z.
    if (dx > dz) {
        const float d = player.z > centreZ ? 1.0f : -1.0f;
        return quarter == 0 ? -d : d;
    }
    const float d = player.x <= centreX ? 1.0f : -1.0f;
    return quarter == 3 ? -d : d;
}

float PetGate::GetSwingAngle()
{
    // Reading the angle moves the timer, so it must be called just once per frame; a second call
    // would make the door swing faster.
    m_swingTimer += Engine::Instance()->GetDeltaTime();
    const float t = m_swingTimer;
    return (1.0f - t / m_swingTime) * std::cos(8.0f * t * t) * 90.0f;
}

bool PetGate::IsHeld() const
{
    if (GetCarrier()) {
        return true;
    }
    const PetPlayer* avatar = GetPlayerObject(0);
    // A click already makes the gate the drag object while the avatar walks up to it. Without the
    // IsDragging test such a gate would count as held and not open.
    return avatar && avatar->IsDragging() && avatar->GetDragObject() == this;
}

void PetGate::SetDoorTurn(const float degrees)
{
    if (Orientation* door = GetDoorOrientation()) {
        door->SetYRot(degrees);
    }
}

void PetGate::Register()
{
    SingleGameObjectFactory::Instance()->Add("pet-gate", [] { return static_cast<GameObject*>(new PetGate); });
}

} // namespace Tovu
