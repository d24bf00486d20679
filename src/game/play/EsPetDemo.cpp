/*
 * Runs the play state unattended on a demo zoo. SetActive swaps in a throwaway player record,
 * loads the zoo and resets the game; the play state's new game then asks CreateControlStyle for
 * the scripted style, which puts the avatar and the level in a random room. OnNewGame,
 * ResetPlayers and StartLevel first ask IsCurrent, so that a game begun under another state is not
 * set up here as well. A key release or the time-out leads to the title.
 */
#include "game/play/EsPetDemo.h"

#include "core/state/GameState.h"
#include "core/maths/Orientation.h"
#include "core/base/Random.h"
#include "core/base/ReportError.h"
#include "game/play/ControlStyleDemo.h"
#include "gui/screens/EngineStateTitle.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/GameHooks.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"
#include "zoo/items/BoxMap.h"
#include "zoo/record/GameScreens.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/record/ZooSession.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"

namespace Tovu
{

namespace
{

const char* const kDemoZoo = "demo.tovu2";
constexpr int kDemoRooms = 4;

// The only record while the demo plays; nothing of it is ever saved.
void UseDemoPlayer()
{
    GameState* records = Engine::Instance()->GetGameState();
    records->ClearPlayerInfos();
    const RCPtr<PlayerInfo> record = CreatePlayerInfo(0, "game over");
    if (auto* pet = dynamic_cast<PetPlayerInfo*>(record.GetPtr())) {
        pet->SetNoSave(true);
    }
    records->AddPlayerInfo(record.GetPtr());
}

void LoadDemoZoo()
{
    LevelServer* server = LevelServer::Instance();
    server->ClearCache();
    int answer = LevelFactory::STEP_MORE;
    // Loading goes in steps; running them all here means the zoo is complete, or reported as
    // failed, before SetActive goes on.
    while (answer == LevelFactory::STEP_MORE) {
        answer = server->LoadLevel(kDemoZoo, false, 0, false);
    }
    if (answer == LevelFactory::STEP_FAILED) {
        ReportError("Failed to load demo level");
    }
}

} // namespace

EsPetDemo::EsPetDemo() { AddKind(KIND); }

bool EsPetDemo::IsCurrent() const { return Engine::Instance()->GetCurrentState().GetPtr() == this; }

// Does not run EsPetMain::Load, which sets up the shared tutorial box, heads-up menu and sky; this
// state's own Esc button therefore stays null.
bool EsPetDemo::Load()
{
    if (!m_titlePicture.SetTexture("vnx1.bmp", "vnx1-a.bmp")) {
        Engine::Instance()->ReportError("Failed to load title TQ");
        return false;
    }
    m_layout = GuiLayout::LoadWithAction("demo-gui-layout.txt", "start-button", &OnTitleStartButton);
    if (!m_layout) {
        ReportError("Failed to load demo gui");
        return false;
    }
    return true;
}

void EsPetDemo::SetActive(const bool active)
{
    Engine* engine = Engine::Instance();
    if (active) {
        SetTimeout(engine->GetConfigFloat("demo-max-time"));
        UseDemoPlayer();
        // Whatever game was open ends here: its record is gone.
        GetZooSession().Start();
        LoadDemoZoo();
        BuildCollisionMaps();
        // The zoo must be loaded by now: the new game takes the level server's current level and
        // adds no player screen without one.
        engine->ResetGame(false);
    }
    engine->SetLetterbox(active);
    // Goes past EsPetMain::SetActive, so the demo neither marks a game as open nor starts the play
    // song.
    EngineState::SetActive(active);
}

void EsPetDemo::OnNewGame()
{
    if (IsCurrent()) {
        EsPetMain::OnNewGame();
    } else {
        DropGame();
    }
}

void EsPetDemo::ResetPlayers()
{
    if (!IsCurrent()) {
        DropGame();
        return;
    }
    EsPetMain::ResetPlayers();
    // EsPetMain::ResetPlayers does not place the avatar in demo mode, so it is placed here.
    if (PetPlayer* avatar = GetPlayerObject(0)) {
        avatar->SetOrientation(Orientation(0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    }
}

void EsPetDemo::StartLevel()
{
    if (IsCurrent()) {
        EsPetMain::StartLevel();
    } else {
        DropGame();
    }
}

RCPtr<ControlStyle> EsPetDemo::CreateControlStyle()
{
    const RCPtr<ControlStyleDemo> style = new ControlStyleDemo;
    const int room = Rand() % kDemoRooms;
    if (PetPlayer* avatar = GetPlayerObject(0)) {
        Engine::Instance()->SetGameObjectRoom(avatar->GetId(), room);
    }
    // Set before LoadScript, which names its file by this room: a Rand() of 7 gives 7 % 4 = 3 and
    // "demo-script3.txt".
    if (m_level) {
        m_level->SetCurrentRoom(room);
    }
    style->LoadScript();
    return RCPtr<ControlStyle>(style.GetPtr());
}

void EsPetDemo::Update() { UpdateWorld(); }

void EsPetDemo::Draw()
{
    // The screens keep their rectangles: the scene fills the view the engine's letterbox set.
    Engine* engine = Engine::Instance();
    // Only red and green follow the light level, so the night turns blue: both are 0.5 at midnight
    // and 0.75 at 3 o'clock.
    engine->PushColour(GetLightLevel(), GetLightLevel(), 1.0f, 1.0f);
    for (size_t i = 0; i < m_viewports.size(); ++i) {
        m_currentViewport = static_cast<int>(i);
        TovuGL::PushMatrix();
        DrawScene();
        TovuGL::PopMatrix();
    }
    m_currentViewport = -1;
    engine->PopColour();
}

void EsPetDemo::Draw2d()
{
    if (m_layout) {
        m_layout->DrawAndUpdate();
    }
    if (!m_controlStyles.empty()) {
        m_controlStyles.front()->Draw();
    }
    m_titlePicture.Draw(2.0f, 9.5f, 7.0f, 14.5f);
}

void EsPetDemo::OnRedButton(const bool down) { OnKey(' ', down); }

void EsPetDemo::OnMouseButton(const bool left, const MouseModifiers /*modifiers*/)
{
    if (m_layout) {
        m_layout->OnMouseButton(left, MouseModifiers{});
    }
}

void EsPetDemo::OnKey(int /*keyCode*/, const bool down)
{
    // Only the release counts, so one key stroke asks for a single state change.
    if (!down) {
        Engine::Instance()->ChangeState(GameScreen::PET_TITLE, StateChange::NOW);
    }
}

void EsPetDemo::OnTimeout()
{
    SetElapsedTime(0.0f);
    Engine::Instance()->ChangeState(GameScreen::PET_TITLE, StateChange::FADE_OUT);
}

} // namespace Tovu
