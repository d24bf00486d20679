/*
 * Drives the player's avatar: a click or a new room sets a destination, and each update steers and
 * walks towards it until the avatar is near or stuck. Items are kept as ids and resolved through
 * FindItem at each use, so one that has gone reads as null. A clicked object is first only a
 * candidate for dragging; once SetDragging turns the drag on, the destination places that object
 * instead of leading the avatar, and the near object stays as it is. ForgetGoneItems runs last in
 * the update and clears the ids that no longer resolve.
 */
#include "zoo/PetPlayer.h"

#include "core/Angle.h"
#include "core/Orientation.h"
#include "render/GLView.h"
#include "render/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/LoadSolidComponent.h"
#include "world/FindGameObject.h"
#include "zoo/ActivatedTypes.h"
#include "zoo/HudMenu.h"
#include "zoo/PetAccessors.h"
#include "zoo/PetBlock.h"
#include "zoo/PetCamera.h"
#include "zoo/PetTakeable.h"
#include "zoo/SnapOrientation.h"

#include <cmath>

namespace Tovu
{

namespace
{

constexpr float RADIUS = 0.4f;
// Closer than this on the ground plane is arrived.
constexpr float ARRIVED = 0.5f;
constexpr float MARKER_HEIGHT = 1.0f;
// How far into a new room a moving avatar walks on.
constexpr float NEW_ROOM_WALK = 2.0f;

struct Settings
{
    float walkSpeed;
    float carryReach;
    float newRoomDecel;
};

// The config is read once, on the first call, so the Engine must hold its settings by then; values
// changed later are not seen here.
const Settings& GetSettings()
{
    static const Settings settings = [] {
        Engine* engine = Engine::Instance();
        return Settings{engine->GetConfigFloat("player-walk-vel"), engine->GetConfigFloat("can-carry-max-dist"),
                        engine->GetConfigFloat("new-room-decel")};
    }();
    return settings;
}

float DistanceTo(GameObject& from, GameObject& to) { return (to.GetPosition() - from.GetPosition()).Length(); }

// The place goes both into the marker and onto the matrix stack; the push and pop keep it from
// shifting whatever is drawn next. The marker's animation moves on one step per drawn frame, and
// only with animate set.
void DrawMarkerAt(SolidComponent& marker, const Vec3f& at, const bool animate)
{
    const Orientation place(at.x, at.y, at.z, 0.0f, 0.0f, 0.0f);
    marker.GetOrientation() = place;
    TovuGL::PushMatrix();
    DrawOrientation(place);
    if (animate) {
        marker.Update();
    }
    marker.Draw();
    TovuGL::PopMatrix();
}

// The height of an object's own collision box; 0 without one.
float OwnHeight(VisibleGameObject& object)
{
    const CollisionVolume* volume = object.GetOwnCollisionVolume();
    if (!volume) {
        return 0.0f;
    }
    const BoundingBox& box = volume->GetBoundingBox();
    // An empty or inverted box counts as 0, so the height is never negative.
    return box.GetYMax() > box.GetYMin() ? box.GetYMax() - box.GetYMin() : 0.0f;
}

// Whether two snapped placements are one: the same grid square, turned alike.
bool IsSameSpot(const Orientation& a, const Orientation& b)
{
    // The fmod makes full circles count as no turn: 360 against 0 leaves 0, while 90 against 0
    // leaves 90 and is a different placement.
    const float turn = std::fmod(a.GetYRot() - b.GetYRot(), 360.0f);
    // Exact comparison of floats works only because both placements have been through
    // SnapOrientation; raw positions would hardly ever match.
    return a.GetX() == b.GetX() && a.GetZ() == b.GetZ() && turn == 0.0f;
}

} // namespace

bool PetPlayer::CommandDragRotate::Do()
{
    PetCommand::Do();
    if (PetPlayer* avatar = GetPlayerObject(0)) {
        avatar->RotateDragObject();
    }
    return false;
}

bool PetPlayer::CommandCancelDrag::Do()
{
    PetCommand::Do();
    PetPlayer* avatar = GetPlayerObject(0);
    if (!avatar) {
        return false;
    }
    // Over another box or beyond the walls the block is not put down: positioning goes on.
    if (auto* block = KindCast<PetBlock>(avatar->GetDragObject()); block && !block->IsPlacementFree()) {
        return false;
    }
    avatar->SetDragging(false);
    return false;
}

PetPlayer::PetPlayer()
{
    AddKind(KIND);
    SetHeading(0.0f);
    m_sphereRadius = RADIUS;
    m_trail.Load();
    m_walkMarker = LoadSolidComponent("arrow.leaf");
    m_nearMarker = LoadSolidComponent("golf-flag-arrow.move");
}

PetPlayer::~PetPlayer() = default;

PetTakeable* PetPlayer::FindItem(const int id)
{
    if (id == 0) {
        return nullptr;
    }
    PetTakeable* item = FindGameObject<PetTakeable>(id);
    if (!item || item->IsGone()) {
        return nullptr;
    }
    return item;
}

void PetPlayer::Draw()
{
    m_trail.Draw();
    if (m_walking && !IsDemoMode() && m_walkMarker) {
        DrawMarkerAt(*m_walkMarker, m_destination + Vec3f(0.0f, MARKER_HEIGHT, 0.0f), false);
    }
    CharacterGameObject::Draw();
    PetTakeable* near = GetNearObject();
    if (near && !GetCarried() && m_nearMarker && IsTypeActivated(near->GetTypeNameString())) {
        DrawMarkerAt(*m_nearMarker, near->GetPosition(), true);
    }
}

void PetPlayer::Update()
{
    m_trail.Update(m_orientation);
    m_headingSmoother.Update(this);
    if (GameObject* drag = GetDragObject()) {
        // The button was let go before a drag began, so the press was an ordinary click: the
        // candidate is dropped and the avatar walks to the clicked point. With the button still
        // held and no drag yet, neither branch runs and the candidate waits.
        if (!m_mouseDown && !m_dragging) {
            m_walking = true;
            m_dragId = 0;
        } else if (m_dragging) {
            if (PetCamera* camera = GetPetCamera(0)) {
                camera->SetOverhead(true);
            }
            if (const Orientation* at = drag->GetOrientation()) {
                // Only x and z follow the destination; the object's height and its turns from
                // RotateDragObject are kept.
                Orientation o = *at;
                o.SetX(m_destination.x);
                o.SetZ(m_destination.z);
                drag->SetOrientation(o);
            }
        }
    }
    CharacterGameObject::Update();
    // Walking comes after the character's own update, so the arrival test sees the position that
    // update left.
    if (m_walking) {
        Walk();
    }
    ForgetGoneItems();
}

void PetPlayer::Walk()
{
    const Settings& settings = GetSettings();
    PetTakeable* near = GetNearObject();
    // Skipped while something is carried, because forgetting the near object also clears the menu,
    // which then belongs to the carried item.
    if (near && !GetCarried()) {
        const BoundingSphere* sphere = near->GetBoundingSphere();
        // The item's radius is added so that a large item is not lost sooner than a small one:
        // with a reach of 2 and a radius of 0.5 it is forgotten beyond 2.5.
        const float reach = settings.carryReach + (sphere ? sphere->GetRadius() : 0.0f);
        if (DistanceTo(*this, *near) > reach) {
            SetNearObject(nullptr);
        }
    }
    const float x = m_orientation.GetX();
    const float z = m_orientation.GetZ();
    m_headingSmoother.SetTarget(RadToDeg(GetXzAngle(m_destination.x, m_destination.z, x, z)));
    SetSpeed(settings.walkSpeed);
    // Takes away the slowing that OnEnterRoom sets, so the walk goes on at the full walking speed.
    SetAcceleration(0.0f);
    const float dx = m_destination.x - x;
    const float dz = m_destination.z - z;
    // A stuck avatar gives up just as an arrived one does, or it would push at the obstacle for
    // ever. Height is left out of the distance: 0.3 off in both x and z is about 0.42, under 0.5,
    // and counts as arrived.
    if (GetStuckCount() != 0 || std::sqrt(dx * dx + dz * dz) < ARRIVED) {
        SetSpeed(0.0f);
        m_walking = false;
        m_mouseDown = false;
    }
}

void PetPlayer::ForgetGoneItems()
{
    // An id that is set but finds nothing means the item has gone; an id of 0 needs no work, so
    // the menu is not cleared at every update.
    if (m_nearId != 0 && !GetNearObject()) {
        SetNearObject(nullptr);
    }
    if (m_carriedId != 0 && !GetCarried()) {
        // Looked up directly, since FindItem hides an item that is gone but still registered, and
        // such an item may still name this avatar as its carrier. The link is cut only if it is
        // this avatar's, so another carrier keeps its own.
        if (PetTakeable* item = FindGameObject<PetTakeable>(m_carriedId)) {
            if (item->GetCarrier() == this) {
                item->SetCarrier(nullptr);
            }
        }
        SetCarried(nullptr);
    }
    if (m_usedId != 0 && !GetUsedArtefact()) {
        m_usedId = 0;
    }
}

void PetPlayer::OnCollision(GameObject* other)
{
    other->OnPlayerCollision(this);
}

void PetPlayer::OnEnterRoom()
{
    SetAcceleration(GetSettings().newRoomDecel);
    m_walking = false;
    // SetDestination turns walking on again, so an avatar that came in moving goes on 2 units
    // along its heading: a sine of 1 and a cosine of 0 add 2 to x. One that stood still stays
    // where it is.
    if (GetSpeed() > 0.0f) {
        float sine = 0.0f;
        float cosine = 0.0f;
        GetHeadingVector(&sine, &cosine);
        SetDestination(GetPosition() + Vec3f(NEW_ROOM_WALK * sine, 0.0f, NEW_ROOM_WALK * cosine));
    }
    // The carried item must change room together with its carrier, and its menu stays up; with
    // empty hands the menu is cleared, as the near object is about to be forgotten.
    if (PetTakeable* carried = GetCarried()) {
        Engine::Instance()->SetGameObjectRoom(carried->GetId(), GetRoomId());
    } else {
        HudMenu::Instance()->Clear();
    }
    // Set directly, because SetNearObject(nullptr) would also clear the carried item's menu.
    m_nearId = 0;
    m_mouseDown = false;
    MarkAllTakeablesCollisionDirty();
}

bool PetPlayer::IsObstacle(VisibleGameObject& other) const
{
    if (!CharacterGameObject::IsObstacle(other)) {
        return false;
    }
    const PetTakeable* takeable = KindCast<PetTakeable>(&other);
    // This can only lift an obstacle, never add one: a takeable that may be walked through stops
    // blocking while the avatar walks or the demo runs, and blocks again once it stands still.
    return !(takeable && takeable->IsWalkedThrough() && (m_walking || IsDemoMode()));
}

void PetPlayer::OnKey(const int keyCode, const bool down)
{
    if (PetTakeable* artefact = GetUsedArtefact()) {
        artefact->OnKey(keyCode, down);
    }
}

void PetPlayer::DoAction()
{
    if (PetTakeable* carried = GetCarried()) {
        carried->ActOnCarried();
    } else if (PetTakeable* near = GetNearObject()) {
        near->TakeBy(this);
    }
}

void PetPlayer::OnMouseClick(const Vec3f& point, GameObject* object)
{
    // Stored before the drag test, because during a drag Update reads the destination to place the
    // dragged object.
    m_destination = point;
    if (m_dragging) {
        return;
    }
    // Each click replaces the candidate, so one on something that is not a visible object leaves
    // none.
    SetDragObject(KindCast<VisibleGameObject>(object));
    m_walking = true;
}

void PetPlayer::SetDestination(const Vec3f& point)
{
    m_destination = point;
    m_walking = true;
}

PetTakeable* PetPlayer::GetNearObject() const { return FindItem(m_nearId); }

void PetPlayer::SetNearObject(PetTakeable* item)
{
    // During a drag even null is ignored, since forgetting the near object would clear the rotate
    // and done buttons from the menu.
    if (m_dragging) {
        return;
    }
    if (!item) {
        HudMenu::Instance()->Clear();
        m_nearId = 0;
        return;
    }
    if (item->IsGone() || !IsTypeActivated(item->GetTypeNameString())) {
        return;
    }
    if (PetTakeable* near = GetNearObject()) {
        // An equal distance keeps the present item, so two items equally far away do not take
        // turns. Stopping at the same item also spares refilling its menu on every touch.
        if (near == item || !(DistanceTo(*this, *item) < DistanceTo(*this, *near))) {
            return;
        }
    }
    m_nearId = item->GetId();
    item->ShowMenu();
}

PetTakeable* PetPlayer::GetCarried() const { return FindItem(m_carriedId); }

void PetPlayer::SetCarried(PetTakeable* item)
{
    if (!item) {
        m_carriedId = 0;
        HudMenu::Instance()->Clear();
        return;
    }
    if (item->IsGone()) {
        return;
    }
    m_carriedId = item->GetId();
    // The state and the carrier are set before the held menu is asked for. An item carried until
    // now is not dropped here; only its id is replaced.
    item->SetState(PetTakeable::STATE_CARRIED);
    item->SetCarrier(this);
    item->ShowHeldMenu();
}

void PetPlayer::DropCarried()
{
    if (PetTakeable* carried = GetCarried()) {
        carried->Drop();
    }
    // Asked again after the drop, because the item itself decides whether it leaves the avatar; if
    // it stays, its menu must stay too.
    if (!GetCarried()) {
        SetNearObject(nullptr);
    }
}

PetTakeable* PetPlayer::GetUsedArtefact() const { return FindItem(m_usedId); }

void PetPlayer::SetUsedArtefact(PetTakeable* artefact)
{
    // A modal artefact keeps the input until it lets go, whatever the avatar bumps into.
    if (const PetTakeable* used = GetUsedArtefact(); used && used != artefact && used->IsModal()) {
        return;
    }
    m_usedId = artefact ? artefact->GetId() : 0;
}

GameObject* PetPlayer::GetDragObject() const
{
    if (m_dragId == 0) {
        return nullptr;
    }
    // Unlike FindItem this takes any registered object, since what is dragged need not be a
    // takeable.
    return FindGameObject<GameObject>(m_dragId);
}

void PetPlayer::SetDragObject(GameObject* object) { m_dragId = object ? object->GetId() : 0; }

// Starting a drag keeps the candidate chosen by the last click and swaps the menu for the drag
// buttons; ending it snaps the object into place and forgets it. The object may be missing in
// either case, so each use of it is guarded, while the camera is switched regardless.
void PetPlayer::SetDragging(const bool on)
{
    m_dragging = on;
    PetCamera* camera = GetPetCamera(0);
    auto* drag = KindCast<VisibleGameObject>(GetDragObject());
    if (on) {
        if (camera) {
            camera->SetFirstPerson(false);
            camera->SetOverhead(true);
        }
        if (drag) {
            drag->SetDrawLast(true);
        }
        SetSpeed(0.0f);
        m_walking = false;
        HudMenu* menu = HudMenu::Instance();
        menu->Clear();
        menu->SetButton(0, "rotate", new CommandDragRotate);
        menu->SetButton(1, "done", new CommandCancelDrag);
        if (drag) {
            drag->SetState(PetTakeable::STATE_CARRIED);
        }
        if (const Orientation* at = drag ? drag->GetOrientation() : nullptr) {
            // Only this copy is snapped; the object itself has not moved yet. The end of the drag
            // compares against it, so a block put back on its own square with the same turn does
            // not count as moved.
            m_dragStart = *at;
            SnapOrientation(&m_dragStart);
        }
        return;
    }
    if (drag) {
        drag->SetDrawLast(false);
        drag->RecalcOwnCollisionVolume();
        MarkAllTakeablesCollisionDirty();
        drag->SetState(PetTakeable::STATE_DROPPED);
        HudMenu::Instance()->Clear();
        if (const Orientation* at = drag->GetOrientation()) {
            Orientation o = *at;
            SnapOrientation(&o);
            drag->SetOrientation(o);
            auto* block = KindCast<PetBlock>(drag);
            if (block && !IsSameSpot(o, m_dragStart)) {
                block->OnMovedByPlayer();
            }
        }
        // The avatar is raised by the height of the object put down: 1 for a box from 0 to 1,
        // nothing for an object without a collision box.
        SetHeight(GetHeight() + OwnHeight(*drag));
    }
    if (camera) {
        camera->SetOverhead(false);
    }
    m_dragId = 0;
}

void PetPlayer::RotateDragObject()
{
    GameObject* drag = GetDragObject();
    if (const Orientation* at = drag ? drag->GetOrientation() : nullptr) {
        Orientation o = *at;
        // The turns add up without wrapping, so four of them take 0 to 360; the fmod in IsSameSpot
        // allows for that.
        o.SetYRot(o.GetYRot() + 90.0f);
        drag->SetOrientation(o);
    }
}

} // namespace Tovu
