// One frame of the first room with a crowd of characters on the recording renderer: the running
// state's update (control, animation, movement against the room and the other characters) and
// its shadow pass. The crowd stands as densely at every count, its square growing with it (see
// CharacterCrowd), so that a frame's time per character ("per_character") stays level under an
// update linear in what each character meets; "walls" and "floors", what one gathers, show how
// much more a character of a larger crowd meets (fewer of them stand at its edge). Walking: the
// crowd walks in circles on the floor. Dropping: the first second after the crowd is put at
// height 13, as the "characters" entry places characters: the fall,
// the bounce and the landing, while the collision spheres are widest. Walking by the panes:
// walking with the yard's glass panes in the room's sort scene, whose one sphere encloses them
// all, so that every character meeting it merges all of the panes' collision each frame.
// Standing by the panes: one character's collision gathering where it stands still beside the
// panes (its room surroundings are kept), with and without the sort scene: the merge alone.
#include "core/maths/Frustum.h"
#include "core/maths/Matrix.h"
#include "core/maths/Orientation.h"
#include "render/models/CharacterManager.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "support/CharacterCrowd.h"
#include "support/OwnLevelState.h"
#include "support/RecordingGL.h"
#include "world/levels/Level.h"
#include "world/objects/FreeMovingGameObject.h"
#include "world/levels/LevelServer.h"
#include "world/play/SortScene.h"

#include <benchmark/benchmark.h>

using namespace Tovu;

namespace
{

constexpr double STEP = 1.0 / 30.0;
constexpr int DROP_FRAMES = 30;
// The walking crowd drifts from its grid as it runs, so every walking run times the same frames
// after the same start: with and without the panes, the figures compare like with like.
constexpr int WALK_FRAMES = 300;

// The crowd's level in a running state, every character in view, the time at 0.
struct Scene {
    RCPtr<TovuTest::RecordingGL> gl;
    RCPtr<Level> level;
    RCPtr<TovuTest::OwnLevelState> state;
    double now = 0.0;

    Scene(const int count, const bool panes)
    {
        gl = TovuTest::RecordingGL::Install();
        if (!TovuTest::LoadCrowdData(TOVU_BUILD_DATA_DIR)) {
            return;
        }
        LevelServer::Instance()->ResetFactory();
        level = TovuTest::MakeCrowdLevel(count);
        if (!level) {
            return;
        }
        if (panes) {
            const RCPtr<SolidComponent> glass = LoadSolidComponent("glass-panes.comp");
            SortScene* sorted = SortScene::GetOrCreate(level.GetPtr(), level->GetCurrentRoomId());
            if (!glass || !sorted) {
                level = nullptr;
                return;
            }
            sorted->AddSolid(glass);
        }
        state = new TovuTest::OwnLevelState;
        state->Use(level);
        // A box 40 units each way round the origin: the whole room is in view.
        Matrix box;
        box.SetIdentity();
        box[0] = box[5] = box[10] = 1.0f / 40.0f;
        Matrix identity;
        identity.SetIdentity();
        Frustum::Instance()->SetPlanes(box, identity);
        Engine::Instance()->SetTime(now);
    }

    ~Scene()
    {
        state = nullptr;
        level = nullptr;
        Engine::Instance()->ClearGameObjects();
        CharacterManager::Instance()->Clear();
    }

    // What the last frame gathered: the characters whose collision sphere is widened by their
    // vertical speed, and the mean wall and floor triangles of a character's moving volume.
    void Report(benchmark::State& bench) const
    {
        int widened = 0;
        double walls = 0;
        double floors = 0;
        double count = 0;
        for (const RCPtr<GameObject>& object : level->GetGameObjects()) {
            auto* character = dynamic_cast<FreeMovingGameObject*>(object.GetPtr());
            if (!character) {
                continue;
            }
            ++count;
            widened += character->GetVerticalSpeed() > 1.0f ? 1 : 0;
            walls += static_cast<double>(character->GetCollisionVolume()->GetWalls().size());
            floors += static_cast<double>(character->GetCollisionVolume()->GetHeightPolys().size());
        }
        bench.counters["widened"] = widened;
        bench.counters["walls"] = walls / count;
        bench.counters["floors"] = floors / count;
    }

    void Frame()
    {
        now += STEP;
        Engine::Instance()->SetTime(now);
        state->Update();
        state->DrawShadows();
        gl->Clear();
    }
};

void Walk(benchmark::State& bench, const bool panes)
{
    Scene scene(static_cast<int>(bench.range(0)), panes);
    if (!scene.state) {
        bench.SkipWithError("the crowd's data does not load");
        return;
    }
    // A second to settle: the first frames gather each character's surroundings.
    for (int frame = 0; frame < 30; ++frame) {
        scene.Frame();
    }
    for (auto _ : bench) {
        scene.Frame();
    }
    scene.Report(bench);
    bench.counters["per_character"] = benchmark::Counter(static_cast<double>(bench.range(0)),
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}

void Walking(benchmark::State& bench) { Walk(bench, false); }

void WalkingByThePanes(benchmark::State& bench) { Walk(bench, true); }

void StandingByThePanes(benchmark::State& bench)
{
    Scene scene(1, bench.range(0) != 0);
    if (!scene.state) {
        bench.SkipWithError("the crowd's data does not load");
        return;
    }
    auto* character = dynamic_cast<FreeMovingGameObject*>(scene.level->GetGameObjects().front().GetPtr());
    // Just in front of the panes, inside the sort scene's sphere.
    character->SetOrientation(Orientation(5.25f, 0.0f, -5.5f, 0, 0, 0));
    character->SetSpeed(0.0f);
    character->ResetShadowAndCollision();
    for (auto _ : bench) {
        character->RecalcCollisionVolume();
        benchmark::DoNotOptimize(character->GetCollisionVolume()->GetWalls().data());
    }
    scene.Report(bench);
}

void Dropping(benchmark::State& bench)
{
    Scene scene(static_cast<int>(bench.range(0)), false);
    if (!scene.state) {
        bench.SkipWithError("the crowd's data does not load");
        return;
    }
    for (auto _ : bench) {
        bench.PauseTiming();
        TovuTest::SpreadCrowd(*scene.level, 13.0f);
        bench.ResumeTiming();
        for (int frame = 0; frame < DROP_FRAMES; ++frame) {
            scene.Frame();
        }
    }
    scene.Report(bench);
    bench.counters["per_frame"] =
        benchmark::Counter(DROP_FRAMES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(Walking)->Arg(10)->Arg(25)->Arg(100)->Iterations(WALK_FRAMES)->Unit(benchmark::kMicrosecond);
BENCHMARK(WalkingByThePanes)->Arg(10)->Arg(25)->Arg(100)->Iterations(WALK_FRAMES)->Unit(benchmark::kMicrosecond);
BENCHMARK(StandingByThePanes)->ArgName("panes")->Arg(0)->Arg(1);
BENCHMARK(Dropping)->Arg(10)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);
