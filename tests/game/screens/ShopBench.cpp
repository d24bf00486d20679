// What a picture and a shop visit cost: a picture of the back buffer (read, shrunk by the
// setting's scale, written as PNG and synced) at two window sizes, on the real renderer (run
// under xvfb-run with a screen of at least 1920 x 1080); and the shop's entry on the shipped data
// (its interior, both layouts, the shopkeeper and the stock read afresh, the bell and the hint).
#include "game/screens/EsPetShop.h"
#include "render/gl/TovuGL.h"
#include "render/gl/TovuGLOpenGL.h"
#include "runtime/Engine.h"
#include "support/GLTestWindow.h"
#include "support/RecordingGL.h"
#include "support/ShippedEngine.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/Screenshot.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Tovu;

namespace
{

// A frame of broad colour ramps with a little noise in every pixel, so that the PNG's filters
// and compression have about the work a view of the zoo gives them.
std::vector<unsigned char> ZooLikeFrame(const int width, const int height)
{
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    unsigned noise = 12345;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            unsigned char* p = &rgb[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            p[0] = static_cast<unsigned char>(60 + 120 * x / width + ((noise >> 16) & 7));
            p[1] = static_cast<unsigned char>(90 + 140 * row / height + ((noise >> 19) & 7));
            p[2] = static_cast<unsigned char>(200 - 150 * row / height + ((noise >> 22) & 7));
        }
    }
    return rgb;
}

void Picture(benchmark::State& bench)
{
    const int width = static_cast<int>(bench.range(0));
    const int height = static_cast<int>(bench.range(1));
    if (!TovuTest::StartShippedEngine()) {
        bench.SkipWithError("the engine does not start");
        return;
    }
    TovuTest::GLTestWindow window(width, height);
    if (!window.IsOpen()) {
        bench.SkipWithError("no window of that size");
        return;
    }
    TovuGL::SetImpl(new TovuGLOpenGL);
    TovuGL::Init();
    TovuGL::Viewport(0, 0, width, height);
    Engine::Instance()->SetViewport(width, height);
    const std::vector<unsigned char> frame = ZooLikeFrame(width, height);
    // The lower left corner of the window, under identity matrices.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2f(-1.0f, -1.0f);
    glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
    const RCPtr<PetPlayerInfo> record = new PetPlayerInfo(0, "bench", false, false);
    for (auto _ : bench) {
        if (!TakeScreenshot(record.GetPtr(), false)) {
            bench.SkipWithError("no picture written");
            break;
        }
    }
    const int pictures = record->GetPictureInfo()->GetNumPictures();
    for (int n = 0; n < pictures; ++n) {
        std::filesystem::remove(record->GetPictureFileName(n));
    }
    bench.SetLabel(std::to_string(width) + " x " + std::to_string(height) + ", scale " + std::to_string(GetScreenshotScale()));
    TovuTest::RecordingGL::Install();
}

void ShopEntry(benchmark::State& bench)
{
    if (!TovuTest::StartShippedEngine()) {
        bench.SkipWithError("the engine does not start");
        return;
    }
    const RCPtr<EsPetShop> shop = new EsPetShop;
    for (auto _ : bench) {
        shop->SetActive(true);
        if (shop->GetItems().empty()) {
            bench.SkipWithError("no stock");
            return;
        }
        shop->SetActive(false);
    }
    bench.SetLabel(std::to_string(shop->GetItems().size()) + " items");
}

} // namespace

BENCHMARK(Picture)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(ShopEntry)->Unit(benchmark::kMillisecond);
