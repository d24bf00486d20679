#include "game/PlayStandIns.h"

#include "game/PetAccessors.h"
#include "gui/ScreenStyle.h"
#include "render/TextWriter.h"
#include "runtime/Engine.h"
#include "scene/LoadSolidComponent.h"
#include "world/Level.h"
#include "world/LevelFactory.h"
#include "world/LevelServer.h"
#include "world/SortScene.h"

namespace Tovu
{

namespace
{

const char* const kFirstZoo = "level0.tovu2";
// The yard, where a new game starts, and its see-through panes, drawn by its sort scene.
constexpr int kYard = 0;
const char* const kYardPanes = "glass-panes.comp";

// The glass panes go into the yard's sort scene once for a level: a level entered again comes
// from the level cache with them.
void AddYardPanes(Level* level)
{
    SortScene* panes = SortScene::GetOrCreate(level, kYard);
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

void EsPetStartStandIn::SetActive(const bool active)
{
    EngineState::SetActive(active);
    if (active) {
        LevelServer::Instance()->ClearCache();
        m_done = false;
    }
}

void EsPetStartStandIn::Draw() { DrawScreenStyleOnly(); }

void EsPetStartStandIn::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    Engine::Instance()->GetTextWriter()->PrintCentre(10.0f, "Please wait a moment...");
    DrawScreenStyleOverlayForeground();
}

void EsPetStartStandIn::Update()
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
    // Play needs player 0's avatar in the zoo.
    if (answer == LevelFactory::STEP_FAILED || !GetPlayerObject(0)) {
        Fail();
        return;
    }
    AddYardPanes(LevelServer::Instance()->GetCurrentLevel().GetPtr());
    Engine* engine = Engine::Instance();
    engine->ResetGame(false);
    engine->ChangeState("pet-main", Engine::CHANGE_FADE_OUT);
}

void EsPetStartStandIn::Fail()
{
    Engine* engine = Engine::Instance();
    engine->ReportError("Failed to load level.");
    engine->ChangeState("pet-load-failed", Engine::CHANGE_NOW);
}

void EsPetPausedStandIn::Draw()
{
    Engine* engine = Engine::Instance();
    if (const RCPtr<EngineState> play = engine->GetState("pet-main")) {
        engine->PushColour(0.5f, 0.5f, 1.0f, 1.0f);
        play->Draw();
        engine->PopColour();
    }
}

void EsPetPausedStandIn::OnRedButton(const bool down)
{
    if (down) {
        Engine::Instance()->ChangeState("pet-main", Engine::CHANGE_NOW);
    }
}

void RegisterPlayStandIns()
{
    Engine* engine = Engine::Instance();
    engine->AddState("pet-start", new EsPetStartStandIn);
    engine->AddState("pet-paused", new EsPetPausedStandIn);
}

} // namespace Tovu
