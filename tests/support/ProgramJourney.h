#pragma once

#include "core/base/RCPtr.h"
#include "support/OnlineTesting.h"
#include "support/RecordingGL.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace TovuTest
{

// Cells of the shipped screens: the title's start button; the main menu's items (11 x 2 from
// column 7, row 4 + 2.3 i); the choice's buttons (row 3 + 2.3 i).
constexpr float START_COLUMN = 12.0f;
constexpr float START_ROW = 13.0f;
constexpr float MENU_COLUMN = 12.5f;
inline float MenuItemRow(const int i) { return 5.0f + 2.3f * static_cast<float>(i); }
inline float ChoiceRow(const int i) { return 4.0f + 2.3f * static_cast<float>(i); }
enum MenuItem { PLAY, PLAYERS, OPTIONS, QUIT };
// The pause menu's items (10 x 2 from column 8, row 5 + 2.125 i).
constexpr float PAUSE_COLUMN = 13.0f;
inline float PauseItemRow(const int i) { return 6.0f + 2.125f * static_cast<float>(i); }
enum PauseItem { BACK, PAUSE_OPTIONS, SAVE_AND_QUIT, ACHIEVEMENTS, UPLOAD };

// The program from its start on the build's data and the recording renderer, in a save folder of
// its own that asks for a window, driven a frame at a time with the input the window would hand
// over. One journey a process: the program's services start once.
class ProgramJourney : public testing::Test
{
protected:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 600;
    // The logo's 3 s at 30 frames a second and the loading (or a zoo's load), with room to spare.
    static constexpr int MOST_FRAMES = 2000;
    // Frames enough for a screen's items to slide into place.
    static constexpr int SETTLE_FRAMES = 30;

    void SetUp() override;
    void TearDown() override;

    // One frame as the window's loop runs it, at the fixed step.
    void Frame();
    void Frames(int n);
    // Frames until the state is current (the logo and the loading, or a zoo's load), then the
    // frames of its slide.
    void RunUntil(const std::string& state);
    // The mouse onto the cell, a frame for the elements to see it there, a press, a frame and
    // a release, then the frames of the next screen's slide.
    void Click(float column, float row);
    // Keys as the window hands them over: letters by their upper-case codes, '\r' as Enter,
    // '\b' as Backspace, '\x1b' as Escape; a frame after each.
    void Type(const std::string& keys);
    // From the title, the main menu's play and the choice's first player (the one stored first).
    void ChooseFirstPlayer();
    // From the title, the main menu's play and a new player of that name, into the first zoo's
    // play with player 0's avatar there.
    void StartNewGame(const std::string& name);
    // From the main menu, the same.
    void PlayAsNewPlayer(const std::string& name);
    // Frames until done answers true (at most 10 s), the console's output kept in console.
    bool FramesUntil(const std::function<bool()>& done);
    // The files of the save folder but its lock.
    std::set<std::string> Saved() const;

    TempDir save;
    // The journey's online requests go here, never to the built-in address.
    OnlineServerScope online;
    // Lines added to the player settings before the program starts (set in a constructor).
    std::string extraSettings;
    Tovu::RCPtr<RecordingGL> gl;
    std::string console;
    double now = 0.0;
};

} // namespace TovuTest
