// The attract mode as a player sees it, on the shipped data and the real renderer: left idle, the
// title gives way to the demo, which shows its zoo between black bars at the top and the bottom,
// with the title picture and the start button over it at their rectangles.
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/CellPixels.h"
#include "support/GameRunInput.h"
#include "support/ScreenPixel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The logo, the loading and the title's 3 s, with room to spare.
constexpr int MOST_FRAMES = 1200;
// The demo's frame measured: the play camera's opening look up into the sky is over.
constexpr int DEMO_FRAME = 90;
// The title picture (top 2, left 9.5, bottom 7, right 14.5) round the critter in its middle; the
// start button's face left of its caption.
constexpr Cells PICTURE_MIDDLE = {11.5f, 12.5f, 4.0f, 5.0f};
constexpr Cells START_FACE = {8.6f, 9.2f, 12.6f, 13.4f};

bool IsBlack(const Rgb& p) { return p.r + p.g + p.b < 30; }
// The critter's orange.
bool IsCritter(const Rgb& p) { return p.r > 150 && p.r > p.b + 60; }

struct Seen {
    std::vector<std::string> states;
    // Along a column at the left edge, the top band's and the bottom band's pixels; along the
    // middle row, the share of the pixels that are not black.
    std::vector<Rgb> topBand;
    std::vector<Rgb> bottomBand;
    float zooShare = -1.0f;
    Rgb picture = {};
    Rgb startFace = {};
};

Seen g_seen;
int g_demoFrames = 0;
int g_frames = 0;

void AfterFrame()
{
    const std::string state = CurrentStateName();
    if (g_seen.states.empty() || g_seen.states.back() != state) {
        g_seen.states.push_back(state);
    }
    if (++g_frames > MOST_FRAMES || (state == "pet-demo" && ++g_demoFrames == DEMO_FRAME)) {
        if (state == "pet-demo") {
            const std::vector<unsigned char> shot = DrawnAgain();
            const int width = Engine::Instance()->GetViewportWidth();
            const int height = Engine::Instance()->GetViewportHeight();
            const int band = height / 8;
            const int column = width / 20;
            for (int row = 0; row < height; ++row) {
                const Rgb p = PixelAt(shot, width, column, row);
                if (row < band - 1) {
                    g_seen.bottomBand.push_back(p);
                } else if (row > height - band) {
                    g_seen.topBand.push_back(p);
                }
            }
            int zoo = 0;
            for (int x = 0; x < width; ++x) {
                zoo += IsBlack(PixelAt(shot, width, x, height / 2)) ? 0 : 1;
            }
            g_seen.zooShare = static_cast<float>(zoo) / static_cast<float>(width);
            g_seen.picture = Average(PixelsOf(shot, width, height, PICTURE_MIDDLE));
            g_seen.startFace = Average(PixelsOf(shot, width, height, START_FACE));
        }
        RequestQuit();
    }
}

std::string Text(const Rgb& p) { return std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b); }

TEST(DemoScreen, TheZooShowsBetweenBlackBarsUnderTheTitlePictureAndTheStartButton)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(g_seen.states, (std::vector<std::string>{"logo", "pet-load", "pet-title", "pet-demo"})) << run.out;
    ASSERT_FALSE(g_seen.topBand.empty());
    for (const Rgb& p : g_seen.topBand) {
        ASSERT_TRUE(IsBlack(p)) << "top band " << Text(p);
    }
    ASSERT_FALSE(g_seen.bottomBand.empty());
    for (const Rgb& p : g_seen.bottomBand) {
        ASSERT_TRUE(IsBlack(p)) << "bottom band " << Text(p);
    }
    EXPECT_GT(g_seen.zooShare, 0.5f) << "the zoo between the bands";
    EXPECT_TRUE(IsCritter(g_seen.picture)) << Text(g_seen.picture);
    EXPECT_TRUE(IsButtonFace(g_seen.startFace)) << Text(g_seen.startFace);
}

} // namespace
