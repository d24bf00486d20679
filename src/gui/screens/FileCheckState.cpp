#include "gui/screens/FileCheckState.h"

#include "core/files/File.h"
#include "gui/elements/PowerGuage.h"
#include "runtime/Engine.h"
#include "world/play/EngineLoadStep.h"

namespace Tovu
{

namespace
{

// The screen whose bar the loading steps raise, fixed by the first call that finds one.
RCPtr<EngineStateProgressBar>& ProgressState()
{
    static RCPtr<EngineStateProgressBar> state;
    return state;
}

} // namespace

void LoadProgressCallback()
{
    RCPtr<EngineStateProgressBar>& state = ProgressState();
    if (!state) {
        state = dynamic_cast<EngineStateProgressBar*>(Engine::Instance()->GetCurrentState().GetPtr());
    }
    if (state) {
        state->IncProgress();
    }
}

FileCheckState::FileCheckState()
{
    // A new callback starts with no screen fixed.
    ProgressState() = nullptr;
    Engine::Instance()->GetProgressCallback().Set(&LoadProgressCallback);
    ResetProgress();
    SetProgressMax(100);
}

void FileCheckState::SetActive(bool /*active*/) {}

void FileCheckState::MakeGauge()
{
    Engine* engine = Engine::Instance();
    SetProgressMax(static_cast<int>(engine->GetConfigFloat("max_progress")));
    const RCPtr<PowerGuage> gauge = new PowerGuage;
    SetGauge(gauge);
    File file(true, File::IMPL_DATA);
    // Without the file the bar stays as the new gauge draws it; loading goes on either way.
    const bool opened = file.OpenRead(engine->GetConfigValue("loadtimer"));
    if (!opened) {
        engine->ReportError("Bad timer file.");
    }
    if (!opened || !gauge->Load(&file)) {
        engine->ReportError("Failed to load timer.");
    }
}

void FileCheckState::Draw()
{
    if (m_firstDraw) {
        m_firstDraw = false;
        MakeGauge();
    }
    Engine* engine = Engine::Instance();
    if (!LoadStep()) {
        return;
    }
    if (engine->GetConfigValue("load_test") == "y") {
        engine->ReportError("Loaded ok.");
        return;
    }
    engine->ClearTextWriter();
    engine->SetClearColour(0.0f, 0.0f, 0.0f);
    OnLoaded();
}

} // namespace Tovu
