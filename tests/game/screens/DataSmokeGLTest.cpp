// The whole program on the shipped data in its loading test mode: every state's load reads its
// files, so a broken file of any screen shows here as an error line.
#include "runtime/Shell.h"
#include "support/TempDir.h"
#include "support/UnpacedFrames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace Tovu;

namespace
{

// The logo's 3 s at 30 frames a second and the loading, with room to spare.
constexpr int MOST_FRAMES = 2000;

std::filesystem::path g_errors;
int g_frames = 0;
int g_loadedFrame = 0;

std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// After each frame: the error log is watched until the loading says it is done.
void AfterFrame()
{
    ++g_frames;
    if (ReadWhole(g_errors).find("Loaded ok.") != std::string::npos) {
        g_loadedFrame = g_frames;
        RequestQuit();
    } else if (g_frames >= MOST_FRAMES) {
        RequestQuit();
    }
}

} // namespace

TEST(DataSmoke, TheShippedDataLoadsWithoutAnErrorLine)
{
    TovuTest::TempDir run;
    std::filesystem::copy(TOVU_BUILD_DATA_DIR, run.Path() / "data", std::filesystem::copy_options::recursive);
    std::string settings = ReadWhole(run.Path() / "data" / "game.cfg");
    const std::size_t mode = settings.find("load_test n");
    ASSERT_NE(mode, std::string::npos) << "the shipped settings name the loading test mode";
    settings.replace(mode, 11, "load_test y");
    run.Write("data/game.cfg", settings);
    run.Write("save/gs.cfg", "11\nfullscreen n\nmusic 1.000000\nsound 1.000000\n");
    setenv("TOVU_SAVE_DIR", (run.Path() / "save").string().append("/").c_str(), 1);
    g_errors = run.Path() / "save" / "errors.txt";

    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(run.Path());
    SetAfterFrameHook(&AfterFrame);
    testing::internal::CaptureStdout();
    const TovuTest::UnpacedFrames unpaced;
    const int status = RunGame();
    const std::string out = testing::internal::GetCapturedStdout();
    SetAfterFrameHook(nullptr);
    std::filesystem::current_path(before);

    EXPECT_EQ(status, 0) << out;
    ASSERT_GT(g_loadedFrame, 0) << out;
    std::printf("Loading done after %d frames, the logo's included.\n", g_loadedFrame);
    std::istringstream lines(ReadWhole(g_errors));
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.find("Loaded ok."), std::string::npos) << "error line: " << line;
    }
}
