// The attract mode's soak in real time: the whole program (the real shell and renderer, the
// build's data, a fresh save folder), its frames paced by the game's own frame timer as a player's
// are, left to its idle title for the given minutes (default 60),
// with only the soak's input (a key release in every third demo, a click on the start button in
// every third other). Each minute it prints the resident size, the heap in use, the demo's
// entries and the current state; at the end the time the frames that entered the demo took (each
// loads its zoo whole, with the frame step's wait included), how the heap moved, its verdict,
// and exit status 1 when it fails, also when the game's time from the title on strays from the
// real time by more than a twentieth (the frames were not paced as a player's are). Run under
// xvfb-run (scripts/soak-demo.sh does; scripts/test.sh runs a minute of it).
#include "app/Wiring.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/DemoSoak.h"
#include "support/GameRunInput.h"
#include "support/TempDir.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace TovuTest;

namespace
{

using Clock = std::chrono::steady_clock;

struct Soak {
    DemoSoak watch;
    Clock::time_point started = Clock::now();
    int minutes = 60;
    int printed = 0;
    Clock::time_point lastFrame = Clock::now();
    bool releaseClick = false;
    // Real and game time when the title first showed, once loading was over.
    Clock::time_point titleReal;
    double titleGame = -1.0;
    // The printout goes past the program's own console, which the run keeps for the verdict.
    FILE* out = nullptr;
};

Soak& Run()
{
    static Soak soak;
    return soak;
}

void AfterFrame()
{
    Soak& soak = Run();
    const std::string state = CurrentStateName();
    const double seconds = Tovu::Engine::Instance()->GetTime();
    if (soak.releaseClick) {
        ClickCell(DemoSoak::START_COLUMN, DemoSoak::START_ROW, false);
        soak.releaseClick = false;
    }
    const Clock::time_point now = Clock::now();
    if (soak.titleGame < 0.0 && state == "pet-title") {
        soak.titleGame = seconds;
        soak.titleReal = now;
    }
    const double frameMs = std::chrono::duration<double, std::milli>(now - soak.lastFrame).count();
    soak.lastFrame = now;
    switch (soak.watch.OnFrame(state, seconds, frameMs)) {
    case DemoSoak::KEY_RELEASE: TypeKey(SDLK_a); break;
    case DemoSoak::START_CLICK:
        ClickCell(DemoSoak::START_COLUMN, DemoSoak::START_ROW, true);
        soak.releaseClick = true;
        break;
    case DemoSoak::NONE: break;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::minutes>(Clock::now() - soak.started).count();
    if (elapsed > soak.printed) {
        soak.printed = static_cast<int>(elapsed);
        const double real = std::chrono::duration<double>(now - soak.started).count();
        std::fprintf(soak.out, "%s (real %.1f min)\n", soak.watch.Figures(seconds, state).c_str(), real / 60.0);
        std::fflush(soak.out);
    }
    if (elapsed >= soak.minutes) {
        Tovu::RequestQuit();
    }
}

} // namespace

int main(int argc, char** argv)
{
    Tovu::WireProgram();
    Soak& soak = Run();
    soak.minutes = argc > 1 ? std::atoi(argv[1]) : 60;
    if (soak.minutes < 1) {
        std::fputs("usage: demo_soak [minutes]\n", stderr);
        return 2;
    }
    soak.out = fdopen(dup(1), "w");
    const TempDir save;
    const GameRunResult result = RunNewGame(save, &AfterFrame, "", true);
    const double seconds = Tovu::Engine::Instance()->GetTime();
    std::ifstream log(save.File("errors.txt"));
    std::stringstream errors;
    errors << log.rdbuf();
    std::fprintf(soak.out, "%s\n%s\nexit status %d, game time %.1f s\n", soak.watch.Figures(seconds, "(ended)").c_str(),
                 soak.watch.ActivationFigures().c_str(), result.status, seconds);
    auto failures = soak.watch.Verdict(seconds, result.out, errors.str());
    const double real = std::chrono::duration<double>(Clock::now() - soak.titleReal).count();
    const double game = seconds - soak.titleGame;
    std::fprintf(soak.out, "from the title: game time %.1f s in %.1f s of real time; heap growth by halves %lld KiB\n", game,
                 real, soak.watch.HeapGrowth() / 1024);
    if (soak.titleGame < 0.0 || std::abs(game - real) > real / 20.0) {
        failures.push_back("the frames were not paced: " + std::to_string(game) + " s of game time in " + std::to_string(real) +
                           " s");
    }
    for (const std::string& failure : failures) {
        std::fprintf(soak.out, "FAIL: %s\n", failure.c_str());
    }
    const bool passed = failures.empty() && result.status == 0;
    std::fprintf(soak.out, "%s\n", passed ? "PASSED" : "FAILED");
    std::fclose(soak.out);
    return passed ? 0 : 1;
}
