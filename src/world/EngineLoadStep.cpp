// The Engine's start-up loading: its steps load the scene's and the world's settings and data,
// so they are defined here, above both, rather than with the rest of the Engine.
#include "runtime/Engine.h"

#include "core/ConfigFile.h"
#include "core/GameState.h"
#include "render/SingleTextureServer.h"
#include "runtime/EngineState.h"
#include "runtime/SoundPlayer.h"
#include "scene/BasicShadow.h"
#include "scene/Shadow.h"
#include "scene/Text3dMaker.h"
#include "world/CharacterControl.h"
#include "world/FreeMovingGameObject.h"
#include "world/LevelFactory.h"
#include "world/LevelServer.h"

namespace Tovu
{

namespace
{

constexpr int FAILED = -1;
// From this step on every call answers true.
constexpr int DONE = 9;

const char* const kDemoLevel = "demo.tovu2";

} // namespace

bool Engine::LoadStep()
{
    if (m_loadStep == FAILED) {
        return false;
    }
    m_progressCallback.Call();
    switch (m_loadStep) {
    case 0:
        if (m_soundPlayer) {
            m_soundPlayer->SetWavVolume(m_gameState->GetFloat("sound"));
            m_soundPlayer->SetSongVolume(m_gameState->GetFloat("music"));
        }
        FreeMovingGameObject::SetDefaultGravity(GetConfigFloat("gravity"));
        Text3dMaker::Instance()->Init();
        m_loadStep = 1;
        return false;
    case 1:
        // Read as it stands: a missing name fails as a missing list, not as a missing setting.
        if (!LoadCharacters(m_settings->GetValue("characters"))) {
            ReportError("Failed to load characters.");
            m_loadStep = FAILED;
            return false;
        }
        m_loadStep = 2;
        return false;
    case 3: {
        int status = 0;
        LoadNextState(&status);
        if (status == 0) {
            // The state has reported its own failure.
            m_loadStep = FAILED;
        } else if (status == 1) {
            m_loadStep = 4;
        }
        return false;
    }
    case 4:
        if (!Shadow::LoadConfig()) {
            ReportError("Failed to load shadow.");
        } else if (!BasicShadow::LoadConfig()) {
            ReportError("Failed to load basic shadow.");
        } else if (!LoadBlockShadowTexture()) {
            ReportError("Failed to load block shadow.");
        } else {
            m_loadStep = 5;
            return false;
        }
        m_loadStep = FAILED;
        return false;
    case 5:
        CharacterControl::LoadConfig();
        m_loadStep = 6;
        return false;
    case 8: {
        const int result = LevelServer::Instance()->LoadLevel(kDemoLevel, false, m_loadLevel, false);
        if (result == LevelFactory::STEP_FAILED) {
            ReportError("Failed to load demo level.");
            m_loadStep = FAILED;
            return false;
        }
        if (result == LevelFactory::STEP_DONE && ++m_loadLevel > m_loadLevelLimit) {
            ++m_loadStep;
        }
        ++m_loadStep;
        return false;
    }
    default:
        if (m_loadStep >= DONE) {
            return true;
        }
        // Steps 2, 6 and 7 do nothing.
        ++m_loadStep;
        return false;
    }
}

void Engine::LoadNextState(int* status)
{
    auto next = m_statesLoadStarted ? m_states.upper_bound(m_lastLoadedState) : m_states.begin();
    if (next == m_states.end()) {
        *status = 1;
        return;
    }
    m_statesLoadStarted = true;
    m_lastLoadedState = next->first;
    // Held: a state's Load may replace its own registration.
    const RCPtr<EngineState> state = next->second;
    if (!state->Load()) {
        *status = 0;
        return;
    }
    *status = m_states.upper_bound(m_lastLoadedState) == m_states.end() ? 1 : 2;
}

void Engine::RestartLoading()
{
    m_loadStep = 0;
    m_loadLevel = 1;
    m_loadLevelLimit = 1;
    m_lastLoadedState.clear();
    m_statesLoadStarted = false;
}

} // namespace Tovu
