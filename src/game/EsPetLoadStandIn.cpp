#include "game/EsPetLoadStandIn.h"

#include "core/Orientation.h"
#include "runtime/Engine.h"
#include "runtime/GameHooks.h"
#include "scene/Text3dMaker.h"
#include "scene/SolidComponent.h"
#include "world/EngineRunningBase.h"
#include "world/Level.h"
#include "world/LevelFactory.h"
#include "world/LevelServer.h"
#include "world/PlayerScreen.h"
#include "world/SimpleTargetCamera.h"

namespace Tovu
{

namespace
{

const char* const kFirstZoo = "zoo.lvl";

} // namespace

void EsPetLoadStandIn::SetActive(const bool active)
{
    EngineState::SetActive(active);
    if (active) {
        Engine::Instance()->SetClearColour(0.0f, 0.0f, 0.0f);
        // The zoo's level names the game's object types, and its texts are 3-D letters.
        RegisterGameTypes();
        Text3dMaker::Instance()->Init();
        m_done = false;
    }
}

void EsPetLoadStandIn::Update()
{
    EngineState::Update();
    if (m_done) {
        return;
    }
    // The room's characters come from the character list, so it is read first, once.
    if (!m_charactersLoaded) {
        Engine* engine = Engine::Instance();
        if (!engine->LoadCharacters(engine->GetConfigValue("characters"))) {
            m_done = true;
            engine->ReportError("Failed to load characters.");
            return;
        }
        m_charactersLoaded = true;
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

void EsPetLoadStandIn::EnterRoom()
{
    Engine* engine = Engine::Instance();
    const RCPtr<EngineRunningBase> running = dynamic_cast<EngineRunningBase*>(engine->GetState("running").GetPtr());
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!running || !level) {
        engine->ReportError("No running state for the zoo.");
        return;
    }
    Vec3f centre;
    if (const RCPtr<SolidComponent> scene = level->GetCurrentScene()) {
        centre = scene->GetBoundingSphere()->GetCentre();
    }
    RCPtr<SimpleTargetCamera> camera = new SimpleTargetCamera;
    camera->SetOrientation(Orientation(0, 10, 20, 0, 0, 0));
    camera->SetFollow(false);
    camera->SetLookAtPoint(centre);
    RCPtr<PlayerScreen> screen = new PlayerScreen;
    screen->SetOwner(running.GetPtr());
    screen->SetCamera(camera);
    screen->SetRect(0, 0, 1, 1);
    running->ClearPlayers();
    running->AddViewport(screen);
    running->StartLevel();
    engine->ChangeState("running", Engine::CHANGE_NOW_FADE_IN);
}

void RegisterPetLoadStandIn()
{
    Engine::Instance()->AddState("pet-load", new EsPetLoadStandIn);
}

} // namespace Tovu
