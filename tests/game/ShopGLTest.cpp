// Yelva's shop on the shipped data and the real renderer, entered from a game started as a new
// player starts it: the shopkeeper stands behind the shelf, and the first item's name is
// written over it.
#include "game/EsPetShop.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/TempDir.h"
#include "zoo/TutorialBox.h"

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

} // namespace

TEST(ShopPicture, YelvaStandsInHerShopAndTheFirstItemsNameIsWrittenOverTheShelf)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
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
