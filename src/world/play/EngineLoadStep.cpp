/*
 * Runs the start-up loading as a small state machine: a LoadStep call does at most one step,
 * stores in g_loading where to go next and returns, so the caller can draw between calls. The
 * answer is false both while work remains and after a failure; only the stored step tells the two
 * apart. RestartLoading resets that step together with the Engine's own place in its state
 * loading.
 */
#include "world/play/EngineLoadStep.h"

#include "core/state/GameState.h"
#include "render/textures/SingleTextureServer.h"
#include "runtime/Engine.h"
#include "runtime/SoundPlayer.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/shadows/Shadow.h"
#include "scene/text3d/Text3dMaker.h"
#include "world/characters/CharacterControl.h"
#include "world/objects/FreeMovingGameObject.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"

namespace Tovu
{

namespace
{

constexpr int FAILED = -1;
// From this step on every call answers true.
constexpr int DONE = 9;

const char* const kDemoLevel = "demo.tovu2";

// The step (FAILED after a failure), and the level counter and limit of the level step.
struct Loading {
    int step = 0;
    int level = 1;
    int levelLimit = 1;
};
Loading g_loading;

} // namespace

bool LoadStep()
{
    Engine* engine = Engine::Instance();
    if (g_loading.step == FAILED) {
        return false;
    }
    // Comes after the failure test and before the step, so it also runs on calls made once
    // everything is done.
    engine->GetProgressCallback().Call();
    switch (g_loading.step) {
    case 0:
        if (const RCPtr<SoundPlayer> sound = engine->GetSoundPlayer()) {
            sound->SetWavVolume(engine->GetGameState()->GetFloat("sound"));
            sound->SetSongVolume(engine->GetGameState()->GetFloat("music"));
        }
        FreeMovingGameObject::SetDefaultGravity(engine->GetConfigFloat("gravity"));
        Text3dMaker::Instance()->Init();
        g_loading.step = 1;
        return false;
    case 1:
        // Read as it stands: a missing name fails as a missing list, not as a missing setting.
        if (!engine->LoadCharacters(engine->GetConfigValueUnreported("characters"))) {
            engine->ReportError("Failed to load characters.");
            g_loading.step = FAILED;
            return false;
        }
        g_loading.step = 2;
        return false;
    case 3: {
        // Zero counts as failure, so a status the Engine leaves unset ends the loading. A value
        // other than 0 or 1 keeps step 3 for the next call.
        int status = 0;
        engine->LoadNextState(&status);
        if (status == 0) {
            // The state has reported its own failure.
            g_loading.step = FAILED;
        } else if (status == 1) {
            g_loading.step = 4;
        }
        return false;
    }
    case 4:
        // The chain stops at the first loader that fails, so one error is reported, and the three
        // failures share the exit below it.
        if (!Shadow::LoadConfig()) {
            engine->ReportError("Failed to load shadow.");
        } else if (!BasicShadow::LoadConfig()) {
            engine->ReportError("Failed to load basic shadow.");
        } else if (!LoadBlockShadowTexture()) {
            engine->ReportError("Failed to load block shadow.");
        } else {
            g_loading.step = 5;
            return false;
        }
        g_loading.step = FAILED;
        return false;
    case 5:
        CharacterControl::LoadConfig();
        g_loading.step = 6;
        return false;
    case 8: {
        const int result = LevelServer::Instance()->LoadLevel(kDemoLevel, false, g_loading.level, false);
        if (result == LevelFactory::STEP_FAILED) {
            engine->ReportError("Failed to load demo level.");
            g_loading.step = FAILED;
            return false;
        }
        if (result == LevelFactory::STEP_DONE && ++g_loading.level > g_loading.levelLimit) {
            ++g_loading.step;
        }
        ++g_loading.step;
        return false;
    }
    default:
        // Tested with >= because step 8 can leave the number at 9 or at 10.
        if (g_loading.step >= DONE) {
            return true;
        }
        // Steps 2, 6 and 7 do nothing.
        ++g_loading.step;
        return false;
    }
}

void RestartLoading()
{
    // A fresh Loading also clears FAILED, which LoadStep itself does not leave.
    g_loading = Loading{};
    Engine::Instance()->RestartStateLoading();
}

} // namespace Tovu
