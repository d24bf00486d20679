#pragma once

#include "support/GuiTesting.h"

#include <functional>
#include <string>
#include <vector>

namespace TovuTest
{

// "playernames.cfg" as the game writes it for these names, each made by the player (its value
// MadeNameMark), so that it stays listed without files.
std::string PlayerNamesFile(const std::vector<std::string>& names);
// The same with the names given a new name (their value -1: their files went with them).
std::string PlayerNamesFile(const std::vector<std::string>& names, const std::vector<std::string>& renamed);

// The profile screens' data in the GUI test folder: every button file they load as a text
// button without pictures (1 x 1 at its parent's corner, caption "Item"), the get-name layout
// with "ok-button" (4 x 2 at column 2, row 13) and "cancel-button" (4 x 2 at column 10, row
// 13), "wh8.bmp", a cursor bar named by "cursor_solid" and the texts 21 to 28 and 66 (21 and
// 25 "Please type a name.", 22 "That name is taken.", 23 "Delete %s?", 26 "Taken.", 27 "Edit",
// 28 "Delete", 38 "At most %d.", 39 "Not kept.", and the backups screen's 77 "Backups", 78
// "Saves of %s", 79 "No saves of %s", 81 "Back to %s.", 82 "Not put back."). No
// "playernames.cfg" in the save folder, and recording states under "pet-main-menu",
// "pet-title" and "pet-start".
class ProfileTest : public GuiTest
{
protected:
    void SetUp() override;

    // "playernames.cfg" holding these names, each made by the player.
    static void WriteNames(const std::vector<std::string>& names);
    // The names the file holds now, read through the player-name list.
    static std::vector<std::string> StoredNames();
    // Key presses and releases as the window passes them: letters by their upper-case codes,
    // ' ' through the space bar, '\r' as Enter.
    static void Type(const std::string& keys);
    // Frames enough for slides to settle.
    void Settle();
    // The first move a drawing makes: where a print's pen starts, which tells its width.
    std::vector<float> FirstMove(const std::function<void()>& draw) const;

    Tovu::RCPtr<RecordingState> menu;
    Tovu::RCPtr<RecordingState> title;
    Tovu::RCPtr<RecordingState> start;
};

} // namespace TovuTest
