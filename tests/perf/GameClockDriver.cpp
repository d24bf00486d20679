// Game time against real time, by hand: the whole program (the real shell and renderer, the
// build's data, a fresh save folder, its frames paced on the steady clock as the game paces them,
// where the tests run them unpaced) started as a new player who goes into play. From the first
// frame of play it lets the given real seconds (default 60) pass on the steady clock, then prints
// how far the game's time went meanwhile, and since the program's start; exit status 1 when play
// kept game time more than 2% off real time. Run under xvfb-run.
#include "app/Wiring.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/TempDir.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace TovuTest;

namespace
{

using Clock = std::chrono::steady_clock;

struct Run {
    Clock::time_point started = Clock::now();
    double seconds = 60.0;
    bool playing = false;
    bool done = false;
    Clock::time_point playStarted;
    double playGameStarted = 0.0;
    double real = 0.0;
    double game = 0.0;
    double realSinceStart = 0.0;
    double gameSinceStart = 0.0;
};

Run& TheRun()
{
    static Run run;
    return run;
}

double Since(const Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void AfterFrame()
{
    Run& run = TheRun();
    const std::string state = CurrentStateName();
    WalkIntoTheZoo(state);
    if (state != "pet-main" || run.done) {
        return;
    }
    const double now = Tovu::Engine::Instance()->GetTime();
    if (!run.playing) {
        run.playing = true;
        run.playStarted = Clock::now();
        run.playGameStarted = now;
        return;
    }
    if (Since(run.playStarted) >= run.seconds) {
        run.real = Since(run.playStarted);
        run.game = now - run.playGameStarted;
        run.realSinceStart = Since(run.started);
        run.gameSinceStart = now;
        run.done = true;
        Tovu::RequestQuit();
    }
}

} // namespace

int main(int argc, char** argv)
{
    Tovu::WireProgram();
    Run& run = TheRun();
    run.seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    if (!(run.seconds > 0.0)) {
        std::fputs("usage: game_clock [seconds]\n", stderr);
        return 2;
    }
    const TempDir save;
    const GameRunResult result = RunNewGame(save, &AfterFrame, "", true);
    if (!run.done) {
        std::printf("play never lasted %.0f s (exit status %d)\n%s", run.seconds, result.status, result.err.c_str());
        return 1;
    }
    const double ratio = run.game / run.real;
    std::printf("in play: %.3f s of real time, %.3f s of game time, ratio %.4f\n", run.real, run.game, ratio);
    std::printf("since the program's start: %.3f s of real time, %.3f s of game time\n", run.realSinceStart,
                run.gameSinceStart);
    const bool kept = std::fabs(ratio - 1.0) <= 0.02;
    std::printf("%s\n", kept ? "PASSED" : "FAILED");
    return kept && result.status == 0 ? 0 : 1;
}
