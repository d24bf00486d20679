// The achievements page as the real renderer draws it on the shipped data at 800 x 600: each
// statistic's value stands centred under its label, in the page's own font at either size.
#include "support/GLTestWindow.h"
#include "support/ScopedEnv.h"
#include "support/ScopedRenderer.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/ShippedScreen.h"
#include "support/TempDir.h"

#include "core/files/File.h"
#include "core/state/GameState.h"
#include "game/online/EsAchievements.h"
#include "render/gl/TovuGL.h"
#include "render/gl/TovuGLOpenGL.h"
#include "runtime/Engine.h"
#include "zoo/record/PetPlayerInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
// On entry the first label fills rows 10 to 11 and its value, at twice the size, rows 11.2 to
// 13.2; the OK button starts below them.
constexpr float LABEL_TOP = 10.1f;
constexpr float LABEL_BOTTOM = 10.9f;
constexpr float VALUE_TOP = 11.4f;
constexpr float VALUE_BOTTOM = 12.9f;

// The middle of the lit columns between two rows of cells, or -1 when none is lit.
float MiddleOfLit(const std::vector<unsigned char>& shot, const float top, const float bottom)
{
    int left = WIDTH;
    int right = -1;
    for (int row = PixelRow(bottom, HEIGHT); row < PixelRow(top, HEIGHT); ++row) {
        for (int x = 0; x < WIDTH; ++x) {
            const Rgb p = PixelAt(shot, WIDTH, x, row);
            if (p.r + p.g + p.b > 3 * 120) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right < 0 ? -1.0f : 0.5f * static_cast<float>(left + right);
}

TEST(AchievementsGLTest, EachValueIsCentredUnderItsLabel)
{
    const TempDir save;
    const ScopedEnv saveDirEnv("TOVU_SAVE_DIR", save.Path().c_str());
    GLTestWindow window(WIDTH, HEIGHT);
    ASSERT_TRUE(window.IsOpen());
    const ScopedRenderer installed;
    std::string console;
    ASSERT_TRUE(StartShippedScreen(RCPtr<TovuGLImpl>(new TovuGLOpenGL), WIDTH, HEIGHT, &console)) << console;
    Engine* engine = Engine::Instance();
    engine->GetGameState()->ClearPlayerInfos();
    const RCPtr<PetPlayerInfo> record = new PetPlayerInfo(0, "ann", false, false);
    engine->GetGameState()->AddPlayerInfo(record.GetPtr());
    const RCPtr<EsAchievements> page = new EsAchievements;
    ASSERT_TRUE(page->Load());

    for (const int hearts : {0, 7, 12345}) {
        SCOPED_TRACE(std::to_string(hearts) + " hearts");
        record->AddHearts(hearts - record->GetHearts());
        page->SetActive(true);
        TovuGL::InitFrame(0.0f, 0.0f, 0.0f);
        page->Draw2d();
        std::vector<unsigned char> shot(size_t(WIDTH) * HEIGHT * 3);
        TovuGL::GetScreenshot(shot.data(), WIDTH, HEIGHT);
        const float label = MiddleOfLit(shot, LABEL_TOP, LABEL_BOTTOM);
        const float value = MiddleOfLit(shot, VALUE_TOP, VALUE_BOTTOM);
        ASSERT_GE(label, 0.0f);
        ASSERT_GE(value, 0.0f);
        EXPECT_NEAR(value, label, 4.0f) << "the label's middle at " << label << ", the value's at " << value;
        // Column 12, where the engine's centred lines stand.
        EXPECT_NEAR(label, static_cast<float>(PixelColumn(12.0f, WIDTH)), 6.0f);
    }

    engine->GetGameState()->ClearPlayerInfos();
    File::SetRoot("", "/");
}

} // namespace
