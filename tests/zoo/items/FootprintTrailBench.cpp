// The avatar's footprint trail: one frame's update of a walking owner, and one draw of the ring
// as walking leaves it (the prints of the last second shown, the rest hidden), on the recording
// renderer.
#include "core/files/File.h"
#include "core/maths/Orientation.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "support/RecordingGL.h"
#include "support/SceneFixtures.h"
#include "support/TempDir.h"
#include "zoo/items/FootprintTrail.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Tovu;

namespace
{

constexpr double FRAME = 0.03333;

// A trail loaded from a billboard of the shipped form in a folder of its own.
std::unique_ptr<FootprintTrail> LoadedTrail()
{
    static TovuTest::TempDir folder;
    folder.Write("pet-trail.bill", "// File version\n3\nprint.bmp\n0\n0.3\n1\n");
    folder.Write("print.bmp", TovuTest::SmallBmp(60, 40, 20));
    File::SetRoot(folder.Path().string(), "/");
    RegisterDefaultSettings();
    std::unique_ptr<FootprintTrail> trail = std::make_unique<FootprintTrail>();
    trail->Load();
    return trail;
}

void TrailUpdate(benchmark::State& bench)
{
    TovuTest::RecordingGL::Install();
    const std::unique_ptr<FootprintTrail> trail = LoadedTrail();
    Engine* engine = Engine::Instance();
    double now = 0.0;
    Orientation at;
    for (auto _ : bench) {
        now += FRAME;
        engine->SetTime(now);
        at.SetX(at.GetX() + 0.1f);
        trail->Update(at);
    }
}
BENCHMARK(TrailUpdate);

void TrailDraw(benchmark::State& bench)
{
    const RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    const std::unique_ptr<FootprintTrail> trail = LoadedTrail();
    Engine* engine = Engine::Instance();
    double now = 0.0;
    Orientation at;
    for (int i = 0; i < 200; ++i) {
        now += FRAME;
        engine->SetTime(now);
        at.SetX(at.GetX() + 0.1f);
        trail->Update(at);
    }
    for (auto _ : bench) {
        trail->Draw();
        gl->Clear();
    }
}
BENCHMARK(TrailDraw);

} // namespace
