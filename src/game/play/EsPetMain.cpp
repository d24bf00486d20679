#include "game/play/EsPetMain.h"

#include "core/maths/Orientation.h"
#include "game/save/Autosave.h"
#include "game/play/ControlStylePetMouse.h"
#include "game/play/HudCounters.h"
#include "game/online/OnlineManager.h"
#include "game/play/GameTypes.h"
#include "game/save/PetAccessors.h"
#include "game/play/PetPlayerNameEditDelete.h"
#include "game/play/PetStyle.h"
#include "game/play/RoadAction.h"
#include "game/play/RoadScreen.h"
#include "gui/elements/ScreenStyle.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/PlayerNames.h"
#include "world/characters/ControlStyleJoystick.h"
#include "world/play/DayNightSkyBase.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/items/ArtefactOrgan.h"
#include "zoo/items/GardenDecorations.h"
#include "zoo/record/GameScreens.h"
#include "zoo/view/HudMenu.h"
#include "zoo/view/Occluder.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/view/PetCamera.h"
#include "zoo/view/PetDayNightSky.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/items/PetTakeable.h"
#include "zoo/record/Screenshot.h"
#include "core/maths/CollisionVolume.h"
#include "zoo/view/TutorialBox.h"

#include <algorithm>
#include <iterator>

namespace Tovu
{

namespace
{

constexpr int KEY_ESCAPE = 27;
// What the blank and the arrows are as keys.
constexpr int KEY_BLANK = 32;
constexpr int KEY_LEFT = 37;
constexpr int KEY_RIGHT = 39;

// The window fractions of one viewport: y (from the bottom) then x.
struct ViewportFractions
{
    float y1;
    float x1;
    float y2;
    float x2;
};

constexpr ViewportFractions kFull = {0.0f, 0.0f, 1.0f, 1.0f};
constexpr ViewportFractions kLeftHalf = {0.0f, 0.0f, 1.0f, 0.49f};
constexpr ViewportFractions kRightHalf = {0.0f, 0.51f, 1.0f, 1.0f};
constexpr ViewportFractions kQuadrants[4] = {
    {0.0f, 0.0f, 0.49f, 0.49f},
    {0.0f, 0.51f, 0.49f, 1.0f},
    {0.51f, 0.0f, 1.0f, 0.49f},
    {0.51f, 0.51f, 1.0f, 1.0f},
};

// Heights over the avatar's feet that the player looks at: its legs, its middle, its head.
constexpr float AVATAR_SIGHTS[] = {0.3f, 0.9f, 1.6f};
// An item at least this high may hide the avatar (a crate, the organ); a fruit or a pet never.
constexpr float HIDING_HEIGHT = 0.9f;

RCPtr<ControlStyle> NewJoystickStyle() { return RCPtr<ControlStyle>(new ControlStyleJoystick); }

} // namespace

EsPetMain::EsPetMain() { AddKind(KIND); }

EsPetMain::~EsPetMain()
{
    m_escButton = nullptr;
}

bool EsPetMain::Load()
{
    RegisterGameTypes();
    PlayerNames::Instance()->SetEditDeleteHook(new PetPlayerNameEditDelete);
    Engine* engine = Engine::Instance();
    if (!TutorialBox::Instance()->Load()) {
        engine->ReportError("Failed to load tutorial");
        return false;
    }
    const RCPtr<PetStyle> style = new PetStyle;
    style->SetUp();
    SetScreenStyle(style.GetPtr());
    if (!HudMenu::Instance()->Build()) {
        engine->ReportError("Failed to load HUD!");
        return false;
    }

    const RCPtr<GuiTextButton> escButton = new GuiTextButton;
    if (!escButton->OpenAndLoad("esc-button.txt")) {
        engine->ReportError("Failed to load esc button");
        return false;
    }
    escButton->SetSize(2.0f, 1.0f);
    escButton->SetPos(0.0f, 0.0f);
    escButton->SetCallback(&PauseGame);
    m_escButton = escButton;

    // A sky that loads only in part still keeps the clock and draws what it has.
    const RCPtr<PetDayNightSky> sky = new PetDayNightSky;
    sky->Load();
    Engine::Instance()->SetSky(RCPtr<DayNightSkyBase>(sky.GetPtr()));
    if (!Floaters::Instance()->Load()) {
        engine->ReportError("Failed to load floaters");
        return false;
    }
    if (!Flowers::Instance()->Load()) {
        engine->ReportError("Failed to load flowers");
        return false;
    }
    return true;
}

void EsPetMain::OnNewGame()
{
    TutorialBox::Instance()->Clear();
    ArtefactOrgan::StopAnyPlaying();
    DropGame();
    m_level = LevelServer::Instance()->GetCurrentLevel();
    if (!m_level) {
        return;
    }
    const int players = static_cast<int>(Engine::Instance()->GetConfigFloat("num_players"));
    if (players == 1) {
        AddPlayerScreen(0, kFull.y1, kFull.x1, kFull.y2, kFull.x2, CreateControlStyle());
    } else if (players == 2) {
        AddPlayerScreen(0, kLeftHalf.y1, kLeftHalf.x1, kLeftHalf.y2, kLeftHalf.x2, CreateControlStyle());
        AddPlayerScreen(1, kRightHalf.y1, kRightHalf.x1, kRightHalf.y2, kRightHalf.x2, NewJoystickStyle());
    } else {
        // The lower quadrants follow avatars 3 and 4 where the zoo has them, else avatar 0.
        for (int i = 0; i < 4; ++i) {
            const int player = (i < 2 || GetPlayerObject(i)) ? i : 0;
            const ViewportFractions& r = kQuadrants[i];
            AddPlayerScreen(player, r.y1, r.x1, r.y2, r.x2, NewJoystickStyle());
        }
    }
}

void EsPetMain::DropGame()
{
    ClearPlayers();
    m_cameras.EraseAll();
    m_level = nullptr;
}

RCPtr<ControlStyle> EsPetMain::CreateControlStyle()
{
    return RCPtr<ControlStyle>(new ControlStylePetMouse);
}

void EsPetMain::AddPlayerScreen(const int player, const float y1, const float x1, const float y2, const float x2,
                                const RCPtr<ControlStyle>& style)
{
    const RCPtr<RoadScreen> screen = new RoadScreen;
    screen->SetRect(y1, x1, y2, x2);
    screen->SetOwner(this);

    Engine* engine = Engine::Instance();
    static const float towerDistance = engine->GetConfigFloat("tower_cam_dist");
    static const float lookUp = engine->GetConfigFloat("look-up");
    const RCPtr<PetCamera> camera = new PetCamera;
    m_cameras.Add(*m_level, RCPtr<Camera>(camera.GetPtr()));
    camera->SetLookUp(lookUp);
    // The sky shows through the first viewport's camera.
    if (m_viewports.empty()) {
        if (auto* sky = dynamic_cast<PetDayNightSky*>(engine->GetSky().GetPtr())) {
            sky->SetViewCameraId(camera->GetId());
        }
    }
    camera->SetOrientation(Orientation(0.0f, 10.0f, towerDistance, 0.0f, 180.0f, 0.0f));
    // A zoo without this player's avatar: the camera and style follow nobody.
    const RCPtr<PetPlayer> avatar = GetPlayerObject(player);
    camera->SetPlayer(avatar.GetPtr());
    camera->Reset();
    camera->SetTarget(RCPtr<GameObject>(avatar.GetPtr()));
    screen->SetCamera(RCPtr<Camera>(camera.GetPtr()));
    AddViewport(RCPtr<PlayerScreen>(screen.GetPtr()));

    style->SetPlayer(RCPtr<CharacterGameObject>(avatar.GetPtr()));
    style->SetCamera(RCPtr<Camera>(camera.GetPtr()));
    const RCPtr<RoadAction> action = new RoadAction;
    action->SetPlayer(RCPtr<CharacterGameObject>(avatar.GetPtr()));
    style->SetPlayerAction(RCPtr<PlayerAction>(action.GetPtr()));
    AddControlStyle(style);
}

void EsPetMain::ResetPlayers()
{
    m_level = LevelServer::Instance()->GetCurrentLevel();
    // The demo places its own avatar.
    if (m_level && !IsDemoMode()) {
        m_level->SetCurrentRoom(0);
        if (PetPlayer* avatar = GetPlayerObject(0)) {
            Engine* engine = Engine::Instance();
            avatar->SetOrientation(Orientation(engine->GetConfigFloat("player-init-x"), 2.0f,
                                               engine->GetConfigFloat("player-init-z"), 0.0f, 0.0f, 0.0f));
        }
    }
    HudMenu::Instance()->Clear();
}

void EsPetMain::StartLevel()
{
    EngineRunningBase::StartLevel();
    if (!m_level) {
        return;
    }
    const int room = m_level->GetCurrentRoomId();
    PetPlayer* avatar = GetPlayerObject(0);
    if (avatar) {
        Engine::Instance()->SetGameObjectRoom(avatar->GetId(), room);
    }
    SetRoom(room);
    m_clickPending = false;
    if (avatar) {
        avatar->SetMouseDown(false);
    }
}

void EsPetMain::SetActive(const bool active)
{
    EngineRunningBase::SetActive(active);
    if (active) {
        SetGameOpen(true);
        Engine::Instance()->PlaySong("vnx2.it");
        return;
    }
    // Notes held when play is left would never hear their release.
    ArtefactOrgan::StopAnyPlaying();
    m_clickPending = false;
    if (PetPlayer* avatar = GetPlayerObject(0)) {
        avatar->SetMouseDown(false);
    }
}

void EsPetMain::Update()
{
    // The replies come in first: what they change is in place for this frame's world.
    OnlineManager::Instance()->Update();
    UpdateWorld();
}

void EsPetMain::UpdateWorld()
{
    if (m_level) {
        if (PetPlayer* avatar = GetPlayerObject(0)) {
            Engine::Instance()->SetGameObjectRoom(avatar->GetId(), m_level->GetCurrentRoomId());
        }
    }
    // One camera update a frame: the draw does not update them again.
    for (const RCPtr<PlayerScreen>& screen : m_viewports) {
        screen->UpdateCamera();
    }
    // What the avatar positions this frame raises it again.
    if (PetCamera* camera = KindCast<PetCamera>(GetCamera(0))) {
        camera->SetOverhead(false);
    }
    // Only what still meets the avatar this frame fades.
    Occluder::MakeAllOpaque();
    EngineRunningBase::Update();
    CheckCollisions();
    FadeWhatHidesTheAvatar();
    OnPostUpdate();
    TutorialBox::Instance()->Update();
    if (PetPlayerInfo* record = GetPetPlayerInfo(0)) {
        record->Update();
    }
    AutosaveAfterPlay(Engine::Instance()->GetDeltaTime());
    m_lightLevel = 1.0f;
    UpdateLightLevel();
    Floaters::Instance()->Update();
}

void EsPetMain::FadeWhatHidesTheAvatar()
{
    PetPlayer* avatar = GetPlayerObject(0);
    Camera* camera = GetCamera(0);
    const BoundingSphere* sphere = avatar ? avatar->GetBoundingSphere() : nullptr;
    if (!m_level || !camera || !sphere) {
        return;
    }
    const Vec3f eye = camera->GetPosition();
    Occluder::FadeThoseHiding(m_level->GetCurrentRoomId(), eye, *sphere);
    if (const RCPtr<Room> room = m_level->GetCurrentRoom()) {
        Occluder::FadeSceneryHiding(room->GetScene().GetPtr(), eye, *sphere);
    }
    // Items too: an organ or a crate between the camera and the avatar's legs, middle or head.
    const Vec3f feet = avatar->GetPosition();
    const PetTakeable* carried = avatar->GetCarried();
    for (const auto& [id, recipient] : Engine::Instance()->GetGameObjectsInRoom(m_level->GetId(), m_level->GetCurrentRoomId())) {
        auto* item = KindCast<PetTakeable>(AsGameObject(recipient.GetPtr()));
        if (!item) {
            continue;
        }
        // What the avatar holds shows whole, though it stood in the way as it was picked up.
        if (item == carried) {
            item->SetHidingTheAvatar(false);
            continue;
        }
        const CollisionVolume* shape = item->GetOwnCollisionVolume();
        const BoundingBox* box = shape ? &shape->GetBoundingBox() : nullptr;
        const bool big = box && box->GetYMax() - box->GetYMin() >= HIDING_HEIGHT;
        item->SetHidingTheAvatar(big && std::any_of(std::begin(AVATAR_SIGHTS), std::end(AVATAR_SIGHTS), [&](const float height) {
                                     return box->IntersectsSegment(eye, feet + Vec3f(0.0f, height, 0.0f));
                                 }));
    }
}

void EsPetMain::UpdateLightLevel()
{
    const RCPtr<DayNightSkyBase> sky = Engine::Instance()->GetSky();
    if (!sky) {
        return;
    }
    const float hours = sky->GetTimeOfDay();
    if (hours < 6.0f) {
        m_lightLevel = hours / 6.0f * 0.5f + 0.5f;
    } else if (hours > 18.0f) {
        m_lightLevel = (24.0f - hours) / 6.0f * 0.5f + 0.5f;
    }
}

void EsPetMain::CheckCollisions()
{
    CheckObjectCollisions(GetPlayerObject(0));
    const RCPtr<GameObject> next = TakeCollisionTurn(&m_collisionCursor);
    CheckObjectCollisions(next.GetPtr());
}

void EsPetMain::CheckObjectCollisions(GameObject* object)
{
    if (!object || IsOutOfPlay(*object)) {
        return;
    }
    // A pet's turn also shows it what is near.
    if (Pet* pet = KindCast<Pet>(object)) {
        CollideWithRoom(pet, [pet](GameObject* other) { pet->UpdateNearbyObject(other); });
    } else if (object->IsKind(PetPlayer::KIND)) {
        CollideWithRoom(object, nullptr);
    }
}

void EsPetMain::Draw()
{
    Engine* engine = Engine::Instance();
    engine->PushColour(m_lightLevel, m_lightLevel, 1.0f, 1.0f);
    EngineRunningBase::Draw();
    engine->PopColour();
}

void EsPetMain::PreDraw() { DrawSkyAndView(); }

void EsPetMain::DrawRoomObjects()
{
    PetPlayer* avatar = GetPlayerObject(0);
    const bool pending = m_clickPending && m_currentViewport == 0;
    const int x = pending ? m_clickX : GetMouseX();
    const int y = pending ? m_clickY : GetMouseY();
    if (pending) {
        m_clickPending = false;
    }
    // The objects drawn from here on are tagged, so that the click picks what is drawn under it.
    const bool picking = avatar && (pending || avatar->IsMouseDown()) && IsPickViewport(x, y);
    if (picking) {
        const PlayerScreen& screen = *m_viewports[0];
        const ViewportRect viewport{screen.GetPixelX(), screen.GetPixelY(), screen.GetPixelWidth(),
                                    screen.GetPixelHeight()};
        // Viewports count rows from the bottom of the window, the mouse from its top.
        const int row = Engine::Instance()->GetViewportHeight() - 1 - y;
        m_pickTags.Begin(SnapshotRoomObjects(), ScreenReach::FromRenderer(viewport), x, row);
    }
    // What of the second pass is opaque stands on the room or in front of it: drawn first, the
    // room it hides fails the depth test before it is shaded.
    DrawGameObjects({.drawLast = false, .secondPass = true}, PassPart::OPAQUE_FIRST);
    TovuGL::SetPickTag(PickTags::UNTAGGED);
    DrawRoom();
    DrawGameObjects({.drawLast = false, .secondPass = true}, PassPart::REST);
    // The walk goes to the room (or an early object) under the cursor.
    const Vec3f point = picking ? GetMouseWorldPos(x, y) : Vec3f();
    DrawGameObjects({.drawLast = false, .secondPass = false});
    // Nothing of these hides an object from the click.
    TovuGL::SetPickTag(PickTags::UNTAGGED);
    // The garden's flowers and floating bubbles belong out of doors.
    const bool garden = !IsCurrentRoomIndoors();
    if (garden) {
        Flowers::Instance()->Draw();
    }
    DrawShadows();
    if (garden) {
        Floaters::Instance()->Draw();
    }
    DrawGameObjects({.drawLast = true, .secondPass = false});
    DrawGameObjects({.drawLast = true, .secondPass = true});
    TovuGL::SetPickTag(PickTags::UNTAGGED);
    if (picking) {
        avatar->OnMouseClick(point, m_pickTags.Picked(TovuGL::ReadPickTag(x, y), point));
    }
    m_pickTags.End();
}

void EsPetMain::BeforeDrawingObject(VisibleGameObject& object)
{
    if (m_pickTags.IsActive()) {
        TovuGL::SetPickTag(m_pickTags.TagOf(object));
    }
}

bool EsPetMain::IsPickViewport(const int x, const int y) const
{
    if (m_currentViewport != 0 || m_viewports.empty()) {
        return false;
    }
    const PlayerScreen& screen = *m_viewports[0];
    // Viewports count rows from the bottom of the window, the mouse from its top.
    const int row = Engine::Instance()->GetViewportHeight() - 1 - y;
    return x >= screen.GetPixelX() && x < screen.GetPixelX() + screen.GetPixelWidth() && row >= screen.GetPixelY() &&
           row < screen.GetPixelY() + screen.GetPixelHeight();
}

void EsPetMain::Draw2d()
{
    // The picture holds the 3-D frame just drawn, without the overlays.
    TakePendingScreenshot();
    EngineRunningBase::Draw2d();
    Engine* engine = Engine::Instance();
    engine->PushAbsoluteColour(1.0f, 1.0f, 1.0f, 1.0f);
    TutorialBox::Instance()->Draw();
    engine->PopColour();
    HudMenu::Instance()->Draw();
    const PetPlayer* avatar = GetPlayerObject(0);
    if (PetTakeable* artefact = avatar ? avatar->GetUsedArtefact() : nullptr) {
        artefact->Draw2d();
    }
}

void EsPetMain::Draw2dViewport()
{
    DrawHudCounters(m_currentViewport);
    if (m_escButton) {
        m_escButton->SetEnabled(!TutorialBox::Instance()->IsVisible());
        m_escButton->DrawAndUpdate();
    }
}

PetTakeable* EsPetMain::ModalArtefact() const
{
    const PetPlayer* avatar = GetPlayerObject(0);
    PetTakeable* artefact = avatar ? avatar->GetUsedArtefact() : nullptr;
    return artefact && artefact->IsModal() ? artefact : nullptr;
}

void EsPetMain::OnRedButton(const bool down)
{
    if (PetTakeable* modal = ModalArtefact()) {
        modal->OnKey(KEY_BLANK, down);
        return;
    }
    OnBlueButton(down);
}

void EsPetMain::OnLeftKey(const bool down)
{
    if (PetTakeable* modal = ModalArtefact()) {
        modal->OnKey(KEY_LEFT, down);
    }
}

void EsPetMain::OnRightKey(const bool down)
{
    if (PetTakeable* modal = ModalArtefact()) {
        modal->OnKey(KEY_RIGHT, down);
    }
}

// A click on the ground walks the avatar. The way: here the button, unless the hint box, a
// heads-up button, the Esc button or the artefact in use takes it, sets the avatar's mouse-held
// flag (PetPlayer::SetMouseDown); the next frame's DrawRoomObjects turns the cursor into the
// world point and the object drawn under it and hands both to PetPlayer::OnMouseClick, which
// aims the walk (AimAt); PetPlayer::Update then walks it frame by frame (Walk, its way round
// obstacles planned by PlanWay through WalkPath) until it arrives, or is stuck.
void EsPetMain::OnMouseButton(const bool left, const MouseModifiers modifiers)
{
    if (ModalArtefact()) {
        if (PetPlayer* avatar = GetPlayerObject(0)) {
            avatar->SetMouseDown(false);
        }
        return;
    }
    // A click the hint box, a heads-up button or the Esc button takes is no walk; one the box
    // takes reaches nothing else, though it closed the box.
    bool taken = TutorialBox::Instance()->OnMouseButton(left);
    if (!taken) {
        HudMenu* menu = HudMenu::Instance();
        menu->OnMouseButton(left);
        taken = menu->IsMouseOverButton();
    }
    if (m_escButton && !taken) {
        // As the box is now, not as the last frame drew it: the click right after a close is Esc's.
        m_escButton->SetEnabled(!TutorialBox::Instance()->IsVisible());
        m_escButton->OnMouseButton(left, modifiers);
        taken = taken || m_escButton->IsUnderMouse();
    }
    // The button may have paused the game: the avatar then stays as the pause left it.
    if (Engine::Instance()->GetCurrentState().GetPtr() != this) {
        return;
    }
    PetPlayer* avatar = GetPlayerObject(0);
    if (PetTakeable* artefact = avatar ? avatar->GetUsedArtefact() : nullptr) {
        artefact->OnMouseButton(left);
        taken = taken || artefact->TakesMouse();
    }
    // Looking through the camera, or gliding into it, a drag turns the view instead of walking.
    PetCamera* camera = GetPetCamera(0);
    if (camera && camera->IsLookingThrough()) {
        camera->OnMouseButton(left, modifiers);
        if (avatar) {
            avatar->SetMouseDown(false);
        }
    } else if (avatar) {
        avatar->SetMouseDown(left && !taken);
        if (left && !taken) {
            m_clickPending = true;
            m_clickX = GetMouseX();
            m_clickY = GetMouseY();
        }
    }
}

void EsPetMain::OnKey(const int keyCode, const bool down)
{
    if (PetTakeable* modal = ModalArtefact()) {
        modal->OnKey(keyCode, down);
        return;
    }
    if (!down && static_cast<unsigned char>(keyCode) == KEY_ESCAPE) {
        PauseGame();
    } else if (PetPlayer* avatar = GetPlayerObject(0)) {
        avatar->OnKey(keyCode, down);
    }
}

Camera* EsPetMain::GetCamera(const int player) const
{
    if (player < 0 || player >= static_cast<int>(m_viewports.size())) {
        return nullptr;
    }
    return m_viewports[static_cast<size_t>(player)]->GetCamera().GetPtr();
}

void PauseGame() { Engine::Instance()->ChangeState(GameScreen::PET_PAUSED, StateChange::NOW); }

} // namespace Tovu
