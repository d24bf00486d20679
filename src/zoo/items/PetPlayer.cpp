#include "zoo/items/PetPlayer.h"

#include "core/maths/Angle.h"
#include "core/maths/Orientation.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "world/objects/FindGameObject.h"
#include "world/objects/GameObjectLevel.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/view/HudMenu.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetBlock.h"
#include "zoo/items/PetHouse.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetTakeable.h"
#include "zoo/items/PetGate.h"
#include "zoo/items/SnapOrientation.h"
#include "zoo/items/WalkPath.h"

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
// A point of the way nearer than this is passed; the walk turns for the next.
constexpr float WAYPOINT_PASSED = 0.25f;
// While the mouse is held the destination moves each frame; the way follows it at most this often.
constexpr float PLAN_INTERVAL = 0.2f;
// A destination moved less than this keeps its way; one moved this far is a new click.
constexpr float SAME_DESTINATION = 0.1f;
constexpr float NEW_CLICK = 1.0f;
// How long a walk stays stuck, planning again round what moved into its way (or waiting for a
// gate to swing open), before it stops.
constexpr float MOST_STUCK = 1.5f;
// A way may take this many times as long as walking it straight, and this long more.
constexpr float WAY_TIME_SLACK = 3.0f;
constexpr float WAY_TIME_SPARE = 2.0f;
// The whole room, for the way's ground and walls.
const BoundingSphere WHOLE_ROOM(Vec3f(0.0f, 0.0f, 0.0f), 1000.0f);

struct Settings
{
    float walkSpeed;
    float carryReach;
    float newRoomDecel;
};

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

float FlatDistance(const Vec3f& a, const Vec3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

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
    return box.GetYMax() > box.GetYMin() ? box.GetYMax() - box.GetYMin() : 0.0f;
}

// Whether two snapped placements are one: the same grid square, turned alike.
bool IsSameSpot(const Orientation& a, const Orientation& b)
{
    const float turn = std::fmod(a.GetYRot() - b.GetYRot(), 360.0f);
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
        const Vec3f end = m_way.empty() ? m_destination : m_way.back();
        // A point it cannot reach: the marker stands red where the walk ends instead.
        Engine* engine = Engine::Instance();
        if (!m_reachable) {
            engine->PushColour(1.0f, 0.2f, 0.2f, 1.0f);
        }
        DrawMarkerAt(*m_walkMarker, end + Vec3f(0.0f, MARKER_HEIGHT, 0.0f), false);
        if (!m_reachable) {
            engine->PopColour();
        }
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
        if (!m_mouseDown && !m_dragging) {
            m_walking = true;
            m_dragId = 0;
        } else if (m_dragging) {
            if (PetCamera* camera = GetPetCamera(0)) {
                camera->SetOverhead(true);
            }
            if (const Orientation* at = drag->GetOrientation()) {
                Orientation o = *at;
                o.SetX(m_destination.x);
                o.SetZ(m_destination.z);
                drag->SetOrientation(o);
            }
        }
    }
    CharacterGameObject::Update();
    m_sincePlan += Engine::Instance()->GetDeltaTime();
    if (m_walking) {
        Walk();
    }
    ForgetGoneItems();
}

void PetPlayer::Walk()
{
    const Settings& settings = GetSettings();
    PetTakeable* near = GetNearObject();
    if (near && !GetCarried()) {
        const BoundingSphere* sphere = near->GetBoundingSphere();
        const float reach = settings.carryReach + (sphere ? sphere->GetRadius() : 0.0f);
        if (DistanceTo(*this, *near) > reach) {
            SetNearObject(nullptr);
        }
    }
    const Vec3f at = GetPosition();
    // Something moved into the way: a new way round it, now and then, before the walk gives up.
    const bool stuck = GetStuckCount() != 0;
    m_stuckFor = stuck ? m_stuckFor + Engine::Instance()->GetDeltaTime() : 0.0f;
    if (stuck && !(m_walksUpTo && m_wayIndex + 1 == m_way.size())) {
        m_planDue = true;
    }
    if (m_planDue && m_sincePlan >= PLAN_INTERVAL) {
        PlanWay();
    }
    while (m_wayIndex + 1 < m_way.size() && FlatDistance(m_way[m_wayIndex], at) < WAYPOINT_PASSED) {
        ++m_wayIndex;
    }
    const Vec3f aim = m_way.empty() ? m_destination : m_way[m_wayIndex];
    const Vec3f end = m_way.empty() ? m_destination : m_way.back();
    m_headingSmoother.SetTarget(RadToDeg(GetXzAngle(aim.x, aim.z, at.x, at.z)));
    SetSpeed(settings.walkSpeed);
    SetAcceleration(0.0f);
    const bool against = stuck && m_walksUpTo && m_wayIndex + 1 == m_way.size();
    m_wayTime -= Engine::Instance()->GetDeltaTime();
    if (against || m_stuckFor > MOST_STUCK || m_wayTime < 0.0f || FlatDistance(end, at) < ARRIVED) {
        SetSpeed(0.0f);
        m_walking = false;
        m_mouseDown = false;
        m_way.clear();
        m_wayIndex = 0;
        m_stuckFor = 0.0f;
    }
}

void PetPlayer::AimAt(const Vec3f& point)
{
    const float moved = FlatDistance(point, m_plannedFor);
    if (!m_walking || m_way.empty() || moved >= SAME_DESTINATION) {
        m_planDue = true;
        m_wayTimeDue = true;
        m_stuckFor = 0.0f;
        // A new click is planned at once; a destination dragged along with the button held
        // waits for the interval.
        if (!m_walking || !m_mouseDown || moved >= NEW_CLICK) {
            m_sincePlan = PLAN_INTERVAL;
        }
    }
    m_destination = point;
    m_walking = true;
}

void PetPlayer::PlanWay()
{
    m_planDue = false;
    m_sincePlan = 0.0f;
    m_plannedFor = m_destination;
    m_way.assign(1, m_destination);
    m_wayIndex = 0;
    m_reachable = true;
    m_walksUpTo = false;
    GameObjectLevel* level = GetLevel();
    const BoundingSphere* sphere = GetBoundingSphere();
    if (!level || !sphere) {
        TimeTheWay();
        return;
    }
    CollisionVolume room;
    level->CollectCollisionVolume(&room, WHOLE_ROOM);
    for (const auto& [id, recipient] :
         Engine::Instance()->GetGameObjectsInRoom(level->GetId(), level->GetCurrentRoomId())) {
        auto* other = dynamic_cast<VisibleGameObject*>(recipient.GetPtr());
        // A gate opens as the avatar walks into it; only a locked one stands in the way.
        const auto* gate = dynamic_cast<const PetGate*>(other);
        if (!other || other == this || (gate && !gate->IsLocked()) || !IsObstacle(*other)) {
            continue;
        }
        if (const CollisionVolume* own = other->GetOwnCollisionVolume()) {
            room.Merge(*own);
        }
    }
    const Vec3f at = GetPosition();
    WalkPath path(sphere->GetRadius(), sphere->GetCentre().y - at.y);
    if (path.Plan(room, at, m_destination)) {
        m_way = path.GetWaypoints();
        m_reachable = path.ReachesTarget();
        // A click on what stands there (a crate, a doorway): the last leg walks on into it, so
        // that the avatar touches it, and ends there.
        m_walksUpTo = m_reachable && FlatDistance(m_way.back(), m_destination) >= ARRIVED;
        if (m_walksUpTo) {
            m_way.push_back(m_destination);
        }
    }
    TimeTheWay();
}

void PetPlayer::TimeTheWay()
{
    // A way planned again round what it got stuck on keeps the time the walk was given.
    if (!m_wayTimeDue) {
        return;
    }
    m_wayTimeDue = false;
    float length = 0.0f;
    Vec3f from = GetPosition();
    for (const Vec3f& point : m_way) {
        length += FlatDistance(from, point);
        from = point;
    }
    const float speed = GetSettings().walkSpeed;
    m_wayTime = WAY_TIME_SPARE + (speed > 0.0f ? WAY_TIME_SLACK * length / speed : 0.0f);
}

void PetPlayer::ForgetGoneItems()
{
    if (m_nearId != 0 && !GetNearObject()) {
        SetNearObject(nullptr);
    }
    if (m_carriedId != 0 && !GetCarried()) {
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
    // The way lay in the room left behind.
    m_way.clear();
    if (GetSpeed() > 0.0f) {
        // On into the room the way the doorway's far side faces, whichever way the avatar walked
        // into the doorway: walking on the old way could take it straight back through a doorway
        // it came out of.
        const float facing = m_orientation.GetYRot();
        SetHeading(facing);
        const float radians = DegToRad(facing);
        SetDestination(GetPosition() + Vec3f(NEW_ROOM_WALK * std::sin(radians), 0.0f, NEW_ROOM_WALK * std::cos(radians)));
    }
    if (PetTakeable* carried = GetCarried()) {
        Engine::Instance()->SetGameObjectRoom(carried->GetId(), GetRoomId());
    } else {
        HudMenu::Instance()->Clear();
    }
    m_nearId = 0;
    m_mouseDown = false;
    MarkAllTakeablesCollisionDirty();
}

bool PetPlayer::IsObstacle(VisibleGameObject& other) const
{
    if (!CharacterGameObject::IsObstacle(other)) {
        return false;
    }
    PetTakeable* takeable = KindCast<PetTakeable>(&other);
    if (!takeable) {
        return true;
    }
    if (m_walking || IsDemoMode()) {
        return !takeable->IsWalkedThrough();
    }
    // Only the player moves the avatar: a pet that walks into it, or an item that falls onto it,
    // would push it out of their way or lift it; they meet the avatar in their own moves instead.
    return !takeable->IsWalkedThrough() && !takeable->IsFalling();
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
    if (m_dragging) {
        m_destination = point;
        return;
    }
    SetDragObject(KindCast<VisibleGameObject>(object));
    m_aimId = m_dragId;
    AimAt(object ? point : OutsideHouseWalls(point, m_sphereRadius));
}

void PetPlayer::SetDestination(const Vec3f& point) { AimAt(point); }

void PetPlayer::StandStill()
{
    SetSpeed(0.0f);
    m_walking = false;
    m_way.clear();
    m_mouseDown = false;
    if (!m_dragging) {
        m_dragId = 0;
    }
}

PetTakeable* PetPlayer::GetNearObject() const { return FindItem(m_nearId); }

void PetPlayer::SetNearObject(PetTakeable* item)
{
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
        // What the player clicked on takes the menu and keeps it against what comes nearer.
        const bool aimed = item->GetId() == m_aimId;
        const bool keep = near->GetId() == m_aimId || !(DistanceTo(*this, *item) < DistanceTo(*this, *near));
        if (near == item || (!aimed && keep)) {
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
    item->SetState(PetTakeable::STATE_CARRIED);
    item->SetCarrier(this);
    item->ShowHeldMenu();
}

void PetPlayer::DropCarried()
{
    if (PetTakeable* carried = GetCarried()) {
        carried->Drop();
    }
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
    return FindGameObject<GameObject>(m_dragId);
}

void PetPlayer::SetDragObject(GameObject* object) { m_dragId = object ? object->GetId() : 0; }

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
        StandStill();
        HudMenu* menu = HudMenu::Instance();
        menu->Clear();
        menu->SetButton(0, "rotate", new CommandDragRotate);
        menu->SetButton(1, "done", new CommandCancelDrag);
        if (drag) {
            drag->SetState(PetTakeable::STATE_CARRIED);
        }
        if (const Orientation* at = drag ? drag->GetOrientation() : nullptr) {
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
        o.SetYRot(o.GetYRot() + 90.0f);
        drag->SetOrientation(o);
    }
}

PetPlayer* GetPlayerObject(const int player) { return FindGameObject<PetPlayer>(player + 1); }

} // namespace Tovu
