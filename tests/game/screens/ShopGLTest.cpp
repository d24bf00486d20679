// Yelva's shop on the shipped data and the real renderer, entered from a game started as a new
// player starts it: the shopkeeper stands behind the shelf, the first item's name is written
// over it, and the organ turns on the shelf as the organ it is.
#include "game/screens/EsPetShop.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/GameRunSuite.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/TempDir.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of play before the avatar walks in through the shop door, and frames in the shop
// before it is looked at (the welcome closed meanwhile). The test ends the program after.
constexpr int STANDING_FRAME = 120;
constexpr int LOOK_FRAME = 90;
constexpr int MOST_FRAMES = 1500;

struct Seen {
    bool looked = false;
    int width = 0;
    int height = 0;
    std::string itemName;
    // The frame as drawn, and again without the 2-D layer's name of the item.
    std::vector<unsigned char> shot;
    std::vector<unsigned char> withoutName;
};

Seen g_seen;
// The frame with the organ, the shelf's next item, at rest in the middle.
std::vector<unsigned char> g_organ;
int g_frames = 0;
int g_playFrames = 0;
int g_shopFrames = 0;

void Look()
{
    Engine* engine = Engine::Instance();
    auto* shop = dynamic_cast<EsPetShop*>(engine->GetCurrentState().GetPtr());
    if (!shop || !shop->GetCurrentItem()) {
        return;
    }
    g_seen.looked = true;
    g_seen.width = engine->GetViewportWidth();
    g_seen.height = engine->GetViewportHeight();
    g_seen.itemName = shop->GetCurrentItem()->GetDisplayName();
    g_seen.shot = DrawnAgain();
    // The confirmation shows the question and its buttons in place of the name and the shop's
    // own buttons; the shelf and the shopkeeper stay.
    shop->SetBuyMode(true);
    g_seen.withoutName = DrawnAgain();
    shop->SetBuyMode(false);
    shop->ChangeItem(1);
}

// After the look, once the shelf has come to rest on the organ.
bool LookAtTheOrgan()
{
    const auto* shop = dynamic_cast<EsPetShop*>(Engine::Instance()->GetCurrentState().GetPtr());
    if (!shop || shop->GetShown() != 1 || shop->GetMoveTime() > 0.0f) {
        return false;
    }
    g_organ = DrawnAgain();
    return true;
}

void AfterFrame()
{
    ++g_frames;
    const std::string state = CurrentStateName();
    WalkIntoTheZoo(state);
    if (state == "pet-main" && ++g_playFrames == STANDING_FRAME) {
        // As the shop door opens it.
        Engine::Instance()->ChangeState("pet-shop", Engine::CHANGE_FADE_OUT);
    }
    if (state == "pet-shop") {
        ++g_shopFrames;
        TutorialBox::Instance()->PressClose();
        if (g_shopFrames == LOOK_FRAME) {
            Look();
        } else if (g_shopFrames > LOOK_FRAME && LookAtTheOrgan()) {
            RequestQuit();
        }
    }
    if (g_frames >= MOST_FRAMES) {
        RequestQuit();
    }
}

// Pixels of the frame in the box of window pixels [left, right) x [bottom, top) whose colour is
// Yelva's lilac fur: blue over green by a clear margin, and red over green.
int LilacPixels(const Seen& seen, const int left, const int right, const int bottom, const int top)
{
    int n = 0;
    for (int row = bottom; row < top; ++row) {
        for (int x = left; x < right; ++x) {
            const Rgb p = PixelAt(seen.shot, seen.width, x, row);
            n += p.b > p.g + 30 && p.r > p.g + 10 ? 1 : 0;
        }
    }
    return n;
}

// Pixels of the organ's golden pipes (its skin's (228, 196, 90), lit) where the current item
// turns, the middle fifth of the screen between text rows 3 and 9: green close to red, blue well
// under green; neither wood nor Yelva nor her apron.
int PipePixels(const std::vector<unsigned char>& shot, const int width, const int height)
{
    int n = 0;
    for (int row = PixelRow(9.0f, height); row < PixelRow(3.0f, height); ++row) {
        for (int x = 2 * width / 5; x < 3 * width / 5; ++x) {
            const Rgb p = PixelAt(shot, width, x, row);
            n += p.r > 120 && p.g * 100 > p.r * 78 && p.b * 100 < p.g * 60 ? 1 : 0;
        }
    }
    return n;
}

} // namespace

// One run of the program serves both checks.
class ShopPicture : public GameRunSuite<&AfterFrame>
{
};

TEST_F(ShopPicture, YelvaStandsInHerShopAndTheFirstItemsNameIsWrittenOverTheShelf)
{
    const GameRunResult& run = Run();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_TRUE(g_seen.looked) << run.out;
    const int w = g_seen.width;
    const int h = g_seen.height;
    EXPECT_EQ(g_seen.itemName, "Camera");

    // The shopkeeper fills much of the middle of the picture above the shelf.
    const int lilac = LilacPixels(g_seen, w / 4, 3 * w / 4, h / 3, h);
    EXPECT_GT(lilac, w * h / 40) << "lilac pixels: " << lilac;

    // The name's row, centred: it changes when the name is not written there.
    const int nameTop = PixelRow(9.6f, h);
    const int nameBottom = PixelRow(10.6f, h);
    int changed = 0;
    for (int row = nameBottom; row < nameTop; ++row) {
        for (int x = PixelColumn(9.0f, w); x < PixelColumn(15.0f, w); ++x) {
            const Rgb p = PixelAt(g_seen.shot, w, x, row);
            const Rgb q = PixelAt(g_seen.withoutName, w, x, row);
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 20);
}

TEST_F(ShopPicture, TheOrganTurnsOnTheShelfWithItsPipes)
{
    const GameRunResult& run = Run();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_TRUE(g_seen.looked) << run.out;
    ASSERT_FALSE(g_organ.empty()) << "the shelf never came to rest on the organ";
    const int pipes = PipePixels(g_organ, g_seen.width, g_seen.height);
    EXPECT_GT(pipes, g_seen.width * g_seen.height / 2000) << "pipe pixels: " << pipes;
    EXPECT_LT(PipePixels(g_seen.shot, g_seen.width, g_seen.height), pipes / 4) << "the camera shows no pipes";
}
