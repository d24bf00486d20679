// The online zoo list on the shipped data and the real renderer, from the program's start with
// a server named in the player's settings: the main menu's fourth item opens the list, which
// shows the server's first four zoos as a column of buttons, the fifth waiting for the next page.
#include "game/online/EsPetListOnlineZoos.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/OnlineTesting.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/TempDir.h"
#include "runtime/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of the list screen after its zoos have arrived, by which the page has slid in.
constexpr int SETTLE_FRAMES = 45;
constexpr int MOST_FRAMES = 1500;
// The zoo buttons: 10 x 2 cells, from column 7.5, the first from row 3, one every 2 rows.
constexpr float BUTTON_LEFT = 7.5f;
constexpr float BUTTON_TOP = 3.0f;

struct Seen {
    int zoos = 0;
    bool looked = false;
    std::vector<unsigned char> shot;
    int width = 0;
    int height = 0;
};

Seen g_seen;
int g_frames = 0;
int g_menuFrames = 0;
int g_listedFrames = 0;

void AfterFrame()
{
    ++g_frames;
    const std::string state = CurrentStateName();
    if (state == "pet-title") {
        WalkIntoTheZoo(state);
    }
    if (state == "pet-main-menu") {
        // The fourth item (the list comes before Quit), once the items have slid in.
        switch (++g_menuFrames) {
        case 30: MoveMouseTo(12.5f, 11.9f); break;
        case 32: ClickCell(12.5f, 11.9f, true); break;
        case 33: ClickCell(12.5f, 11.9f, false); break;
        default: break;
        }
    }
    if (state == "pet-list-zoos") {
        const EsPetListOnlineZoos* list = GetZooListScreen();
        g_seen.zoos = list ? list->GetNumZoos() : 0;
        if (g_seen.zoos > 0 && ++g_listedFrames == SETTLE_FRAMES) {
            const Engine* engine = Engine::Instance();
            g_seen.width = engine->GetViewportWidth();
            g_seen.height = engine->GetViewportHeight();
            g_seen.shot = DrawnAgain();
            g_seen.looked = true;
            RequestQuit();
        }
    }
    if (g_frames >= MOST_FRAMES) {
        RequestQuit();
    }
}

// Whether the middle of the cell (column, row) shows the button picture's face.
bool FaceAt(const float column, const float row)
{
    const int x = PixelColumn(column, g_seen.width);
    const int y = (PixelRow(row, g_seen.height) + PixelRow(row + 1.0f, g_seen.height)) / 2;
    return IsButtonFace(PixelAt(g_seen.shot, g_seen.width, x, y));
}

} // namespace

TEST(ZooListPicture, TheFirstPageShowsFourZooButtonsInAColumn)
{
    OnlineServerScope online;
    std::vector<std::pair<int, std::string>> zoos;
    for (int i = 0; i < 5; ++i) {
        zoos.emplace_back(100 + i, "zoo " + std::to_string(i));
    }
    online.Server().SetZoos(zoos);
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame, "server " + online.Base() + "\n");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_TRUE(g_seen.looked) << run.out;
    EXPECT_EQ(g_seen.zoos, 5);
    for (int k = 0; k < EsPetListOnlineZoos::PAGE; ++k) {
        const float top = BUTTON_TOP + 2.0f * static_cast<float>(k);
        EXPECT_TRUE(FaceAt(BUTTON_LEFT + 2.0f, top + 0.5f)) << "zoo button " << k;
        EXPECT_TRUE(FaceAt(BUTTON_LEFT + 8.0f, top + 0.5f)) << "zoo button " << k;
    }
    // The fifth zoo waits for the next page: no button where it would come.
    EXPECT_FALSE(FaceAt(BUTTON_LEFT + 2.0f, BUTTON_TOP + 8.5f));
    EXPECT_FALSE(FaceAt(BUTTON_LEFT + 8.0f, BUTTON_TOP + 8.5f));
}
