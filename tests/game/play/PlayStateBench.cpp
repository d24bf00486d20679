// The play state's collision pass and whole world update of one frame, over a room of moving
// objects round the avatar.
#include "core/maths/Orientation.h"
#include "game/play/EsPetMain.h"
#include "runtime/Engine.h"
#include "support/Mover.h"
#include "support/PlayBench.h"
#include "support/RoomFiles.h"
#include "support/TempDir.h"
#include "world/levels/Level.h"

#include <benchmark/benchmark.h>

using namespace Tovu;

namespace
{

// A zoo of one room with the avatar and count movers in a square two units apart, each heading
// off at its own angle, and a new game of the play state on it.
RCPtr<EsPetMain> MakePlay(const int count)
{
    static TovuTest::TempDir folder;
    TovuTest::UseBenchFolder(folder);
    folder.Write("empty.comp", TovuTest::EmptyScene());
    folder.Write("room.lite", TovuTest::LightingFile());
    folder.Write("out.room", "1\nroom.lite\nempty.comp\n1\n0\n");
    folder.Write("bench.lvl", "11\n2\nadd_room\n1\nout.room\nadd-pet-player\n1\nplayer\n");
    const RCPtr<Level> level = TovuTest::LoadBenchLevel("bench.lvl");
    if (!level) {
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        RCPtr<TovuTest::Mover> mover = new TovuTest::Mover;
        mover->SetId(5000 + i);
        mover->SetRoomId(0);
        mover->SetOrientation(Orientation(2.0f * (i % 15), 0, 2.0f * (i / 15), 0, 0, 0));
        mover->SetHeading(static_cast<float>(i * 37 % 360));
        mover->SetSpeed(1.0f);
        level->AddGameObject(mover);
    }
    return TovuTest::StartBenchGame();
}

// One step of the play state a timed iteration, over a room of count movers.
void PlayStep(benchmark::State& bench, void (EsPetMain::*step)())
{
    const RCPtr<EsPetMain> play = MakePlay(static_cast<int>(bench.range(0)));
    if (!play) {
        bench.SkipWithError("the zoo did not load");
        return;
    }
    for (auto _ : bench) {
        (play.GetPtr()->*step)();
    }
    Engine::Instance()->ClearGameObjects();
}

} // namespace

// The avatar against its room and the next object in turn.
BENCHMARK_CAPTURE(PlayStep, CheckCollisions, &EsPetMain::CheckCollisions)->Arg(10)->Arg(50)->Arg(200);
// Cameras, controls, every object of the room, the collision pass and the light level. Each frame
// moves the movers on, so every run times the same 300 frames from the same start.
BENCHMARK_CAPTURE(PlayStep, UpdateWorld, &EsPetMain::UpdateWorld)->Arg(10)->Arg(50)->Arg(200)->Iterations(300);
