#include "game/PlayStandIns.h"

#include "core/Matrix.h"
#include "core/ProductTitle.h"
#include "zoo/PetAccessors.h"
#include "gui/ScreenStyle.h"
#include "render/TextWriter.h"
#include "runtime/Engine.h"
#include "runtime/PlayerNames.h"
#include "scene/LoadSolidComponent.h"
#include "scene/SolidComposite.h"
#include "scene/Text3dMaker.h"
#include "world/Level.h"
#include "world/LevelFactory.h"
#include "world/LevelServer.h"
#include "world/Room.h"
#include "world/SortScene.h"
#include "zoo/BoxMap.h"
#include "zoo/PetPlayerInfo.h"

namespace Tovu
{

namespace
{

const char* const kFirstZoo = "level0.tovu2";
// The yard, where a new game starts, and its see-through panes, drawn by its sort scene.
constexpr int kYard = 0;
const char* const kYardPanes = "glass-panes.comp";

// Where the sign with the game's name stands: centred above the yard's far wall.
const Vec3f kSignPosition(0.0f, 3.3f, -11.9f);
// The colour list of the sign's letters.
constexpr int kSignColours = 1;

// The sign goes into the yard's scene, whose sphere is made to take it in, since that sphere
// gates the drawing of all of it.
void AddYardSign(const Room& yard)
{
    auto* scene = dynamic_cast<SolidComposite*>(yard.GetScene().GetPtr());
    const Text3dMaker* letters = Text3dMaker::Instance();
    const RCPtr<SolidComposite> sign = letters->MakeText(kProductTitle, letters->GetColourizer(kSignColours), true);
    if (!scene || !sign) {
        return;
    }
    sign->GetOrientation().SetVertex(kSignPosition);
    scene->AddChild(RCPtr<SolidComponent>(sign.GetPtr()));
    Matrix identity;
    identity.SetIdentity();
    scene->CalcBoundingSphere(identity);
}

// Once for a level, since a level entered again comes from the level cache already dressed: the
// glass panes go into the yard's sort scene and the sign into its scene.
void DressYard(Level* level)
{
    SortScene* panes = SortScene::GetOrCreate(level, kYard);
    if (!panes || !panes->GetPieces().empty()) {
        return;
    }
    const RCPtr<SolidComponent> glass = LoadSolidComponent(kYardPanes);
    if (!glass) {
        Engine::Instance()->ReportError(std::string("Failed to load the yard's panes: ") + kYardPanes);
    } else {
        panes->AddSolid(glass);
    }
    if (const Room* yard = level->GetRoom(kYard)) {
        AddYardSign(*yard);
    }
}

} // namespace

void EsPetStartStandIn::SetActive(const bool active)
{
    EngineState::SetActive(active);
    if (active) {
        // A cut-off save of the player's is finished before anything of the name is read.
        if (const PetPlayerInfo* record = GetPetPlayerInfo(0); record && IsValidPlayerName(record->GetName())) {
            record->FinishInterruptedSave();
        }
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
    DressYard(LevelServer::Instance()->GetCurrentLevel().GetPtr());
    Engine* engine = Engine::Instance();
    engine->ResetGame(false);
    BuildCollisionMaps();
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
