#pragma once

#include "core/base/RCPtr.h"
#include "runtime/EngineState.h"
#include "support/RecordingGL.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TovuTest
{

// A state that writes down every call the Engine makes on it, as "Name arg arg".
class RecordingState : public Tovu::EngineState
{
public:
    std::vector<std::string> calls;
    int drawCount = 0;

    // Calls whose text starts with prefix.
    std::vector<std::string> Starting(const std::string& prefix) const;
    int Count(const std::string& call) const;

    void ResetPlayers() override;
    void OnNewGame() override;
    void StartLevel() override;
    void SetActive(bool active) override;
    void Draw() override;
    void Draw2d() override;
    void Update() override;
    void OnMessage(Tovu::Message* message) override;
    void OnResize(int width, int height) override;
    void OnRedButton(bool down) override;
    void OnBlueButton(bool down) override;
    void OnGreenButton(bool down) override;
    void OnYellowButton(bool down) override;
    void OnZButton(bool down) override;
    void OnUpKey(bool down) override;
    void OnDownKey(bool down) override;
    void OnLeftKey(bool down) override;
    void OnRightKey(bool down) override;
    void OnJoystickX(float x) override;
    void OnJoystickY(float y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton(bool left, Tovu::MouseModifiers modifiers) override;
    void OnDoubleClick() override;
    void OnKey(int keyCode, bool down) override;
    void OnSpecialEvent(Tovu::SpecialEvent* event) override;
    void OnQuit() override;

private:
    void Note(const std::string& call) { calls.push_back(call); }
};

// Puts the Engine into a known state for one test: the recording renderer installed, the data
// root and the save folder in a fresh temporary directory, the built-in settings registered,
// no fade running, the time at 0 with a frame time of 0, and two fresh recording states
// registered under names of this test ("<prefix>a", "<prefix>b"), the first of them current.
class EngineTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame as the window shell runs it: draw, the next step of game time, update.
    void RunFrame(double step = 1.0 / 30.0);
    // Lays a settings file with these lines over the built-in values.
    void LoadSettings(const std::string& lines);

    static TempDir& Folder();

    Tovu::RCPtr<RecordingGL> gl;
    Tovu::RCPtr<RecordingState> a;
    Tovu::RCPtr<RecordingState> b;
    std::string nameA;
    std::string nameB;
    double now = 0.0;
};

} // namespace TovuTest
