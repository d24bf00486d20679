#include "game/StandInStates.h"

#include "core/Localise.h"
#include "core/Matrix.h"
#include "core/Orientation.h"
#include "core/ProductTitle.h"
#include "game/ArrowKeyStick.h"
#include "game/EsRunningStandIn.h"
#include "game/PetStyle.h"
#include "render/TextWriter.h"
#include "runtime/Engine.h"
#include "scene/LoadSolidComponent.h"
#include "scene/SolidComponent.h"
#include "scene/SolidComposite.h"
#include "scene/Text3dMaker.h"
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
constexpr int KEY_ESCAPE = 27;

const char* const kFirstZoo = "zoo.lvl";
// The yard's see-through panes, drawn by its sort scene.
const char* const kYardPanes = "glass-panes.comp";
// Where the sign with the game's name stands: centred above the yard's far wall.
const Vec3f kSignPosition(0.0f, 3.3f, -11.9f);
// The colour list of the sign's letters.
constexpr int kSignColours = 1;

void PrintHelp(const char* localised)
{
    DrawScreenStyleOverlayBackground();
    Engine::Instance()->GetTextWriter()->PrintCentre(15.0f, Localise(localised).c_str());
    DrawScreenStyleOverlayForeground();
}

void BackToTitle() { Engine::Instance()->ChangeState("pet-title", Engine::CHANGE_NOW); }

// Once for a level, since a level entered again comes from the level cache: the glass panes go
// into the yard's sort scene and the sign into its scene. The yard is the zoo's current room.
void DressYard(Level* level)
{
    Engine* engine = Engine::Instance();
    SortScene* panes = SortScene::GetOrCreate(level, level->GetCurrentRoomId());
    if (!panes || !panes->GetPieces().empty()) {
        return;
    }
    const RCPtr<SolidComponent> glass = LoadSolidComponent(kYardPanes);
    if (!glass) {
        engine->ReportError(std::string("Failed to load the yard's panes: ") + kYardPanes);
    } else {
        panes->AddSolid(glass);
    }
    auto* scene = dynamic_cast<SolidComposite*>(level->GetCurrentScene().GetPtr());
    const Text3dMaker* letters = Text3dMaker::Instance();
    const RCPtr<SolidComposite> sign = letters->MakeText(kProductTitle, letters->GetColourizer(kSignColours), true);
    if (!scene || !sign) {
        return;
    }
    sign->GetOrientation().SetVertex(kSignPosition);
    scene->AddChild(RCPtr<SolidComponent>(sign.GetPtr()));
    // The scene's sphere gates the drawing of all of it, so it must take the sign in.
    Matrix identity;
    identity.SetIdentity();
    scene->CalcBoundingSphere(identity);
}

} // namespace

bool EsPetMainStandIn::Load()
{
    const RCPtr<PetStyle> style = new PetStyle;
    style->SetUp();
    SetScreenStyle(style.GetPtr());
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
    DressYard(level.GetPtr());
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

void EsPetMainMenuStandIn::Draw() { DrawScreenStyleOnly(); }

void EsPetMainMenuStandIn::Draw2d() { PrintHelp("$$$41"); }

void EsPetMainMenuStandIn::OnRedButton(const bool down)
{
    Engine* engine = Engine::Instance();
    const RCPtr<EngineState> options = engine->GetState("options");
    if (down && options) {
        options->SetNextStateName("pet-main-menu");
        engine->ChangeStateTo(options, Engine::CHANGE_NOW);
    }
}

void EsPetMainMenuStandIn::OnKey(const int keyCode, const bool down)
{
    if (down && keyCode == KEY_ESCAPE) {
        BackToTitle();
    } else if (down && keyCode == KEY_ENTER) {
        Engine::Instance()->ChangeState("pet-main", Engine::CHANGE_NOW);
    }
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
    engine->AddState("pet-main-menu", new EsPetMainMenuStandIn);
    engine->AddState("pet-demo", new EsPetDemoStandIn);
}

} // namespace Tovu
