// Drawing the shipped MD2 models between two frames on the recording renderer: one pet body
// part, the avatar, and a frame of 50 pets of six parts each (300 draws).
#include "core/files/File.h"
#include "render/models/Md2Model.h"
#include "runtime/DefaultSettings.h"
#include "support/RecordingGL.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Tovu;

namespace
{

const char* const SPECIES[] = {"rabbit", "cat", "squirrel", "dog"};
const char* const PARTS[] = {"arms", "body", "ears", "head", "legs", "tail"};

RCPtr<Md2Model> LoadShipped(const std::string& name)
{
    File::SetRoot(TOVU_BUILD_DATA_DIR, "/");
    RegisterDefaultSettings();
    RCPtr<Md2Model> model = new Md2Model();
    return model->Load(name) ? model : nullptr;
}

// Draws each model once per iteration, between frames 3 and 4 of its stand.
void DrawModels(benchmark::State& bench, const std::vector<std::string>& names)
{
    const RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    std::vector<RCPtr<Md2Model>> models;
    for (const std::string& name : names) {
        models.push_back(LoadShipped(name));
        if (!models.back()) {
            bench.SkipWithError(("cannot load " + name).c_str());
            return;
        }
    }
    for (auto _ : bench) {
        for (const RCPtr<Md2Model>& model : models) {
            model->Draw(3, 4, 0.5f);
        }
        gl->Clear();
    }
    bench.SetItemsProcessed(bench.iterations() * static_cast<std::int64_t>(models.size()));
}

void PetPart(benchmark::State& bench) { DrawModels(bench, {"rabbit-body.md2"}); }

void Avatar(benchmark::State& bench) { DrawModels(bench, {"player.md2"}); }

void FiftyPets(benchmark::State& bench)
{
    std::vector<std::string> names;
    for (int pet = 0; pet < 50; ++pet) {
        for (const char* part : PARTS) {
            names.push_back(std::string(SPECIES[pet % 4]) + "-" + part + ".md2");
        }
    }
    DrawModels(bench, names);
}

} // namespace

BENCHMARK(PetPart)->Unit(benchmark::kMicrosecond);
BENCHMARK(Avatar)->Unit(benchmark::kMicrosecond);
BENCHMARK(FiftyPets)->Unit(benchmark::kMicrosecond);
