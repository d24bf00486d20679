#include "game/StandInStates.h"

#include "core/GameState.h"
#include "core/Localise.h"
#include "core/Orientation.h"
#include "game/ArrowKeyStick.h"
#include "game/PetPlayerNameEditDelete.h"
#include "game/EsRunningStandIn.h"
#include "game/PetStyle.h"
#include "render/TextWriter.h"
#include "runtime/Engine.h"
#include "runtime/GameHooks.h"
#include "runtime/PlayerNames.h"
#include "scene/LoadSolidComponent.h"
#include "scene/SolidComponent.h"
#include "world/CharacterGameObject.h"
#include "world/EngineRunningBase.h"
#include "world/Level.h"
#include "world/LevelFactory.h"
#include "world/LevelServer.h"
#include "world/PlayerScreen.h"
#include "world/SimpleTargetCamera.h"
#include "world/SortScene.h"

namespace Tovu
{

namespace
{

constexpr int KEY_ENTER = 13;

const char* const kFirstZoo = "zoo.lvl";
// The yard's see-through panes, drawn by its sort scene.
const char* const kYardPanes = "glass-panes.comp";

void PrintHelp(const char* localised)
{
    DrawScreenStyleOverlayBackground();
    Engine::Instance()->GetTextWriter()->PrintCentre(15.0f, Localise(localised).c_str());
    DrawScreenStyleOverlayForeground();
}

void BackToTitle() { Engine::Instance()->ChangeState("pet-title", Engine::CHANGE_NOW); }

// The glass panes go into the sort scene of the yard (the zoo's current room) once for a level,
// since a level entered again comes from the level cache.
void AddYardPanes(Level* level)
{
    SortScene* panes = SortScene::GetOrCreate(level, level->GetCurrentRoomId());
    if (!panes || !panes->GetPieces().empty()) {
        return;
    }
    const RCPtr<SolidComponent> glass = LoadSolidComponent(kYardPanes);
    if (!glass) {
        Engine::Instance()->ReportError(std::string("Failed to load the yard's panes: ") + kYardPanes);
        return;
    }
    panes->AddSolid(glass);
}

} // namespace

bool EsPetMainStandIn::Load()
{
    const RCPtr<PetStyle> style = new PetStyle;
    style->SetUp();
    SetScreenStyle(style.GetPtr());
    PlayerNames::Instance()->SetEditDeleteHook(new PetPlayerNameEditDelete);
    return true;
}

void EsPetMainStandIn::SetActive(const bool active)
{
    EngineState::SetActive(active);
    if (active) {
        Engine::Instance()->SetClearColour(0.0f, 0.0f, 0.0f);
        m_done = false;
    }
}

void EsPetMainStandIn::Update()
{
    EngineState::Update();
    if (m_done) {
        return;
    }
    const int answer = LevelServer::Instance()->LoadLevel(kFirstZoo, false, 0, false);
    if (answer == LevelFactory::STEP_MORE) {
        return;
    }
    m_done = true;
    if (answer == LevelFactory::STEP_FAILED) {
        Engine::Instance()->ReportError(std::string("Failed to load the zoo: ") + kFirstZoo);
        return;
    }
    EnterRoom();
}

void EsPetMainStandIn::EnterRoom()
{
    Engine* engine = Engine::Instance();
    const RCPtr<EngineRunningBase> running = dynamic_cast<EngineRunningBase*>(engine->GetState("running").GetPtr());
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!running || !level) {
        engine->ReportError("No running state for the zoo.");
        return;
    }
    AddYardPanes(level.GetPtr());
    Vec3f centre;
    if (const RCPtr<SolidComponent> scene = level->GetCurrentScene()) {
        centre = scene->GetBoundingSphere()->GetCentre();
    }
    // The camera looks along -z, which its y rotation of 180 tells the stick: up goes away.
    RCPtr<SimpleTargetCamera> camera = new SimpleTargetCamera;
    camera->SetOrientation(Orientation(0, 10, 20, 0, 180, 0));
    camera->SetLookAtPoint(centre);
    const RCPtr<CharacterGameObject> player =
        dynamic_cast<CharacterGameObject*>(engine->GetGameObject(kStandInPlayerId).GetPtr());
    if (player) {
        camera->SetTarget(RCPtr<GameObject>(player.GetPtr()));
    } else {
        camera->SetFollow(false);
    }
    RCPtr<PlayerScreen> screen = new PlayerScreen;
    screen->SetOwner(running.GetPtr());
    screen->SetCamera(camera);
    screen->SetRect(0, 0, 1, 1);
    running->ClearPlayers();
    running->AddViewport(screen);
    if (player) {
        RCPtr<ArrowKeyStick> stick = new ArrowKeyStick;
        stick->SetPlayer(player);
        stick->SetCamera(RCPtr<Camera>(camera.GetPtr()));
        running->AddControlStyle(RCPtr<ControlStyle>(stick.GetPtr()));
    }
    running->StartLevel();
    engine->ChangeState("running", Engine::CHANGE_NOW_FADE_IN);
}

void EsPetStartStandIn::SetActive(const bool active)
{
    EngineStateText::SetActive(active);
    if (!active) {
        return;
    }
    m_keyPressed = false;
    const PlayerInfo* player = Engine::Instance()->GetGameState()->GetPlayerInfo(0);
    CreateText(player ? player->GetName().c_str() : "");
}

void EsPetStartStandIn::Draw()
{
    DrawScreenStyleBackground();
    EngineStateText::Draw();
    DrawScreenStyleForeground();
}

void EsPetStartStandIn::Draw2d() { PrintHelp("$$$49"); }

void EsPetStartStandIn::OnRedButton(const bool down)
{
    if (down) {
        Engine::Instance()->ChangeState(GetMainMenuStateName(), Engine::CHANGE_NOW);
    }
}

void EsPetStartStandIn::OnKey(const int keyCode, const bool down)
{
    if (down) {
        m_keyPressed = true;
        return;
    }
    if (!m_keyPressed) {
        return;
    }
    Engine::Instance()->ChangeState(keyCode == KEY_ENTER ? "pet-main" : GetMainMenuStateName(), Engine::CHANGE_NOW);
}

void EsPetDemoStandIn::SetActive(const bool active)
{
    EngineState::SetActive(active);
    static const float seconds = Engine::Instance()->GetConfigFloat("demo-max-time");
    SetTimeout(seconds);
}

void EsPetDemoStandIn::Draw()
{
    DrawScreenStyleOnly();
    if (!m_pictureTextured) {
        m_pictureTextured = true;
        m_picture.SetTexture("vnx1.bmp", "vnx1-a.bmp");
    }
    m_picture.Draw(3.5f, 8.5f, 10.5f, 15.5f);
}

void EsPetDemoStandIn::Draw2d() { PrintHelp("$$$42"); }

void EsPetDemoStandIn::OnKey(int /*keyCode*/, const bool down)
{
    if (!down) {
        BackToTitle();
    }
}

void EsPetDemoStandIn::OnMouseButton(const bool left, bool /*ctrl*/, bool /*shift*/)
{
    if (!left) {
        BackToTitle();
    }
}

void EsPetDemoStandIn::OnTimeout() { Engine::Instance()->ChangeState("pet-title", Engine::CHANGE_FADE_OUT); }

void RegisterStandInStates()
{
    Engine* engine = Engine::Instance();
    engine->AddState("pet-main", new EsPetMainStandIn);
    engine->AddState("pet-start", new EsPetStartStandIn);
    engine->AddState("pet-demo", new EsPetDemoStandIn);
}

} // namespace Tovu
