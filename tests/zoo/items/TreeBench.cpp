// The play state's world update of one frame in a yard of fruit trees (each with its two fruit
// hanging), with the hanging fruit skipping their gather and, for the comparison, gathering;
// and the striped preview of a carried block.
#include "core/maths/Orientation.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "support/GatheringFood.h"
#include "support/PlayBench.h"
#include "support/RoomFiles.h"
#include "support/SceneFixtures.h"
#include "support/ZooFixture.h"
#include "world/levels/LevelServer.h"
#include "zoo/items/BoxMap.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetBlock.h"
#include "zoo/items/PetPlayer.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Tovu;

namespace
{

// A floored yard with the avatar, count trees in rows three apart and a crate, loaded and
// started as a new game of the play state.
RCPtr<EsPetMain> MakeYard(const int trees)
{
    static TovuTest::TempDir folder;
    TovuTest::UseBenchFolder(folder);
    TovuTest::LeafSpec cube;
    cube.vertices = TovuTest::UnitCube();
    folder.Write("cube.leaf", TovuTest::LeafFile(cube, false));
    folder.Write("diag.bmp", TovuTest::SmallBmp(255, 255, 255));
    TovuTest::LeafSpec floor;
    for (const TovuTest::LeafVertex& v : TovuTest::FloorSquare()) {
        floor.vertices.push_back({v.x * 40.0f, v.y, v.z * 40.0f, v.u, v.v});
    }
    folder.Write("floor.leaf", TovuTest::LeafFile(floor, false));
    folder.Write("floor.comp", TovuTest::CompFile({{"floor.leaf", {0, 0, 0, 0, 0, 0}}}));
    for (const char* name : {"wq-tree.comp", "crate.comp", "fruit1.comp", "canopy.comp"}) {
        folder.Write(name, TovuTest::CompFile({{"cube.leaf", {0, 0, 0, 0, 0, 0}}}));
    }
    for (const char* colour : {"red", "yellow", "blue"}) {
        folder.Write(std::string("wq-tree-leaves-") + colour + ".attr", "12\ncolour\n1\n0\n0\n1\ncanopy.comp\n");
    }
    folder.Write("room.lite", TovuTest::LightingFile());
    folder.Write("out.room", "1\nroom.lite\nfloor.comp\n1\n0\n");
    std::string entries;
    for (int i = 0; i < trees; ++i) {
        const std::string x = std::to_string(3 * (i % 10) - 15);
        const std::string z = std::to_string(-3 * (i / 10) - 3);
        entries += TovuTest::GameObjectEntry(300 + i, "pet-tree", 0, x + "\n0\n" + z + "\n0\n0\n0\n0\n");
    }
    entries += TovuTest::GameObjectEntry(200, "pet-block", 0, "2\n0\n4\n0\n0\n0\ncrate.comp\n");
    folder.Write("bench.lvl", "11\n" + std::to_string(trees + 3) + "\nadd_room\n1\nout.room\nadd-pet-player\n1\nplayer\n" +
                                  entries);
    if (!TovuTest::LoadBenchLevel("bench.lvl")) {
        return nullptr;
    }
    const RCPtr<EsPetMain> play = TovuTest::StartBenchGame();
    BuildCollisionMaps();
    return play;
}

// One world update a timed iteration, in a yard of that many trees, the hanging fruit
// gathering the world round them or not.
void UpdateWorld(benchmark::State& bench, const bool fruitGather)
{
    const RCPtr<EsPetMain> play = MakeYard(static_cast<int>(bench.range(0)));
    if (!play) {
        bench.SkipWithError("the yard did not load");
        return;
    }
    if (fruitGather) {
        TovuTest::SwapInGatheringFruit(*LevelServer::Instance()->GetCurrentLevel());
    }
    for (auto _ : bench) {
        play->UpdateWorld();
    }
    Engine::Instance()->ClearGameObjects();
}

void UpdateWorldWithTrees(benchmark::State& bench) { UpdateWorld(bench, false); }
void UpdateWorldWithTreesFruitGathering(benchmark::State& bench) { UpdateWorld(bench, true); }

// The preview of the crate the avatar carries, drawn over the yard's map of tree boxes: the
// placement test and the striped outline.
void CarriedBlockPreview(benchmark::State& bench)
{
    const RCPtr<EsPetMain> play = MakeYard(static_cast<int>(bench.range(0)));
    const RCPtr<PetBlock> crate = Engine::Instance()->GetGameObjectAs<PetBlock>(200);
    PetPlayer* avatar = GetPlayerObject(0);
    if (!play || !crate || !avatar) {
        bench.SkipWithError("the yard did not load");
        return;
    }
    // The yard settles first, as before any pick-up in play: a crate taken while it still
    // lands is put down by its fall.
    for (int i = 0; i < 30; ++i) {
        play->UpdateWorld();
    }
    avatar->SetOrientation(Orientation(2, 0, 3, 0, 0, 0));
    crate->TakeBy(avatar);
    play->UpdateWorld();
    if (crate->GetState() != PetTakeable::STATE_CARRIED) {
        bench.SkipWithError("the crate is not carried");
        return;
    }
    // The recording renderer keeps every call: a frame's worth at a time.
    auto* gl = static_cast<TovuTest::RecordingGL*>(TovuGL::GetImpl().GetPtr());
    for (auto _ : bench) {
        crate->DrawShadow();
        gl->Clear();
    }
    Engine::Instance()->ClearGameObjects();
}

} // namespace

BENCHMARK(UpdateWorldWithTrees)->Arg(5)->Arg(20)->Arg(50);
BENCHMARK(UpdateWorldWithTreesFruitGathering)->Arg(5)->Arg(20)->Arg(50);
BENCHMARK(CarriedBlockPreview)->Arg(5)->Arg(50);
