// What an online reply costs: parsing replies of 64 KiB, 1 MiB and 4 MiB (on the request's
// thread), and a download's main-thread frame, the check and the build of the zoo (its organ's
// keyboard written in the game's fonts), for the shipped first zoo and for a zoo of 1 MiB.
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "game/online/ZooDownload.h"
#include "net/XmlReader.h"
#include "runtime/Engine.h"
#include "support/ShippedEngine.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace Tovu;

namespace
{

std::string ShippedZoo()
{
    std::ifstream in(std::string(TOVU_BUILD_DATA_DIR) + "/level0.tovu2", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped zoo with commented portal destinations added until the text holds about bytes.
std::string ZooOf(std::size_t bytes)
{
    const std::string shipped = ShippedZoo();
    const std::string marker = "// Number of workers\n";
    const std::size_t at = shipped.find(marker) + marker.size();
    const std::size_t end = shipped.find('\n', at);
    int workers = std::stoi(shipped.substr(at, end - at));
    std::string extra;
    const std::string comment = "// " + std::string(400, 'x') + "\n";
    for (int id = 1000; shipped.size() + extra.size() < bytes; ++id, ++workers) {
        extra += comment + "game_objects\n" + std::to_string(id) + "\nportaldest\n0\n0\n0\n3\n0\n180\n0\nend\n";
    }
    return shipped.substr(0, at) + std::to_string(workers) + shipped.substr(end) + extra;
}

std::string Reply(std::size_t bytes)
{
    std::string data;
    const std::string line = "game_objects &amp; 12.5 portal &lt;x&gt;\n";
    while (data.size() < bytes) {
        data += line;
    }
    return "HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?>\n<reply><status>ok</status><data>" + data +
           "</data></reply>\n";
}

void ParseReply(benchmark::State& bench)
{
    const std::string reply = Reply(static_cast<std::size_t>(bench.range(0)) * 1024);
    for (auto _ : bench) {
        benchmark::DoNotOptimize(ParseXml(reply));
    }
    bench.SetLabel(std::to_string(reply.size()) + " bytes");
}

// The frame in which a download's reply is handled: the check, then the build.
void DownloadFrame(benchmark::State& bench)
{
    if (!TovuTest::StartShippedEngine()) {
        bench.SkipWithError("the engine does not start");
        return;
    }
    const std::string text = bench.range(0) == 0 ? ShippedZoo() : ZooOf(1024 * 1024);
    for (auto _ : bench) {
        if (!CheckDownloadedZoo(text)) {
            bench.SkipWithError("the zoo does not check");
            return;
        }
        File file(true, File::IMPL_MEM);
        file.GetMemImpl()->SetBuffer(text);
        file.OpenRead("downloaded data", false, true);
        LevelServer::Instance()->ClearCache();
        LevelServer::Instance()->ResetFactory();
        int answer;
        do {
            answer = LevelServer::Instance()->LoadStep(&file, "downloaded-data", 0, false);
        } while (answer == LevelFactory::STEP_MORE);
        if (answer != LevelFactory::STEP_DONE) {
            bench.SkipWithError("the zoo does not build");
            return;
        }
    }
    bench.SetLabel((bench.range(0) == 0 ? "level0.tovu2, " : "1 MiB zoo, ") + std::to_string(text.size()) + " bytes");
}

} // namespace

BENCHMARK(ParseReply)->Arg(64)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(DownloadFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
