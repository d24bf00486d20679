// The attract mode's soak in short: the program from its start on the build's data and the
// recording renderer, at the fixed step for ten minutes of game time, with only the soak's input
// (a key release in every third demo, the start button in every third other). It stays among the
// title, the demo and the main menu, writes no error line, enters the demo as often as the time
// allows and, where the heap can be read, does not grow it from demo to demo.
#include "support/DemoSoak.h"
#include "support/GameRunInput.h"
#include "support/ProgramJourney.h"
#include "support/ScreenCells.h"

#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "runtime/SoundPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int KEY_A = 65;
constexpr int kMinutes = 10;

TEST_F(ProgramJourney, TenMinutesOfDemosStayAmongTheirScreensWithoutErrorsOrGrowth)
{
    DemoSoak soak;
    Engine* engine = Engine::Instance();
    // The journey's recording sound player keeps every call: its log would be the growth seen.
    engine->SetSoundPlayer(RCPtr<SoundPlayer>());
    // Nor are the draw calls read: copying them was most of the soak's time.
    gl->KeepNoCalls();
    const int frames = kMinutes * 60 * 30;
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < frames; ++frame) {
        const auto started = std::chrono::steady_clock::now();
        Frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        switch (soak.OnFrame(CurrentStateName(), now, ms)) {
        case DemoSoak::KEY_RELEASE:
            OnKeyDown(KEY_A);
            OnKeyUp(KEY_A);
            break;
        case DemoSoak::START_CLICK:
            engine->OnMouseMove(MouseX(DemoSoak::START_COLUMN, WIDTH), MouseY(DemoSoak::START_ROW, HEIGHT));
            Frame();
            engine->OnMouseButton(true, false, false);
            Frame();
            engine->OnMouseButton(false, false, false);
            frame += 2;
            break;
        case DemoSoak::NONE: break;
        }
    }
    console += testing::internal::GetCapturedStdout();
    std::ifstream log(save.File("errors.txt"));
    std::stringstream errors;
    errors << log.rdbuf();
    const std::vector<std::string> failures = soak.Verdict(now, console, errors.str());
    std::string reasons;
    for (const std::string& failure : failures) {
        reasons += failure + "\n";
    }
    EXPECT_TRUE(failures.empty()) << reasons;
    EXPECT_GE(soak.GetEntries(), 20);
    std::cout << soak.Figures(now, CurrentStateName()) << "\n" << soak.ActivationFigures() << "\n";
}

} // namespace
