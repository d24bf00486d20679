#include "zoo/items/PetTakeable.h"

#include "core/files/File.h"
#include "core/files/Localise.h"
#include "core/maths/BoundingSphere.h"
#include "core/maths/CollisionVolume.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/shadows/Shadow.h"
#include "world/objects/FindGameObject.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/items/ArtefactOrgan.h"
#include "zoo/record/GameScreens.h"
#include "zoo/view/HudMenu.h"
#include "zoo/items/ItemName.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetGate.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/view/Hints.h"
#include "zoo/view/PetCamera.h"

#include <iostream>
#include <vector>

namespace Tovu
{

namespace
{

// A carried item, by its bounding sphere (a sphere round a box overstates the box's half width
// by about half again: the share of the radius a box's half takes). One no wider than the
// avatar's shoulders is held in its hands, out on the camera's side as far as a pet is; a
// bigger one, which held there would hide all but the avatar's head, is held against its side,
// on the camera's right, both in sight.
constexpr float HALF_SIZE_OF_RADIUS = 0.6f;
constexpr float HALF_SHOULDERS = 0.35f;
constexpr float HANDS_HEIGHT = 0.9f;
constexpr float HANDS_REACH = 0.6f;
// How wide a way a carried item's let-go place must have from its carrier's middle, clear of walls.
constexpr float LET_GO_PROBE = 0.2f;
// A dropped item starts its fall with this vertical speed (down is positive): a small hop.
constexpr float DROP_START_SPEED = -1.0f;

} // namespace

bool PetTakeable::ActionCommand::Do()
{
    PetCommand::Do();
    HudMenu::Instance()->Clear();
    if (PetPlayer* avatar = GetPlayerObject(0)) {
        avatar->DoAction();
    }
    return false;
}

bool PetTakeable::DropCommand::Do()
{
    PetCommand::Do();
    if (PetPlayer* avatar = GetPlayerObject(0)) {
        avatar->DropCarried();
    }
    return false;
}

void GetShopIdRange(int* lower, int* upper)
{
    static const int first = static_cast<int>(Engine::Instance()->GetConfigFloat("lower-shop"));
    static const int last = static_cast<int>(Engine::Instance()->GetConfigFloat("upper-shop"));
    *lower = first;
    *upper = last;
}

PetTakeable::PetTakeable()
{
    AddKind(KIND);
    SetState(STATE_LYING);
}

PetTakeable::~PetTakeable() = default;

void PetTakeable::OnAddToLevel(GameObjectLevel* /*level*/)
{
    Engine* engine = Engine::Instance();
    const RCPtr<EngineState> current = engine->GetCurrentState();
    if (!current || current != engine->GetState(GameScreen::PET_SHOP)) {
        return;
    }
    std::cout << "Adding to level, ID is " << GetId() << "\n";
    if (GetId() == -1) {
        int lower = 0;
        int upper = 0;
        GetShopIdRange(&lower, &upper);
        // The purchase has made sure that one is free.
        SetId(FindFreeId(lower, upper));
    }
    if (PetPlayer* avatar = GetPlayerObject(0)) {
        // Out of the shop's door with the avatar, whatever room the stock's entry names.
        SetRoomId(avatar->GetRoomId());
        avatar->SetCarried(this);
    }
}

void PetTakeable::BeEaten(Pet* /*eater*/) { SetState(STATE_REMOVED); }

void PetTakeable::Drop()
{
    LetFall();
    ++m_dropCount;
}

void PetTakeable::LetFall()
{
    m_collisionDirty = true;
    SetState(STATE_DROPPED);
    SetFalling(false);
    SetFalling(true);
    SetVerticalSpeed(DROP_START_SPEED);
    if (PetPlayer* carrier = GetCarrier()) {
        SetOrientation(GetLetGoPlace());
        carrier->SetCarried(nullptr);
    }
    SetCarrier(nullptr);
}

Orientation PetTakeable::GetLetGoPlace() const
{
    PetPlayer* const carrier = GetCarrier();
    if (!carrier) {
        return m_orientation;
    }
    Orientation over = m_orientation;
    over.SetX(carrier->GetOrientation()->GetX());
    over.SetZ(carrier->GetOrientation()->GetZ());
    const CollisionVolume* const walls = carrier->GetCollisionVolume();
    const BoundingSphere from(over.GetVertex(), LET_GO_PROBE);
    const BoundingSphere to(m_orientation.GetVertex(), LET_GO_PROBE);
    return walls && walls->HitsWall(from, to) ? over : m_orientation;
}

void PetTakeable::KeepPlaceQuietly()
{
    m_dropTimer = 0.0f;
    m_collisionDirty = false;
}

void PetTakeable::OnPickedUp() { ++m_pickUpCount; }

bool PetTakeable::ActOnCarried()
{
    PetPlayer* carrier = GetCarrier();
    if (carrier && !carrier->IsFalling()) {
        carrier->DropCarried();
    }
    return true;
}

bool PetTakeable::DropUnlessCarrierInTheAir()
{
    PetPlayer* carrier = GetCarrier();
    if (carrier && carrier->IsFalling()) {
        return false;
    }
    if (carrier) {
        carrier->DropCarried();
    }
    return true;
}

bool PetTakeable::TakeBy(PetPlayer* player)
{
    player->SetCarried(this);
    return true;
}

std::string PetTakeable::GetActionText() const
{
    return GetState() == STATE_CARRIED ? Localise("$$$64") : GetPickUpText();
}

void PetTakeable::ShowMenu()
{
    if (!IsTypeActivated(GetTypeNameString())) {
        return;
    }
    ShowHint(Hint::NEAR_ITEM);
    HudMenu* menu = HudMenu::Instance();
    menu->Clear();
    menu->SetButton(0, GetActionText(), new ActionCommand);
}

void PetTakeable::ShowHeldMenu()
{
    HudMenu* menu = HudMenu::Instance();
    menu->Clear();
    menu->SetButton(0, Localise("drop"), new DropCommand);
}

void PetTakeable::OnKey(int /*keyCode*/, bool /*down*/) {}

void PetTakeable::MarkCollisionDirty()
{
    m_collisionDirty = true;
    if (m_shadow) {
        m_shadow->Invalidate();
    }
}

std::string PetTakeable::GetTypeNameString() const { return GetTypeName(); }

std::string PetTakeable::GetDisplayName() const { return m_displayName; }

void PetTakeable::FollowCarrier()
{
    const BoundingSphere* const sphere = GetBoundingSphere();
    const float half = sphere ? sphere->GetRadius() * HALF_SIZE_OF_RADIUS : 0.0f;
    // The sphere's middle over the object's own place, which the hold moves.
    const float middle = sphere ? sphere->GetCentre().y - m_orientation.GetY() : 0.0f;
    if (half > HALF_SHOULDERS) {
        HoldOut(HANDS_HEIGHT - middle, 0.0f, HALF_SHOULDERS + half);
    } else {
        HoldOut(HANDS_HEIGHT - middle, HANDS_REACH);
    }
}

void PetTakeable::HoldOut(const float height, const float reach, const float aside)
{
    PetPlayer* const carrier = GetCarrier();
    if (!carrier) {
        return;
    }
    // Over the avatar's middle the body would hide it from wherever the camera looks; out on
    // the camera's side it always shows.
    Orientation held = *carrier->GetOrientation();
    Vec3f out(0.0f, 0.0f, 1.0f);
    if (PetCamera* const camera = GetPetCamera(0)) {
        const Vec3f eye = camera->GetPosition();
        const Vec3f level(eye.x - held.GetX(), 0.0f, eye.z - held.GetZ());
        if (level.Length() > reach) {
            out = (1.0f / level.Length()) * level;
        }
    }
    // The camera's right, as it looks back at the avatar along -out.
    const Vec3f right(out.z, 0.0f, -out.x);
    held.SetX(held.GetX() + out.x * reach + right.x * aside);
    held.SetY(held.GetY() + height);
    held.SetZ(held.GetZ() + out.z * reach + right.z * aside);
    SetOrientation(held);
}

void PetTakeable::Update()
{
    Npc::Update();
    UpdateCarried();
}

void PetTakeable::OnPlayerCollision(CharacterGameObject* other)
{
    if (GetState() == STATE_CARRIED) {
        return;
    }
    PetPlayer* player = KindCast<PetPlayer>(other);
    if (player && !player->GetCarried()) {
        player->SetNearObject(this);
    }
}

void PetTakeable::OnEnterRoom()
{
    m_dropTimer = 0.0f;
    m_collisionDirty = true;
    ResetShadowAndCollision();
}

void PetTakeable::DrawIfInFrustum(const Frustum& frustum)
{
    Engine* engine = Engine::Instance();
    m_sightFade.Step(engine->GetDeltaTime());
    const float alpha = m_sightFade.GetAlpha();
    if (alpha >= 1.0f) {
        Npc::DrawIfInFrustum(frustum);
        return;
    }
    // What stands behind it, the avatar among them, shows through it whichever is drawn first.
    TovuGL::PushAttrib(TovuGL::BLENDING);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::SetDepthMask(false);
    engine->PushColour(1.0f, 1.0f, 1.0f, alpha);
    Npc::DrawIfInFrustum(frustum);
    engine->PopColour();
    TovuGL::SetDepthMask(true);
    TovuGL::PopAttrib();
}

void PetTakeable::DrawShadow()
{
    if (!GetCarrier()) {
        Npc::DrawShadow();
    }
}

void PetTakeable::RecalcOwnCollisionVolume()
{
    if (!GetCarrier()) {
        Npc::RecalcOwnCollisionVolume();
    }
}

void PetTakeable::RecalcCollisionVolume()
{
    if (GetCarrier()) {
        return;
    }
    if (m_collisionDirty) {
        FreeMovingGameObject::RecalcCollisionVolume();
        m_collisionDirty = false;
        SetFalling(true);
    } else {
        RecalcOwnCollisionVolume();
    }
}

bool PetTakeable::IsObstacle(VisibleGameObject& other) const
{
    const PetTakeable* takeable = KindCast<PetTakeable>(&other);
    return !KindCast<PetPlayer>(&other) && !(takeable && takeable->IsWalkedThrough()) && Npc::IsObstacle(other);
}

PetPlayer* PetTakeable::GetCarrier() const
{
    if (m_carrierId == 0) {
        return nullptr;
    }
    return FindGameObject<PetPlayer>(m_carrierId);
}

void PetTakeable::SetCarrier(PetPlayer* carrier)
{
    if (!carrier) {
        m_carrierId = 0;
        SetDrawLast(false);
        return;
    }
    m_carrierId = carrier->GetId();
    // Taken while it fell, it falls no further: the hold's low place would end the fall on the
    // floor and count it dropped in the carrier's hands.
    SetFalling(false);
    OnPickedUp();
    m_ownVolume.Clear();
    MarkAllTakeablesCollisionDirty();
    SetDrawLast(true);
}

void PetTakeable::UpdateCarried()
{
    const int state = GetState();
    if (state == STATE_CARRIED) {
        const PetPlayer* carrier = GetCarrier();
        if (carrier && carrier->GetCarried() == this) {
            m_dropTimer = 0.0f;
            FollowCarrier();
        }
    } else if (state == STATE_DROPPED) {
        m_dropTimer += Engine::Instance()->GetDeltaTime();
        if (m_dropTimer > DROPPED_TIME) {
            SetState(STATE_LYING);
        }
    }
}

std::string PetTakeable::GetPickUpText() const { return Localise("pick up") + " " + GetCalledName(); }

std::string PetTakeable::GetCalledName() const { return m_name.empty() ? GetDisplayName() : m_name; }

bool PetTakeable::IsGone() const
{
    const int state = GetState();
    return state == STATE_REMOVED || state == STATE_DYING;
}

std::vector<RCPtr<PetTakeable>> PetTakeable::OthersInRoom(const GameObject& source)
{
    std::vector<RCPtr<PetTakeable>> others;
    const GameObjectLevel* level = source.GetLevel();
    if (!level) {
        return others;
    }
    for (const auto& [id, recipient] : Engine::Instance()->GetGameObjectsInRoom(level->GetId(), source.GetRoomId())) {
        auto* takeable = KindCast<PetTakeable>(AsGameObject(recipient.GetPtr()));
        if (takeable && static_cast<const GameObject*>(takeable) != &source) {
            others.emplace_back(takeable);
        }
    }
    return others;
}

void PetTakeable::NotifyFoodDropped(PetFood& food)
{
    // A snapshot: a listener may move or erase objects.
    for (const RCPtr<PetTakeable>& listener : OthersInRoom(food)) {
        listener->OnFoodDropped(food);
    }
}

void PetTakeable::NotifyGateMoved(PetGate& gate)
{
    for (const RCPtr<PetTakeable>& listener : OthersInRoom(gate)) {
        listener->OnGateMoved(gate);
    }
}

void PetTakeable::NotifyOrganNote(ArtefactOrgan& organ)
{
    for (const RCPtr<PetTakeable>& listener : OthersInRoom(organ)) {
        listener->OnOrganNote(organ);
    }
}

bool PetTakeable::LoadPlaceAndName(File& file, const char* const placeError)
{
    Orientation o;
    if (!o.Load(&file)) {
        file.ReportError(placeError);
        return false;
    }
    SetOrientation(o);
    return ReadItemName(file, NAMED_TAKEABLES_FILE_VERSION, &m_name);
}

bool PetTakeable::SavePlaceAndName(File& file) const
{
    m_orientation.Save(&file);
    WriteItemName(file, NAMED_TAKEABLES_FILE_VERSION, m_name);
    return !file.HasError();
}

bool PetTakeable::LoadCollisionVolume(File& file)
{
    std::string name;
    if (!file.GetDataLine(&name)) {
        file.ReportError("Expected collision volume solid name for camera");
        return false;
    }
    const RCPtr<SolidComponent> volume = LoadSolidComponent(name);
    if (!volume) {
        file.ReportError("Bad collision volume name for camera");
        return false;
    }
    m_collisionVolumeName = name;
    SetCollisionSolid(volume);
    CreateShadow();
    SetShadowSize(2.0f);
    SetBoundingSphereParams(2.0f, 0.0f, 1.0f, 0.0f);
    return true;
}

bool PetTakeable::SaveCollisionVolume(File& file) const
{
    file.WriteComment("// Collision volume");
    file.WriteString(m_collisionVolumeName);
    return !file.HasError();
}

void MarkAllTakeablesCollisionDirty()
{
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!level) {
        return;
    }
    for (const auto& [id, recipient] :
         Engine::Instance()->GetGameObjectsInRoom(level->GetId(), level->GetCurrentRoomId())) {
        if (auto* takeable = KindCast<PetTakeable>(AsGameObject(recipient.GetPtr()))) {
            takeable->MarkCollisionDirty();
        }
    }
}

} // namespace Tovu
