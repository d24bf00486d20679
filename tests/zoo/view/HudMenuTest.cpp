// The heads-up row of command buttons on the recording renderer at 0.03333 s a frame: where the
// filled buttons stand and how they slide in, what Clear and a press do, and that the row stays
// out of the way while the hint box shows.
#include "support/CaseName.h"
#include "support/GuiTesting.h"
#include "support/HudTesting.h"
#include "support/ScreenCells.h"

#include "gui/elements/GuiCommandHistory.h"
#include "gui/menus/GuiSendable.h"
#include "gui/elements/GuiTextButton.h"
#include "runtime/Engine.h"
#include "zoo/view/HudMenu.h"
#include "zoo/view/PetCommand.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Tovu;
using TovuTest::CountingCommand;

namespace
{

// Buttons are filled through the menu, frames are run at a fixed step, and the tests then read
// positions, counted quads and how often a command ran. The menu and the hint box are single
// instances shared by all tests, so each test builds and loads them again and starts with the box
// empty. That matters because a box that shows keeps the row from being drawn or clicked.
// Positions are in rows and columns of the screen's cells, not in pixels.
constexpr double kFrame = 0.03333;

class HudMenuTest : public TovuTest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        TovuTest::WriteHudFiles(Folder());
        // Console output is held back and shown only if building or loading fails. The capture
        // ends before the assertions, since a failed one leaves SetUp at once and would leave the
        // capture open.
        testing::internal::CaptureStdout();
        const bool built = menu->Build();
        const bool boxLoaded = TutorialBox::Instance()->Load();
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(built) << output;
        ASSERT_TRUE(boxLoaded) << output;
        TutorialBox::Instance()->Unlock();
        TutorialBox::Instance()->Clear();
    }

    void TearDown() override
    {
        TutorialBox::Instance()->Clear();
        GuiTest::TearDown();
    }

    // Frames of the play state's 2-D pass: the engine's step, the box, the menu drawn.
    void Frames(const int count)
    {
        for (int i = 0; i < count; ++i) {
            // The box is updated before the menu is drawn, so the draw meets the box as it stands
            // in this frame.
            RunFrame(kFrame);
            TutorialBox::Instance()->Update();
            menu->Draw();
        }
    }

    // Row first, then column: {14, 9} is row 14, column 9.
    static std::pair<float, float> TopLeft(const GuiElement* item)
    {
        float top = 0.0f;
        float left = 0.0f;
        item->GetAbsolutePos(top, left);
        return {top, left};
    }

    // The caller holds a reference of its own, so the command's run count can still be read after
    // the menu is cleared. The index is passed on unchecked, which the press test uses to try
    // indices outside the row.
    RCPtr<CountingCommand> Fill(const int index, const std::string& label)
    {
        const RCPtr<CountingCommand> command = new CountingCommand;
        menu->SetButton(index, label, RCPtr<PetCommand>(command.GetPtr()));
        return command;
    }

    HudMenu* menu = HudMenu::Instance();
};

// Buttons filled one after the other, and the left edge each stands at once settled.
struct RowCase
{
    const char* what;
    int filled;
    std::vector<float> lefts;
};

class HudMenuRow : public HudMenuTest, public testing::WithParamInterface<RowCase>
{
};

// Buttons stand 7 columns apart, so with n filled, button i has its left edge at 12.5 - 3.5 * n +
// 7 * i. For three that is 12.5 - 10.5 = 2, then 9 and 16; four begin at -1.5, left of the
// screen's edge.
TEST_P(HudMenuRow, IsCentredOnColumnTwelveAndAHalf)
{
    const RowCase& c = GetParam();
    for (int i = 0; i < c.filled; ++i) {
        Fill(i, "button " + std::to_string(i));
    }
    // About 2 s, well past the 0.2 s slide: the positions below are compared exactly and so must
    // have come to rest.
    Frames(60);
    for (int i = 0; i < 4; ++i) {
        GuiSendable* item = menu->GetItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->IsVisible(), i < c.filled) << i;
        if (i < c.filled) {
            EXPECT_EQ(item->GetPhase(), GuiSendable::SETTLED) << i;
            EXPECT_EQ(TopLeft(item), std::make_pair(14.0f, c.lefts[static_cast<size_t>(i)])) << i;
            EXPECT_EQ(menu->GetButton(i)->GetCaption().GetText(), "button " + std::to_string(i));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fills, HudMenuRow,
                         testing::Values(RowCase{"one", 1, {9.0f}}, RowCase{"two", 2, {5.5f, 12.5f}},
                                         RowCase{"three", 3, {2.0f, 9.0f, 16.0f}},
                                         RowCase{"four", 4, {-1.5f, 5.5f, 12.5f, 19.5f}}),
                         TovuTest::CaseName());

TEST_F(HudMenuTest, AFilledButtonSlidesUpFromRowTwentyInAFifthOfASecond)
{
    const RCPtr<CountingCommand> command = Fill(0, "Take");
    EXPECT_EQ(command->GetHudButton(), 0);
    GuiSendable* item = menu->GetItem(0);
    // No frame has run yet, so this is the starting place.
    EXPECT_EQ(TopLeft(item), std::make_pair(20.0f, 9.0f));
    // Three frames make 0.09999 s, just short of half the slide from 20 to 14, hence the small
    // tolerance; the exact check waits until the button has settled.
    Frames(3);
    EXPECT_NEAR(TopLeft(item).first, 17.0f, 0.01f) << "half way at 0.1 s";
    Frames(3);
    EXPECT_NEAR(TopLeft(item).first, 14.0f, 0.01f) << "at \"hud-button-y\" after 0.2 s";
    Frames(60);
    EXPECT_EQ(TopLeft(item), std::make_pair(14.0f, 9.0f));
}

TEST_F(HudMenuTest, ClearHidesEveryItemAndAnswersTheirCount)
{
    Fill(0, "a");
    Fill(1, "b");
    // The answer counts all four items, not just the two that were filled.
    EXPECT_EQ(menu->Clear(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(menu->GetItem(i)->IsVisible()) << i;
    }
    // Drops the calls recorded so far, so that the count covers the next frame alone.
    gl->Clear();
    Frames(1);
    EXPECT_EQ(gl->Count("DrawQuad"), 0);
}

TEST_F(HudMenuTest, APressRunsTheCommandOnceAndTheHistoryKeepsNothing)
{
    // The history is shared too, so its size is compared with what it was before the press rather
    // than with zero.
    const size_t kept = GuiCommandHistory::Instance()->GetCommands().size();
    const RCPtr<CountingCommand> command = Fill(1, "Drop");
    menu->PressButton(1);
    EXPECT_EQ(command->runs, 1);
    EXPECT_EQ(GuiCommandHistory::Instance()->GetCommands().size(), kept);

    // Hidden, the button does nothing, silently; outside the items, one console line each.
    menu->Clear();
    testing::internal::CaptureStdout();
    menu->PressButton(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(command->runs, 1);
    // One past the last item and one before the first.
    for (const int index : {4, -1}) {
        testing::internal::CaptureStdout();
        menu->PressButton(index);
        const RCPtr<CountingCommand> other = Fill(index, "none");
        const std::string output = testing::internal::GetCapturedStdout();
        // One line comes from the press and one from the fill. The refused command keeps -1 as its
        // button.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
        EXPECT_EQ(other->GetHudButton(), -1);
    }
}

TEST_F(HudMenuTest, AClickOnAButtonRunsItsCommandAndTheMouseTestSeesOnlyVisibleButtons)
{
    const RCPtr<CountingCommand> command = Fill(0, "Take");
    // The button has to be at rest under the pointer: alone in the row it spans columns 9 to 16
    // from row 14 down, and the pointer goes to column 12.5, row 14.7.
    Frames(60);
    MoveMouse(TovuTest::MouseX(12.5f, 640), TovuTest::MouseY(14.7f, 480));
    Frames(1);
    EXPECT_TRUE(menu->IsMouseOverButton());
    menu->OnMouseButton(true);
    menu->OnMouseButton(false);
    EXPECT_EQ(command->runs, 1);
    // The pointer stays where it was, so the answer changes only because the button is hidden.
    menu->Clear();
    EXPECT_FALSE(menu->IsMouseOverButton());
}

TEST_F(HudMenuTest, WhileTheHintBoxShowsTheRowIsNeitherDrawnNorClickedButFillsForLater)
{
    TutorialBox* box = TutorialBox::Instance();
    const RCPtr<CountingCommand> first = Fill(0, "Take");
    Frames(60);
    MoveMouse(TovuTest::MouseX(12.5f, 640), TovuTest::MouseY(14.7f, 480));
    Frames(1);
    box->AddText("abcdefghijkl");
    gl->Clear();
    Frames(1);
    EXPECT_EQ(gl->Count("DrawQuad"), 0);
    // The same spot as in the click test above, where a press and release run the command; here
    // the box stops it.
    menu->OnMouseButton(true);
    menu->OnMouseButton(false);
    EXPECT_EQ(first->runs, 0);

    // The row is emptied and filled again while the box is still up, so the new buttons are set
    // without being seen.
    menu->Clear();
    const RCPtr<CountingCommand> second = Fill(0, "Eat");
    Fill(1, "Info");
    Frames(12);
    // The single text is done with, which closes the box; the checks after it mean nothing while
    // it still shows.
    box->Next();
    ASSERT_FALSE(box->IsVisible());
    gl->Clear();
    Frames(60);
    EXPECT_GT(gl->Count("DrawQuad"), 0);
    // Column 12.5 is the second place in a row of two, so the layout took in both fills made
    // behind the box.
    EXPECT_EQ(TopLeft(menu->GetItem(1)), std::make_pair(14.0f, 12.5f));
    EXPECT_EQ(menu->GetButton(0)->GetCaption().GetText(), "Eat");
}

} // namespace
