// One frame's update of a room with free-moving objects: movement, collision gathering against
// the room and the other objects, and the running state's pass over the room; and one frame's
// collision pass over the same room.
#include "core/maths/Orientation.h"
#include "core/files/File.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "support/Mover.h"
#include "support/OwnLevelState.h"
#include "support/RecordingGL.h"
#include "support/TempDir.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"

#include <benchmark/benchmark.h>

using namespace Tovu;

namespace
{

// A room of count movers in a square two units apart, each heading off at its own angle, and
// the running state over it.
RCPtr<TovuTest::OwnLevelState> MakeRoom(int count)
{
    static TovuTest::TempDir folder;
    File::SetRoot(folder.Path().string(), "/");
    TovuTest::RecordingGL::Install();
    RegisterDefaultSettings();
    LevelServer::Instance()->ResetFactory();
    RCPtr<Level> level = new Level;
    level->AddRoom(new Room(0));
    for (int i = 0; i < count; ++i) {
        RCPtr<TovuTest::Mover> mover = new TovuTest::Mover;
        mover->SetId(i + 1);
        mover->SetRoomId(0);
        mover->SetOrientation(Orientation(2.0f * (i % 15), 0, 2.0f * (i / 15), 0, 0, 0));
        mover->SetHeading(static_cast<float>(i * 37 % 360));
        mover->SetSpeed(1.0f);
        level->AddGameObject(mover);
    }
    RCPtr<TovuTest::OwnLevelState> state = new TovuTest::OwnLevelState;
    state->Use(level);
    Engine::Instance()->SetTime(0.0);
    Engine::Instance()->SetTime(1.0 / 30.0);
    return state;
}

void RoomUpdate(benchmark::State& bench)
{
    const RCPtr<TovuTest::OwnLevelState> state = MakeRoom(static_cast<int>(bench.range(0)));
    for (auto _ : bench) {
        state->Update();
    }
    Engine::Instance()->ClearGameObjects();
}

// One frame's collision pass: the next object in turn against the rest of the room.
void RoomCollisionTurn(benchmark::State& bench)
{
    const RCPtr<TovuTest::OwnLevelState> state = MakeRoom(static_cast<int>(bench.range(0)));
    int cursor = 0;
    int met = 0;
    for (auto _ : bench) {
        const RCPtr<GameObject> object = state->TakeCollisionTurn(&cursor);
        if (object) {
            state->CollideWithRoom(object.GetPtr(), [&met](GameObject*) { ++met; });
        }
    }
    benchmark::DoNotOptimize(met);
    Engine::Instance()->ClearGameObjects();
}

} // namespace

BENCHMARK(RoomUpdate)->Arg(10)->Arg(50)->Arg(200);
BENCHMARK(RoomCollisionTurn)->Arg(10)->Arg(50)->Arg(200);
