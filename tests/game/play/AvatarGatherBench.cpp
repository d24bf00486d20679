// The walking avatar's obstacle gather: its own shape, the room round it and the crates of its
// room whose spheres meet its own, in rooms of 10, 50 and 200 crates on a grid round it.
#include "core/maths/Orientation.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "support/RecordingGL.h"
#include "support/SceneFixtures.h"
#include "support/TempDir.h"
#include "support/ZooFixture.h"
#include "world/levels/Level.h"
#include "world/levels/Room.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/PetTakeableMesh.h"

#include <benchmark/benchmark.h>

using namespace Tovu;

namespace
{

class Crate : public PetTakeableMesh
{
public:
    Crate() { SetCollisionSolid(LoadSolidComponent("crate.comp")); }
};

void AvatarGather(benchmark::State& bench)
{
    static TovuTest::TempDir folder;
    File::SetRoot(folder.Path().string(), "/");
    TovuTest::LeafSpec crate;
    crate.vertices = TovuTest::UnitCube();
    folder.Write("crate.leaf", TovuTest::LeafFile(crate, false));
    folder.Write("crate.comp", TovuTest::CompFile({{"crate.leaf", {0, 0, 0, 0, 0, 0}}}));
    TovuTest::RecordingGL::Install();
    RegisterDefaultSettings();
    RegisterSceneComponentTypes();
    const RCPtr<Level> level = new Level;
    level->AddRoom(new Room(0));
    level->SetCurrentRoom(0);
    const int count = static_cast<int>(bench.range(0));
    // A grid 1.5 apart round the avatar, so that a few crates always lie within its reach.
    const int side = 15;
    for (int i = 0; i < count; ++i) {
        const RCPtr<Crate> item = new Crate;
        item->SetId(100 + i);
        item->SetRoomId(0);
        item->SetOrientation(Orientation(1.5f * (i % side - side / 2), 0, 1.5f * (i / side - 3), 0, 0, 0));
        level->AddGameObject(item);
    }
    const RCPtr<PetPlayer> avatar = new PetPlayer;
    avatar->SetId(1);
    avatar->SetRoomId(0);
    avatar->SetOrientation(Orientation(0.75f, 0, 0.75f, 0, 0, 0));
    level->AddGameObject(avatar);
    avatar->SetDestination(Vec3f(20, 0, 20));
    float x = 0.0f;
    for (auto _ : bench) {
        // Each frame from a new place, as a walking avatar gathers.
        x = x > 1.0f ? 0.0f : x + 0.1f;
        avatar->SetOrientation(Orientation(0.75f + x, 0, 0.75f, 0, 0, 0));
        avatar->RecalcCollisionVolume();
        benchmark::DoNotOptimize(avatar->GetCollisionVolume());
    }
    Engine::Instance()->ClearGameObjects();
}

BENCHMARK(AvatarGather)->Arg(10)->Arg(50)->Arg(200);

} // namespace
