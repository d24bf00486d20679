// One update of the play state (UpdateWorld) over the pen zoo: 10, 50 or 200 pets (a tenth of
// them dinosaurs) among 200 blocks three units apart, the west half out of view, with the
// gathers' speed-up and without.
#include "core/base/Random.h"
#include "game/play/EsPetMain.h"
#include "support/PenZoo.h"
#include "world/objects/CollisionCandidates.h"
#include "world/levels/Level.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

using namespace Tovu;

namespace
{

void UpdatePets(benchmark::State& bench, const bool speedUp)
{
    TovuTest::PenZooTest zoo;
    zoo.SetUp();
    CollisionCandidates::SetSpeedUp(speedUp);
    SeedRand(1);
    Random::Shared().Seed(1);
    const RCPtr<EsPetMain> play = zoo.StartPenZoo({static_cast<int>(bench.range(0)), 200, 3.0f});
    if (!play) {
        bench.SkipWithError("the zoo did not load");
    } else {
        // One drawn frame tells the pets which of them are in view.
        zoo.NextFrame(1.0 / 30.0);
        play->UpdateWorld();
        zoo.DrawInView();
        // The dinosaurs' decision lines.
        testing::internal::CaptureStdout();
        for (auto _ : bench) {
            zoo.NextFrame(1.0 / 30.0);
            play->UpdateWorld();
        }
        testing::internal::GetCapturedStdout();
    }
    zoo.TearDown();
    CollisionCandidates::SetSpeedUp(true);
}

} // namespace

// Each frame moves the pets on, so every run times the same 300 frames from the same start.
BENCHMARK_CAPTURE(UpdatePets, SpeedUp, true)->Arg(10)->Arg(50)->Arg(200)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UpdatePets, Plain, false)->Arg(10)->Arg(50)->Arg(200)->Iterations(300)->Unit(benchmark::kMicrosecond);
