// What the player keeps, seen from the program's start: damaged settings keep what reads well
// and are kept aside, a saved zoo whose progress is unreadable is kept aside and the player is
// told on screen, and a second game on the same save folder ends at once while the first plays
// on. Each start runs in a child process of its own, as a player's start would.
#include "core/state/GameState.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "runtime/SoundPlayer.h"
#include "support/GameRunInput.h"
#include "support/ProgramInChild.h"
#include "support/TempDir.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

using namespace Tovu;
using namespace TovuTest;

namespace
{

namespace fs = std::filesystem;

// Once the title shows (the settings are in effect by then): the music volume and the server,
// then the end.
void ReportSettingsAtTheTitle()
{
    if (CurrentStateName() != "pet-title") {
        return;
    }
    Engine* engine = Engine::Instance();
    std::printf("music volume %.2f\nserver %s\n", engine->GetSoundPlayer()->GetSongVolume(),
                engine->GetGameState()->GetValue("server").c_str());
    RequestQuit();
}

// The stored player "bob" chosen, then, once the zoo plays, what the hint box says; at most
// 3000 frames.
void ContinueBobAndReportTheHint()
{
    static int frames = 0;
    static int chooserFrames = 0;
    const std::string state = CurrentStateName();
    WalkIntoTheZoo(state);
    if (state == "choose-player") {
        switch (++chooserFrames) {
        case 30: MoveMouseTo(12.0f, 4.0f); break;
        case 32: ClickCell(12.0f, 4.0f, true); break;
        case 33: ClickCell(12.0f, 4.0f, false); break;
        default: break;
        }
    }
    const TutorialBox* box = TutorialBox::Instance();
    if (state == "pet-main" && box->IsVisible() && !box->GetPages().empty()) {
        std::string page;
        for (const std::string& line : box->GetPages()[box->GetPageIndex()]) {
            page += line + " ";
        }
        std::printf("hint: %s\n", page.c_str());
        RequestQuit();
    }
    if (++frames >= 3000) {
        std::printf("no hint in %d frames, last state %s\n", frames, state.c_str());
        RequestQuit();
    }
}

// The first game: marks its first frame, then plays until the second start has ended, ten
// frames more, and says so.
std::string g_folder;
void PlayUntilTheSecondHasEnded()
{
    static int framesAfter = -1;
    if (framesAfter < 0) {
        std::FILE* marker = std::fopen((g_folder + "/first-frame").c_str(), "w");
        if (marker) {
            std::fclose(marker);
        }
        framesAfter = 0;
    }
    if (fs::exists(g_folder + "/second-ended") && ++framesAfter >= 10) {
        std::printf("played on\n");
        RequestQuit();
    }
}

// A second game that did start would end after its first frame.
void QuitAtOnce() { RequestQuit(); }

bool WaitForFile(const std::string& path)
{
    for (int i = 0; i < 600 && !fs::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return fs::exists(path);
}

} // namespace

TEST(SaveFolder, DamagedSettingsKeepTheMusicAndTheServerAndAreKeptAside)
{
    const TempDir folder;
    MakeProgramFolder(folder, TOVU_BUILD_DATA_DIR);
    const std::string damaged = "// File version\nx1\n\nfullscreen n\nmusic 0.250000\nserver http://zoo.test/cgi-bin/\n";
    folder.Write("save/gs.cfg", damaged);
    ProgramStart start;
    start.afterFrame = &ReportSettingsAtTheTitle;
    start.unpaced = true;
    const int status = WaitForProgram(StartProgramInChild(folder, start));
    const std::string output = folder.Read("output.txt");
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("music volume 0.25\n"), std::string::npos) << output;
    EXPECT_NE(output.find("server http://zoo.test/cgi-bin/\n"), std::string::npos) << output;
    ASSERT_TRUE(fs::exists(folder.File("save/gs.cfg.bad")));
    EXPECT_EQ(folder.Read("save/gs.cfg.bad"), damaged);
    EXPECT_NE(folder.Read("save/errors.txt").find("gs.cfg was damaged"), std::string::npos);
}

TEST(SaveFolder, AnUnreadableProgressFileIsKeptAsideAndThePlayerIsToldOnScreen)
{
    const TempDir folder;
    MakeProgramFolder(folder, TOVU_BUILD_DATA_DIR);
    folder.Write("save/playernames.cfg", "// File version\n11\n\n1\nbob\n-1\n");
    fs::copy_file(fs::path(TOVU_BUILD_DATA_DIR) / "level0.tovu2", folder.File("save/bob.tovu2"));
    folder.Write("save/bob-prog.txt", "// File version\n1\n\n0\n0\n");
    folder.Write("save/gs.cfg", "// File version\n11\n\nfullscreen n\n");
    ProgramStart start;
    start.afterFrame = &ContinueBobAndReportTheHint;
    start.unpaced = true;
    const int status = WaitForProgram(StartProgramInChild(folder, start));
    const std::string output = folder.Read("output.txt");
    EXPECT_EQ(status, 0) << output;
    // The zoo was whole: the player is told that the progress was damaged.
    EXPECT_NE(output.find("hint: Your saved progress could not be read"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(folder.File("save/bob.tovu2.bad")));
    EXPECT_EQ(folder.Read("save/bob-prog.txt.bad"), "// File version\n1\n\n0\n0\n");
    EXPECT_NE(folder.Read("save/errors.txt").find("Expected to load game progress but failed."), std::string::npos);
}

// Whatever lies in the folder where a lock file might be, and even when it goes while the first
// game plays, a second game on the folder ends at once, and nothing is made through a link.
TEST(SaveFolder, ASecondGameOnTheSameSaveFolderEndsAtOnceAndTheFirstPlaysOn)
{
    struct Case
    {
        const char* what;
        void (*before)(const TempDir&);
        void (*whilePlaying)(const TempDir&);
    };
    const Case cases[] = {
        {"a plain folder", [](const TempDir&) {}, [](const TempDir&) {}},
        {"a dangling link as the lock",
         [](const TempDir& folder) { fs::create_symlink(folder.File("outside/made"), folder.File("save/critterden.lock")); },
         [](const TempDir&) {}},
        {"a folder as the lock", [](const TempDir& folder) { fs::create_directories(folder.File("save/critterden.lock")); },
         [](const TempDir&) {}},
        {"the lock file deleted", [](const TempDir&) {},
         [](const TempDir& folder) { fs::remove(folder.File("save/critterden.lock")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir folder;
        MakeProgramFolder(folder, TOVU_BUILD_DATA_DIR);
        fs::create_directories(folder.File("outside"));
        folder.Write("save/gs.cfg", "// File version\n11\n\nfullscreen n\n");
        c.before(folder);
        g_folder = folder.Path().string();
        ProgramStart first;
        first.afterFrame = &PlayUntilTheSecondHasEnded;
        first.output = "first.txt";
        const pid_t firstGame = StartProgramInChild(folder, first);
        ASSERT_TRUE(WaitForFile(folder.File("first-frame"))) << folder.Read("first.txt");
        c.whilePlaying(folder);

        ProgramStart second;
        second.afterFrame = &QuitAtOnce;
        second.output = "second.txt";
        const int secondStatus = WaitForProgram(StartProgramInChild(folder, second));
        folder.Write("second-ended", "");
        const int firstStatus = WaitForProgram(firstGame);
        const std::string secondOutput = folder.Read("second.txt");
        EXPECT_NE(secondStatus, 0) << secondOutput;
        EXPECT_NE(secondOutput.find("Tovu Critterden is already running."), std::string::npos) << secondOutput;
        EXPECT_EQ(firstStatus, 0);
        EXPECT_NE(folder.Read("first.txt").find("played on"), std::string::npos) << folder.Read("first.txt");
        EXPECT_FALSE(fs::exists(folder.File("outside/made")));
    }
}
