/*
 * An engine state that loads the zoo in steps over successive updates and then hands over to the
 * "running" state. Update reads the character list, then the shadow and movement settings, then
 * calls the level loader until it stops asking for more. EnterRoom then builds the camera, the
 * viewport and, when the player character exists, its stick. A failed character list or level ends
 * the work until the state is activated again, while a failed shadow setting is only reported.
 */
#include "game/EsPetLoadStandIn.h"

#include "core/Orientation.h"
#include "render/CharacterManager.h"
#include "runtime/Engine.h"
#include "runtime/GameHooks.h"
#include "scene/BasicShadow.h"
#include "scene/Shadow.h"
#include "scene/SolidComponent.h"
#include "scene/Text3dMaker.h"
#include "world/CharacterControl.h"
#include "world/CharacterGameObject.h"
#include "world/EngineRunningBase.h"
#include "world/Level.h"
#include "world/LevelFactory.h"
#include "world/LevelServer.h"
#include "world/PlayerScreen.h"
#include "world/SimpleTargetCamera.h"

#include <algorithm>

namespace Tovu
{

namespace
{

const char* const kFirstZoo = "zoo.lvl";
// The character the stand-in's camera follows and its stick moves: the first of the zoo's
// "characters" entry.
constexpr int kPlayerId = 1;

// The steps in the order Update runs them; m_step moves on only when a step is finished.
enum LoadStep { LOAD_CHARACTERS, LOAD_SETTINGS, LOAD_ZOO };

// The shadow and movement settings, as the start-up load runs them; a failure is reported with
// its step's line and the load goes on without shadows.
void LoadShadowAndMovementSettings()
{
    Engine* engine = Engine::Instance();
    // The basic shadow settings are read only when the first shadow load succeeds, so at most one
    // shadow failure is reported. The movement settings are read in either case.
    if (!Shadow::LoadConfig()) {
        engine->ReportError("Failed to load shadow.");
    } else if (!BasicShadow::LoadConfig()) {
        engine->ReportError("Failed to load basic shadow.");
    }
    CharacterControl::LoadConfig();
}

} // namespace

void EsPetLoadStandIn::SetActive(const bool active)
{
    EngineState::SetActive(active);
    if (active) {
        Engine::Instance()->SetClearColour(0.0f, 0.0f, 0.0f);
        // The zoo's level names the game's object types, and its texts are 3-D letters.
        RegisterGameTypes();
        Text3dMaker::Instance()->Init();
        // Only m_done is reset, not m_step: activating the state again goes straight to the zoo if
        // the list and settings were already read, and retries the list if that had failed.
        m_done = false;
    }
}

void EsPetLoadStandIn::Update()
{
    // The base update runs on every call, even after loading has ended.
    EngineState::Update();
    if (m_done) {
        return;
    }
    Engine* engine = Engine::Instance();
    // The room's characters come from the character list, so it is read first, once.
    if (m_step == LOAD_CHARACTERS) {
        const std::string list = engine->GetConfigValue("characters");
        if (!CharacterManager::Instance()->Load(list)) {
            // Ends the work, so the failure is reported once instead of on every update. m_step
            // stays at the character list.
            m_done = true;
            engine->ReportError("Failed to load the character list: " + list);
            return;
        }
        m_step = LOAD_SETTINGS;
        // Returning here leaves the next step to a later update, so one call does not carry the
        // whole load.
        return;
    }
    if (m_step == LOAD_SETTINGS) {
        LoadShadowAndMovementSettings();
        m_step = LOAD_ZOO;
        return;
    }
    // While the answer is STEP_MORE, the same call is repeated on the next update; m_step stays at
    // LOAD_ZOO.
    const int answer = LevelServer::Instance()->LoadLevel(kFirstZoo, false, 0, false);
    if (answer == LevelFactory::STEP_MORE) {
        return;
    }
    // Set before the outcome is examined, so neither a failed level nor a failure inside EnterRoom
    // is tried again on the next update.
    m_done = true;
    if (answer == LevelFactory::STEP_FAILED) {
        engine->ReportError(std::string("Failed to load the zoo: ") + kFirstZoo);
        return;
    }
    EnterRoom();
}

// Runs once the level has loaded. It needs a "running" state of type EngineRunningBase and a
// current level; without either it reports and leaves the engine in this state.
void EsPetLoadStandIn::EnterRoom()
{
    Engine* engine = Engine::Instance();
    const RCPtr<EngineRunningBase> running = dynamic_cast<EngineRunningBase*>(engine->GetState("running").GetPtr());
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!running || !level) {
        engine->ReportError("No running state for the zoo.");
        return;
    }
    // Stays at the origin when the level has no current scene.
    Vec3f centre;
    if (const RCPtr<SolidComponent> scene = level->GetCurrentScene()) {
        centre = scene->GetBoundingSphere()->GetCentre();
    }
    // The camera looks along -z, which its y rotation of 180 tells the stick: up goes away.
    RCPtr<SimpleTargetCamera> camera = new SimpleTargetCamera;
    camera->SetOrientation(Orientation(0, 10, 20, 0, 180, 0));
    camera->SetLookAtPoint(centre);
    // The cast gives null when the id is missing or belongs to another kind of object. The room
    // still opens then, with a camera that follows nothing and no stick.
    const RCPtr<CharacterGameObject> player =
        dynamic_cast<CharacterGameObject*>(engine->GetGameObject(kPlayerId).GetPtr());
    if (player) {
        camera->SetTarget(RCPtr<GameObject>(player.GetPtr()));
    } else {
        camera->SetFollow(false);
    }
    RCPtr<PlayerScreen> screen = new PlayerScreen;
    screen->SetOwner(running.GetPtr());
    screen->SetCamera(camera);
    screen->SetRect(0, 0, 1, 1);
    // Clears the running state's players before this room's viewport and control style are added.
    running->ClearPlayers();
    running->AddViewport(screen);
    if (player) {
        RCPtr<ArrowKeyStick> stick = new ArrowKeyStick;
        stick->SetPlayer(player);
        // The stick gets the same camera the viewport shows, so its directions match what is on
        // screen.
        stick->SetCamera(RCPtr<Camera>(camera.GetPtr()));
        running->AddControlStyle(RCPtr<ControlStyle>(stick.GetPtr()));
    }
    // The level is started after the viewport and stick are in place and before the engine changes
    // to the running state.
    running->StartLevel();
    engine->ChangeState("running", Engine::CHANGE_NOW_FADE_IN);
}

void ArrowKeyStick::OnUpKey(const bool down)
{
    m_up = down;
    Push();
}

void ArrowKeyStick::OnDownKey(const bool down)
{
    m_down = down;
    Push();
}

void ArrowKeyStick::OnLeftKey(const bool down)
{
    m_left = down;
    Push();
}

void ArrowKeyStick::OnRightKey(const bool down)
{
    m_right = down;
    Push();
}

void ArrowKeyStick::OnJoystickX(const float value)
{
    m_padX = value;
    Push();
}

void ArrowKeyStick::OnJoystickY(const float value)
{
    m_padY = value;
    Push();
}

void ArrowKeyStick::Push()
{
    const auto axis = [](const float pad, const bool plus, const bool minus) {
        const float keys = (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f);
        return std::clamp(pad + keys, -1.0f, 1.0f);
    };
    ControlStyleJoystick::OnJoystickX(axis(m_padX, m_right, m_left));
    ControlStyleJoystick::OnJoystickY(axis(m_padY, m_up, m_down));
}

void RegisterPetLoadStandIn()
{
    // Makes the state available under the name "pet-load"; loading does not begin until the state
    // is activated and updated.
    Engine::Instance()->AddState("pet-load", new EsPetLoadStandIn);
}

} // namespace Tovu
