// The program started on small broken data folders: each fault that stops the start ends it with
// its message and exit status, and what the program can do without lets it run on to a frame.
// Each start runs in a child process of its own, as a player's start would. The fullscreen
// cases ask the display for its modes, so these run alone.
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/CaseName.h"
#include "support/ProgramInChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace Tovu;

namespace
{

namespace fs = std::filesystem;

const fs::path BUILD_DATA = TOVU_BUILD_DATA_DIR;

// After the first frame: says what the view is, then closes the program.
void ReportViewAndQuit()
{
    std::printf("viewport %dx%d\n", Engine::Instance()->GetViewportWidth(),
                Engine::Instance()->GetViewportHeight());
    RequestQuit();
}

struct StartCase {
    const char* what;
    // Shipped files left out of the data folder.
    std::vector<std::string> missing;
    // Settings laid over the shipped "game.cfg" (a later line wins).
    const char* settings;
    // The player's settings ("gs.cfg"), none when empty.
    const char* playerSettings;
    // Environment of the start; a null value clears the variable.
    std::vector<std::pair<const char*, const char*>> environment;
    int status;
    const char* output;
};

// A fullscreen size no display offers as a mode, and a window size that differs from it.
const char* const ODD_FULLSCREEN = "game_x 200\ngame_y 150\nfs_game_x 333\nfs_game_y 222\n";
// Mesa told to be an OpenGL 2.1 driver without off-screen pictures, which fullscreen needs.
const std::pair<const char*, const char*> OLD_GL = {"MESA_GL_VERSION_OVERRIDE", "2.1"};
const std::pair<const char*, const char*> NO_PICTURES = {"MESA_EXTENSION_OVERRIDE", "-GL_ARB_framebuffer_object"};
const char* const NO_ARCHIVE = "glue n\n";

const StartCase START_CASES[] = {
    {"shipped data", {}, "", "", {}, 0, "viewport 800x600"},
    {"no data archive", {"data.glue"}, "", "", {}, 255, "Failed to open glue file."},
    {"no string table", {"english.txt"}, NO_ARCHIVE, "", {}, 255, "No localise string table."},
    {"no font list", {"fonts.txt"}, NO_ARCHIVE, "", {}, 1, "Couldn't load font."},
    // Fullscreen scales the game's picture into the desktop's own mode: no question, even one
    // that would end the program.
    {"fullscreen of a size no display offers", {}, ODD_FULLSCREEN, "fullscreen y\n",
     {{"TOVU_NONINTERACTIVE_ANSWER", "no"}}, 0, "viewport 333x222"},
    {"fullscreen refused and declined", {}, ODD_FULLSCREEN, "fullscreen y\n",
     {{"TOVU_NONINTERACTIVE_ANSWER", "no"}, OLD_GL, NO_PICTURES}, 1, "Program Will Now Close."},
    {"fullscreen refused and windowed taken", {}, ODD_FULLSCREEN, "fullscreen y\n",
     {{"TOVU_NONINTERACTIVE_ANSWER", "yes"}, OLD_GL, NO_PICTURES}, 0, "viewport 333x222"},
    {"renderer dx9", {}, "gl dx9\n", "", {}, 1, "No renderer for the setting gl: dx9"},
    {"no music archive", {"music.glue"}, "", "", {}, 0, "Failed to open music glue file."},
    {"no window icon", {"critterden-icon.bmp"}, NO_ARCHIVE, "", {}, 0,
     "Failed to open window icon file: critterden-icon.bmp"},
    {"no display", {}, "", "", {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}},
     1, "Window Creation Error."},
};

// GoogleTest names a failing case by its text, not by its bytes.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.what; }

// The case's folder: the data without its missing files and with its settings, the player's
// settings in the save folder.
void MakeFolder(const TovuTest::TempDir& folder, const StartCase& c)
{
    TovuTest::MakeProgramFolder(folder, BUILD_DATA, c.missing, c.settings);
    if (*c.playerSettings) {
        folder.Write("save/gs.cfg", std::string("// File version\n11\n") + c.playerSettings);
    }
}

// Starts the program in a child process working in the folder; its output goes to
// "output.txt" there. The exit status, or -1 when the child did not exit.
int StartInChild(const TovuTest::TempDir& folder, const StartCase& c)
{
    TovuTest::ProgramStart start;
    start.afterFrame = &ReportViewAndQuit;
    start.environment = c.environment;
    return TovuTest::WaitForProgram(TovuTest::StartProgramInChild(folder, start));
}

class StartUp : public testing::TestWithParam<StartCase>
{
};

} // namespace

TEST_P(StartUp, EndsOrRunsOnAsTheDataAllows)
{
    const StartCase& c = GetParam();
    const TovuTest::TempDir folder;
    MakeFolder(folder, c);
    const int status = StartInChild(folder, c);
    const std::string output = folder.Read("output.txt");
    EXPECT_EQ(status, c.status) << output;
    EXPECT_NE(output.find(c.output), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(BrokenData, StartUp, testing::ValuesIn(START_CASES), TovuTest::CaseName());

// The answer to the fullscreen question is the player's setting from then on: the next start on
// the same display goes windowed without asking.
TEST(StartUpFullscreen, AWindowedAnswerIsKeptAndTheNextStartAsksNothing)
{
    const StartCase c = {"refused", {}, ODD_FULLSCREEN, "fullscreen y\n",
                         {{"TOVU_NONINTERACTIVE_ANSWER", "yes"}, OLD_GL, NO_PICTURES},
                         0, ""};
    const TovuTest::TempDir folder;
    MakeFolder(folder, c);
    const char* const question = "Use Windowed Mode Instead?";
    for (const bool first : {true, false}) {
        EXPECT_EQ(StartInChild(folder, c), 0) << folder.Read("output.txt");
        const std::string output = folder.Read("output.txt");
        EXPECT_EQ(output.find(question) != std::string::npos, first) << (first ? "first" : "second") << " start\n"
                                                                      << output;
        const std::string settings = folder.Read("save/gs.cfg");
        EXPECT_NE(settings.find("fullscreen n"), std::string::npos) << settings;
        EXPECT_EQ(settings.find("fullscreen y"), std::string::npos) << settings;
    }
}
