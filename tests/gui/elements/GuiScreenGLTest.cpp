// The shipped text button and a power gauge drawn by the real renderer at 640 x 480.
#include "support/GLTestWindow.h"
#include "support/ScopedEnv.h"
#include "support/ScopedRenderer.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/ShippedScreen.h"
#include "support/TempDir.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/PowerGuage.h"
#include "render/gl/TovuGL.h"
#include "render/gl/TovuGLOpenGL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

int PixelColumn(float cellX) { return TovuTest::PixelColumn(cellX, WIDTH); }
int PixelRow(float r) { return TovuTest::PixelRow(r, HEIGHT); }

bool IsGrey(const Rgb& p) { return std::abs(p.r - 128) < 4 && std::abs(p.g - 128) < 4 && std::abs(p.b - 128) < 4; }
// The caption is drawn in blue; the button's picture is warm everywhere.
bool IsCaption(const Rgb& p) { return p.b > p.r + 60; }

TEST(GuiScreenGLTest, ShippedButtonAndGauge)
{
    const TempDir saveDir;
    const ScopedEnv saveDirEnv("TOVU_SAVE_DIR", saveDir.Path().c_str());
    GLTestWindow window(WIDTH, HEIGHT);
    ASSERT_TRUE(window.IsOpen());
    const ScopedRenderer installed;
    std::string console;
    ASSERT_TRUE(StartShippedScreen(new TovuGLOpenGL, WIDTH, HEIGHT, &console)) << console;

    RCPtr<GuiTextButton> button = new GuiTextButton;
    ASSERT_TRUE(button->OpenAndLoad("player-name-button.txt"));
    EXPECT_EQ(button->GetCaption().GetText(), "Player");
    // The screens place it; the file leaves it at the corner.
    button->SetPos(6.0f, 8.0f);
    button->SetText("Name");
    button->SetColour(Colour(0.1f, 0.2f, 1.0f, 1.0f));
    float top = 0.0f;
    float left = 0.0f;
    button->GetAbsolutePos(top, left);
    const float right = left + button->GetWidth();
    const float bottom = top + button->GetHeight();

    // A black background with a white fill, across rows 11 to 12.5.
    File gaugeFile(true, File::IMPL_MEM);
    gaugeFile.GetMemImpl()->SetBuffer("// File version\n1\nblack8.bmp\n0\nwh64.bmp\n0\n11\n6\n12.5\n18\n11.2\n6.2\n12.3\n17.8\n");
    ASSERT_TRUE(gaugeFile.OpenRead("gauge.txt"));
    RCPtr<PowerGuage> gauge = new PowerGuage;
    ASSERT_TRUE(gauge->Load(&gaugeFile));
    gauge->SetValue(0.5f);

    TovuGL::InitFrame(0.5f, 0.5f, 0.5f);
    TovuGL::SetColour(1, 1, 1, 1);
    button->DrawAndUpdate();
    gauge->Draw();
    std::vector<unsigned char> shot(static_cast<size_t>(WIDTH) * HEIGHT * 3);
    TovuGL::GetScreenshot(shot.data(), WIDTH, HEIGHT);
    File::SetRoot("", "/");

    // The picture fills the button's rectangle and nothing beside it; near its ends the
    // caption does not reach.
    const int middleRow = PixelRow(top + 1.0f);
    EXPECT_TRUE(IsButtonFace(PixelAt(shot, WIDTH, PixelColumn(left + 1.0f), middleRow)));
    EXPECT_TRUE(IsButtonFace(PixelAt(shot, WIDTH, PixelColumn(right - 1.0f), middleRow)));
    EXPECT_TRUE(IsGrey(PixelAt(shot, WIDTH, PixelColumn(left - 0.3f), middleRow)));
    EXPECT_TRUE(IsGrey(PixelAt(shot, WIDTH, PixelColumn(right + 0.3f), middleRow)));
    EXPECT_TRUE(IsGrey(PixelAt(shot, WIDTH, PixelColumn(left + 4.0f), PixelRow(top - 0.3f))));
    EXPECT_TRUE(IsGrey(PixelAt(shot, WIDTH, PixelColumn(left + 4.0f), PixelRow(bottom + 0.3f))));

    // Caption pixels lie in the middle band of the button, and only there.
    int inside = 0;
    int outside = 0;
    for (int row = PixelRow(bottom); row <= PixelRow(top); ++row) {
        for (int x = PixelColumn(left); x <= PixelColumn(right); ++x) {
            if (IsCaption(PixelAt(shot, WIDTH, x, row))) {
                const bool middle = x > PixelColumn(left + 1.5f) && x < PixelColumn(right - 1.5f);
                ++(middle ? inside : outside);
            }
        }
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);

    // The gauge: filled white left of its middle, its black background right of it.
    const int gaugeRow = PixelRow(11.75f);
    const Rgb fill = PixelAt(shot, WIDTH, PixelColumn(9.0f), gaugeRow);
    const Rgb back = PixelAt(shot, WIDTH, PixelColumn(15.0f), gaugeRow);
    EXPECT_GT(fill.r + fill.g + fill.b, 3 * 240);
    EXPECT_LT(back.r + back.g + back.b, 3 * 16);
    EXPECT_TRUE(IsGrey(PixelAt(shot, WIDTH, PixelColumn(19.0f), gaugeRow)));
}

} // namespace
