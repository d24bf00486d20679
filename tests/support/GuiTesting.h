#pragma once

#include "core/files/File.h"
#include "core/base/RCPtr.h"
#include "support/EngineTesting.h"
#include "support/RecordingSoundPlayer.h"

#include <string>

namespace Tovu
{
class EngineState;
class Font;
}

namespace TovuTest
{

// The Engine as the GUI tests want it: the EngineTest set-up, a 640 x 480 viewport, no mouse
// move yet and no button held, a recording sound player, and in the data folder the font list
// "gui-fonts.txt" with the face "face" (point size 0.5, every character 0.13 units wide at that
// size; also the default font) and the 4 x 4 pictures "gui-red.bmp", "gui-green.bmp" and
// "gui-alpha.bmp".
class GuiTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The mouse as the window reports it to the Engine.
    static void MoveMouse(int x, int y);
    // The mouse to the middle of the screen cell (column, row) of the 640 x 480 viewport, a
    // frame that lets the elements see it there, then a press and a release.
    void ClickCell(float column, float row);
    // What the title screen loads: "wh8.bmp", "start-button.txt" (a text button without
    // pictures, 4 x 1 in the file) and "exit-button.txt".
    static void WriteTitleFiles();
    // The game's face "cheri-1.0" (point size 1.0, characters as wide as face's) joins the fonts
    // once a run, after a copy of face ("face-copy") that stays the default; null when it does
    // not load.
    static Tovu::Font* AddCheriFace();
    // The state's start-up load with the console's output kept in console.
    bool LoadState(Tovu::EngineState& state);
    // The state made current at once.
    static void Enter(Tovu::EngineState& state);
    static Tovu::EngineState* Current();
    // A versioned text file in memory holding "// File version\n1\n" and body, open for reading
    // under name.
    static Tovu::RCPtr<Tovu::File> TextFile(const std::string& name, const std::string& body);

    Tovu::RCPtr<RecordingSoundPlayer> sound;
    Tovu::Font* face = nullptr;
    std::string console;
};

} // namespace TovuTest
