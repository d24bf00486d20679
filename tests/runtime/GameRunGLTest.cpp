#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace Tovu;

// The program as a new player starts it: shipped data in ./data/, an empty save folder.
TEST(GameRun, StartsShowsTheLogoAndQuitsCleanly)
{
    TovuTest::TempDir save;
    setenv("TOVU_SAVE_DIR", save.Path().c_str(), 1);

    // The window's close button, pressed after the logo's three seconds, and again until the
    // game has ended: on a busy machine the first press may come before SDL takes events.
    std::atomic<bool> ended{false};
    std::thread closer([&ended] {
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        for (int i = 0; i < 600 && !ended; ++i) {
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = RunGame();
    ended = true;
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    closer.join();

    EXPECT_EQ(status, 0) << out << err;
    for (const char* bad : {"Failed to", "Missing value for", "Expected", "Colour stack error"}) {
        EXPECT_EQ(out.find(bad), std::string::npos) << bad << " in:\n" << out;
    }
    EXPECT_NE(out.find("Glue file is enabled."), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(save.Path() / "gs.cfg")) << "player settings written";
    EXPECT_FALSE(std::filesystem::exists(save.Path() / "errors.txt")) << save.Read("errors.txt");
}
