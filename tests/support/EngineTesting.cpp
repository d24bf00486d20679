/*
 * Brings the one Engine of the process into the same starting state before each test and records
 * what it then calls on its states. RecordingState turns each callback into a line of text that
 * tests compare, and passes some of them on to EngineState. SetUp must lay the folders and the
 * renderer before it registers and switches states, and empties the records last; RunFrame then
 * moves the Engine on by a chosen step.
 */
#include "support/EngineTesting.h"

#include "core/files/File.h"
#include "core/messages/Message.h"
#include "render/gl/TovuGL.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace TovuTest
{

using Tovu::Engine;
using Tovu::StateChange;

namespace
{

// A stream writes up to six significant digits without trailing zeros, so 0.5 is recorded as
// "0.5", where std::to_string would give "0.500000".
std::string Text(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

std::vector<std::string> RecordingState::Starting(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& call : calls) {
        // Searching backwards from position 0 can match only at the start, so "OnKey" finds "OnKey
        // 13 1" but nothing that merely contains it. An empty prefix matches every call.
        if (call.rfind(prefix, 0) == 0) {
            out.push_back(call);
        }
    }
    return out;
}

int RecordingState::Count(const std::string& call) const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void RecordingState::ResetPlayers() { Note("ResetPlayers"); }
void RecordingState::OnNewGame() { Note("OnNewGame"); }
void RecordingState::StartLevel() { Note("StartLevel"); }
void RecordingState::SetActive(bool active)
{
    Note(std::string("SetActive ") + (active ? "1" : "0"));
    EngineState::SetActive(active);
}
void RecordingState::Draw()
{
    ++drawCount;
    Note("Draw");
}
void RecordingState::Draw2d() { Note("Draw2d"); }
void RecordingState::Update()
{
    // Noted before the base class runs, so whatever that makes this state record comes later in
    // the list.
    Note("Update");
    EngineState::Update();
}
void RecordingState::OnMessage(Tovu::Message* message)
{
    Note("OnMessage " + message->GetName());
    EngineState::OnMessage(message);
}
void RecordingState::OnResize(int width, int height)
{
    Note("OnResize " + std::to_string(width) + " " + std::to_string(height));
}
void RecordingState::OnRedButton(bool down) { Note(std::string("OnRedButton ") + (down ? "1" : "0")); }
void RecordingState::OnBlueButton(bool down) { Note(std::string("OnBlueButton ") + (down ? "1" : "0")); }
void RecordingState::OnGreenButton(bool down) { Note(std::string("OnGreenButton ") + (down ? "1" : "0")); }
void RecordingState::OnYellowButton(bool down) { Note(std::string("OnYellowButton ") + (down ? "1" : "0")); }
void RecordingState::OnZButton(bool down) { Note(std::string("OnZButton ") + (down ? "1" : "0")); }
void RecordingState::OnUpKey(bool down) { Note(std::string("OnUpKey ") + (down ? "1" : "0")); }
void RecordingState::OnDownKey(bool down) { Note(std::string("OnDownKey ") + (down ? "1" : "0")); }
void RecordingState::OnLeftKey(bool down) { Note(std::string("OnLeftKey ") + (down ? "1" : "0")); }
void RecordingState::OnRightKey(bool down) { Note(std::string("OnRightKey ") + (down ? "1" : "0")); }
void RecordingState::OnJoystickX(float x) { Note("OnJoystickX " + Text(x)); }
void RecordingState::OnJoystickY(float y) { Note("OnJoystickY " + Text(y)); }
void RecordingState::OnMouseMove(int x, int y)
{
    Note("OnMouseMove " + std::to_string(x) + " " + std::to_string(y));
}
void RecordingState::OnMouseButton(bool left, Tovu::MouseModifiers modifiers)
{
    Note(std::string("OnMouseButton ") + (left ? "1" : "0") + (modifiers.ctrl ? " 1" : " 0") +
         (modifiers.shift ? " 1" : " 0"));
}
void RecordingState::OnDoubleClick() { Note("OnDoubleClick"); }
void RecordingState::OnKey(int keyCode, bool down)
{
    Note("OnKey " + std::to_string(keyCode) + (down ? " 1" : " 0"));
}
void RecordingState::OnSpecialEvent(Tovu::SpecialEvent*) { Note("OnSpecialEvent"); }
void RecordingState::OnQuit() { Note("OnQuit"); }

TempDir& EngineTest::Folder()
{
    // One folder for the whole run: the save folder is looked up once per process.
    static TempDir folder;
    return folder;
}

void EngineTest::SetUp()
{
    setenv("TOVU_SAVE_DIR", (Folder().Path().string() + "/").c_str(), 1);
    Tovu::File::SetRoot(Folder().Path().string(), "/");
    gl = RecordingGL::Install();
    Engine* engine = Engine::Instance();
    Tovu::RegisterDefaultSettings();

    // The Engine outlives each test, so its states are registered under the test's name: a test
    // called Fades gets "Fadesa" and "Fadesb". The suite's name is not part of it.
    const std::string prefix = testing::UnitTest::GetInstance()->current_test_info()->name();
    nameA = prefix + "a";
    nameB = prefix + "b";
    a = new RecordingState;
    b = new RecordingState;
    engine->AddState(nameA, a.GetPtr());
    engine->AddState(nameB, b.GetPtr());

    // Leave whatever fade an earlier test of this process left behind.
    if (engine->IsInTransition()) {
        engine->ChangeStateTo(a, StateChange::NOW_FADE_IN);
        // A fade needs frames to finish, so they are run here; its calls on the state are wiped
        // further down.
        while (engine->IsInTransition()) {
            RunFrame();
        }
    }
    engine->ChangeStateTo(a, StateChange::NOW);
    engine->SetPaused(false);
    engine->SetLetterbox(false);
    engine->ClearMessageQueue();
    engine->ClearGameObjects();
    engine->ClearTextWriter();
    engine->SetTime(0.0);
    // The frame time is the difference between two successive times, so the second call at 0 makes
    // it 0 whatever time an earlier test reached.
    engine->SetTime(0.0);
    now = 0.0;
    // The state changes above have already left calls on the states and the renderer, so the
    // records are emptied last and a test sees only its own.
    a->calls.clear();
    b->calls.clear();
    gl->Clear();
}

void EngineTest::TearDown() { Tovu::TovuGL::SetImpl(nullptr); }

void EngineTest::RunFrame(double step)
{
    Engine* engine = Engine::Instance();
    engine->Draw();
    // The time moves between drawing and updating: from 0, the first default frame draws at 0 and
    // updates at 1/30.
    now += step;
    engine->SetTime(now);
    engine->Update();
}

void EngineTest::LoadSettings(const std::string& lines)
{
    // Written into the folder that SetUp made the data root, so the bare name is enough to load
    // it.
    Folder().Write("test-settings.cfg", "11\n" + lines);
    Engine::Instance()->LoadConfig("test-settings.cfg");
}

} // namespace TovuTest
