// The hint box on the recording renderer at 0.03333 s a frame, with the GUI fixture's font (every
// character 0.13 wide, so a box line holds 29): pages and lines, typing, the close action, pages
// that turn by themselves, the queue, the lock, the show-once hints, and what it draws.
#include "support/CaseName.h"
#include "support/GuiTesting.h"
#include "support/HudTesting.h"
#include "support/ScreenCells.h"

#include "core/state/GameState.h"
#include "render/text/Font.h"
#include "runtime/Engine.h"
#include "zoo/pets/PetLife.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/Hints.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace Tovu;
using TovuTest::PrintCells;
using TovuTest::RecordingGL;

namespace
{

constexpr double kFrame = 0.03333;

class TutorialBoxTest : public TovuTest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        TovuTest::WriteHudFiles(Folder());
        box = TutorialBox::Instance();
        box->Unlock();
        box->Clear();
        testing::internal::CaptureStdout();
        const bool loaded = box->Load();
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded) << output;
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
    }

    void TearDown() override
    {
        box->Unlock();
        box->Clear();
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        GuiTest::TearDown();
    }

    // Frames of the play state: the engine's step, then the box's.
    void Frames(const int count)
    {
        for (int i = 0; i < count; ++i) {
            RunFrame(kFrame);
            box->Update();
        }
    }

    // A release on the box, away from its close button.
    void Release()
    {
        SetMousePosition(TovuTest::MouseX(8.0f, 640), TovuTest::MouseY(12.0f, 480));
        box->OnMouseButton(false);
    }

    int PlayedWavs() const
    {
        int count = 0;
        for (const std::string& call : sound->calls) {
            count += call.rfind("PlayWav ", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    TutorialBox* box = nullptr;
};

// How a text is laid out in pages of wrapped lines, and whether its first page turns by itself.
struct MarkupCase
{
    const char* what;
    const char* text;
    std::vector<TutorialBox::Page> pages;
    bool autoAdvance;
};

class TutorialBoxMarkup : public TutorialBoxTest, public testing::WithParamInterface<MarkupCase>
{
};

TEST_P(TutorialBoxMarkup, SplitsPagesAndLinesAndWraps)
{
    const MarkupCase& c = GetParam();
    box->AddText(c.text);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->GetPages(), c.pages);
    EXPECT_EQ(box->IsAutoAdvance(), c.autoAdvance);
    EXPECT_EQ(box->GetPageIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TutorialBoxMarkup,
    testing::Values(MarkupCase{"dollar", "a$b", {{"a", "b"}}, false},
                    MarkupCase{"at", "a@b", {{"a"}, {"b"}}, false},
                    MarkupCase{"star", "first page*@second", {{"first page"}, {"second"}}, true},
                    MarkupCase{"star inside", "a*b", {{"a*b"}}, false},
                    MarkupCase{"empty", "", {{}}, false},
                    MarkupCase{"empty page", "a@", {{"a"}, {}}, false},
                    MarkupCase{"only a star", "*", {{""}}, true},
                    MarkupCase{"wrapped",
                               "the quick brown fox jumps over the lazy dog",
                               {{"the quick brown fox jumps", "over the lazy dog"}},
                               false}),
    TovuTest::CaseName());

TEST_F(TutorialBoxTest, TypesACharacterAFrameAndTheCloseActionShowsTurnsAndCloses)
{
    box->AddText("abcdefghijklmnopqrstuvwxyz@second page");
    Frames(5);
    EXPECT_EQ(box->GetCharsShown(), 5);
    Release();
    EXPECT_EQ(box->GetCharsShown(), 5) << "a release in the first 10 characters";
    EXPECT_EQ(box->GetPageIndex(), 0);
    Frames(7);
    EXPECT_EQ(box->GetCharsShown(), 12);
    Release();
    EXPECT_EQ(box->GetCharsShown(), 26) << "the whole page";
    EXPECT_EQ(box->GetPageIndex(), 0);
    Release();
    EXPECT_EQ(box->GetPageIndex(), 1);
    EXPECT_EQ(box->GetCharsShown(), 0);
    EXPECT_EQ(box->GetRevealTime(), 0.0f);
    Frames(30);
    EXPECT_EQ(box->GetCharsShown(), 30) << "30 characters a second at 30 frames a second";
    Release();
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(box->GetPages().empty());
}

// A page that turns by itself gives its reader 5 s from when it is fully shown: typed out, a
// character a frame, or shown whole by a click.
struct TurnCase {
    const char* what;
    const char* text;
    // Frames before the click that shows the whole page (0: no click).
    int clickFrame;
    // The frame at which the page is fully shown.
    int shownFrame;
};

class TutorialBoxTurns : public TutorialBoxTest, public testing::WithParamInterface<TurnCase>
{
};

TEST_P(TutorialBoxTurns, APageEndingInAStarTurnsFiveSecondsAfterItIsFullyShownAndTheLastOneCloses)
{
    const TurnCase& c = GetParam();
    box->AddText(std::string(c.text) + "*@last page*");
    if (c.clickFrame > 0) {
        Frames(c.clickFrame);
        Release();
        Frames(c.shownFrame - c.clickFrame);
    } else {
        Frames(c.shownFrame);
    }
    ASSERT_EQ(box->GetCharsShown(), static_cast<int>(std::string(c.text).size()));
    // 5.0 s are 150 frames and a little.
    Frames(150);
    EXPECT_EQ(box->GetPageIndex(), 0) << box->GetRevealTime();
    Frames(1);
    EXPECT_EQ(box->GetPageIndex(), 1) << "5.0 s after the page was fully shown";
    EXPECT_EQ(box->GetPages()[1], TutorialBox::Page{"last page"});
    Frames(9 + 150);
    EXPECT_TRUE(box->IsVisible());
    Frames(1);
    EXPECT_FALSE(box->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Pages, TutorialBoxTurns,
                         testing::Values(TurnCase{"short", "first page", 0, 10},
                                         TurnCase{"typed out", "abcdefghijklmnopqrstuvwxyz", 0, 26},
                                         TurnCase{"shown by a click", "abcdefghijklmnopqrstuvwxyz", 12, 12}),
                         TovuTest::CaseName());

// A click that comes within half a second of the box turning by itself was aimed at what it
// showed before: it does nothing to the new page (or the next text), which the player has not
// read; a click after that acts on it. The first page is fully shown at frame 12 and turns 151
// frames later.
struct BlindClickCase {
    const char* what;
    // What follows the first page: its next page, or a text of its own queued behind it.
    bool queuedText;
    // Frames after the turn before the click.
    int framesAfterTurn;
    // On the close button, else on the box away from it; two clicks, else one.
    bool onCloseButton;
    bool doubleClick;
    // What the new page shows after the click: its page, and how many characters.
    int pageIndex;
    int charsShown;
};

class TutorialBoxBlindClicks : public TutorialBoxTest, public testing::WithParamInterface<BlindClickCase>
{
};

TEST_P(TutorialBoxBlindClicks, AClickJustAfterThePageTurnedByItselfLeavesTheNewPageUnread)
{
    const BlindClickCase& c = GetParam();
    const std::string next = "abcdefghijklmnopqrstuvwxyz@last";
    if (c.queuedText) {
        box->AddText("abcdefghijkl*");
        box->AddText(next);
    } else {
        box->AddText("abcdefghijkl*@" + next);
    }
    Frames(12 + 151);
    ASSERT_EQ(box->GetPageIndex(), c.queuedText ? 0 : 1);
    ASSERT_EQ(box->GetCharsShown(), 0);
    Frames(c.framesAfterTurn);
    const int clicks = c.doubleClick ? 2 : 1;
    for (int i = 0; i < clicks; ++i) {
        if (c.onCloseButton) {
            MoveMouse(TovuTest::MouseX(19.0f, 640), TovuTest::MouseY(14.3f, 480));
            box->Draw();
            ASSERT_TRUE(box->GetCloseButton()->IsMouseOver());
        } else {
            SetMousePosition(TovuTest::MouseX(8.0f, 640), TovuTest::MouseY(12.0f, 480));
        }
        EXPECT_TRUE(box->OnMouseButton(true)) << c.what;
        EXPECT_TRUE(box->OnMouseButton(false)) << c.what;
    }
    EXPECT_TRUE(box->IsVisible()) << c.what;
    EXPECT_EQ(box->GetPageIndex() - (c.queuedText ? 0 : 1), c.pageIndex) << c.what;
    EXPECT_EQ(box->GetCharsShown(), c.charsShown) << c.what;
}

// 0.5 s are 15 frames.
INSTANTIATE_TEST_SUITE_P(
    Clicks, TutorialBoxBlindClicks,
    testing::Values(BlindClickCase{"on the box at once", false, 12, false, false, 0, 12},
                    BlindClickCase{"twice on the box at once", false, 12, false, true, 0, 12},
                    BlindClickCase{"on the close button at once", false, 14, true, false, 0, 14},
                    BlindClickCase{"twice on the close button at once", false, 14, true, true, 0, 14},
                    BlindClickCase{"on the next text at once", true, 12, false, true, 0, 12},
                    BlindClickCase{"on the box after a moment", false, 20, false, false, 0, 26},
                    BlindClickCase{"twice on the box after a moment", false, 20, false, true, 1, 0},
                    BlindClickCase{"on the close button after a moment", false, 20, true, false, 0, 26},
                    BlindClickCase{"on the next text after a moment", true, 20, false, true, 1, 0}),
    TovuTest::CaseName());

TEST_F(TutorialBoxTest, ATextAddedMeanwhileStartsAtItsFirstPageAfterTheLastPageCloses)
{
    box->AddText("abcdefghijkl");
    Frames(11);
    box->AddText("next one here@and its page two");
    EXPECT_EQ(box->GetQueueLength(), 1u);
    EXPECT_EQ(box->GetPages(), (std::vector<TutorialBox::Page>{{"abcdefghijkl"}}));
    Frames(2);
    Release();
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->GetQueueLength(), 0u);
    EXPECT_EQ(box->GetPageIndex(), 0);
    EXPECT_EQ(box->GetRevealTime(), 0.0f);
    EXPECT_EQ(box->GetCharsShown(), 0);
    EXPECT_EQ(box->GetPages(), (std::vector<TutorialBox::Page>{{"next one here"}, {"and its page two"}}));
}

TEST_F(TutorialBoxTest, LockedNothingIsAddedOrClearedYetAShowOnceHintSetsItsFlag)
{
    const RCPtr<PetPlayerInfo> record = new PetPlayerInfo(0, "ann");
    Engine::Instance()->GetGameState()->AddPlayerInfo(record.GetPtr());
    box->AddText("shown before the lock");
    box->Lock();
    box->AddText("dropped");
    box->Clear();
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->GetPages(), (std::vector<TutorialBox::Page>{{"shown before the lock"}}));
    EXPECT_EQ(box->GetQueueLength(), 0u);
    EXPECT_TRUE(ShowTutorialOnce("hint", 4, 0));
    EXPECT_TRUE(record->GetTutorialFlag(4));
    EXPECT_EQ(box->GetQueueLength(), 0u);
    box->Unlock();
    box->Clear();
    EXPECT_FALSE(box->IsVisible());
}

TEST_F(TutorialBoxTest, AShowOnceHintShowsOncePerPlayerAndNeverWithoutARecord)
{
    EXPECT_FALSE(ShowTutorialOnce("nobody's", 5, 0));
    EXPECT_FALSE(box->IsVisible());
    const RCPtr<PetPlayerInfo> first = new PetPlayerInfo(0, "ann");
    const RCPtr<PetPlayerInfo> second = new PetPlayerInfo(1, "bea");
    Engine::Instance()->GetGameState()->AddPlayerInfo(first.GetPtr());
    Engine::Instance()->GetGameState()->AddPlayerInfo(second.GetPtr());
    EXPECT_TRUE(ShowTutorialOnce("hint five", 5, 0));
    EXPECT_EQ(box->GetPages(), (std::vector<TutorialBox::Page>{{"hint five"}}));
    EXPECT_FALSE(ShowTutorialOnce("hint five", 5, 0));
    EXPECT_EQ(box->GetQueueLength(), 0u);
    EXPECT_TRUE(ShowTutorialOnce("hint five", 5, 1));
    EXPECT_EQ(box->GetQueueLength(), 1u);
    EXPECT_FALSE(ShowTutorialOnce("out of range", 100, 7));
}

TEST_F(TutorialBoxTest, ABoxLeftWithoutPagesHidesAndEmptyPagesTurn)
{
    box->AddText("abcdefghijkl@");
    Frames(12);
    Release();
    Release();
    EXPECT_EQ(box->GetPageIndex(), 1);
    EXPECT_TRUE(box->GetPages()[1].empty());
    Frames(10);
    box->Draw();
    Release();
    EXPECT_FALSE(box->IsVisible());

    // The queued text is taken while the box is locked, which drops it: nothing is left to show.
    box->AddText("abcdefghijkl");
    box->AddText("queued");
    box->Lock();
    Frames(12);
    Release();
    Release();
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(box->GetPages().empty());
    gl->Clear();
    box->Draw();
    EXPECT_EQ(gl->Count("DrawQuad"), 0);
}

TEST_F(TutorialBoxTest, PressCloseActsOnlyWhileTheBoxShows)
{
    EXPECT_FALSE(box->PressClose());
    box->AddText("abcdefghijkl");
    Frames(11);
    EXPECT_TRUE(box->PressClose());
    EXPECT_EQ(box->GetCharsShown(), 12);
    EXPECT_EQ(PlayedWavs(), 1) << "the close button's click";
    EXPECT_TRUE(box->PressClose());
    EXPECT_FALSE(box->IsVisible());
}

TEST_F(TutorialBoxTest, AClickOnTheCloseButtonActsOnce)
{
    box->AddText("abcdefghijklmnop@second@third");
    Frames(12);
    // The middle of the close button (17.6 to 20.6, rows 13.9 to 14.8).
    MoveMouse(TovuTest::MouseX(19.0f, 640), TovuTest::MouseY(14.3f, 480));
    box->Draw();
    ASSERT_TRUE(box->GetCloseButton()->IsMouseOver());
    box->OnMouseButton(true);
    box->OnMouseButton(false);
    EXPECT_EQ(box->GetCharsShown(), 16);
    EXPECT_EQ(box->GetPageIndex(), 0);
}

// The close button of the hint box's file (columns 17.6 to 20.6, rows 13.9 to 14.8); the box's
// text begins at column 5, and a character of the fixture's font is 0.13 units, 0.52 columns.
constexpr float kCloseLeft = 17.6f;
constexpr float kCloseTop = 13.9f;
constexpr float kCloseBottom = 14.8f;
constexpr float kCharColumns = 0.52f;

// Each line of each page of a text, drawn fully shown, as a reader sees it: no line runs under
// the close button, and a page that another follows ends in a sign of more after its last line.
struct LayoutCase {
    const char* what;
    const char* text;
    int pages;
};

class TutorialBoxLayout : public TutorialBoxTest, public testing::WithParamInterface<LayoutCase>
{
};

TEST_P(TutorialBoxLayout, NoLineRunsUnderTheCloseButtonAndAPageWithMoreSaysSo)
{
    const LayoutCase& c = GetParam();
    box->AddText(c.text);
    ASSERT_EQ(static_cast<int>(box->GetPages().size()), c.pages);
    for (int page = 0; page < c.pages; ++page) {
        if (page > 0) {
            Release();
        }
        Frames(200);
        ASSERT_EQ(box->GetPageIndex(), page);
        gl->Clear();
        box->Draw();
        const TutorialBox::Page& lines = box->GetPages()[static_cast<size_t>(page)];
        const bool more = page + 1 < c.pages;
        // The prints at column 5 are the lines; a print after the last is the sign of more; the
        // close button's caption is printed inside the button.
        std::vector<std::pair<float, float>> lineCells;
        std::vector<std::pair<float, float>> others;
        for (const auto& cell : PrintCells(*gl)) {
            if (std::abs(cell.first - 5.0f) < 1e-3f) {
                lineCells.push_back(cell);
            } else if (cell.first < kCloseLeft) {
                others.push_back(cell);
            }
        }
        size_t printed = 0;
        float lastRight = 0.0f;
        float lastRow = 0.0f;
        for (const std::string& line : lines) {
            if (line.empty()) {
                continue;
            }
            ASSERT_LT(printed, lineCells.size()) << c.what;
            lastRow = lineCells[printed].second;
            lastRight = 5.0f + kCharColumns * static_cast<float>(line.size());
            ++printed;
        }
        float signRight = lastRight;
        if (more) {
            ASSERT_EQ(others.size(), 1u) << c.what << ": the sign of more on page " << page;
            EXPECT_NEAR(others[0].first, lastRight, 1e-3f) << c.what;
            EXPECT_NEAR(others[0].second, lastRow, 1e-3f) << c.what;
            signRight = lastRight + 3.0f * kCharColumns;
        } else {
            EXPECT_TRUE(others.empty()) << c.what << ": no sign on the last page";
        }
        printed = 0;
        for (const std::string& line : lines) {
            if (line.empty()) {
                continue;
            }
            const float row = lineCells[printed++].second;
            const float right = row == lastRow ? signRight : 5.0f + kCharColumns * static_cast<float>(line.size());
            // A line's band is a row high.
            if (row < kCloseBottom && kCloseTop < row + 1.0f) {
                EXPECT_LE(right, kCloseLeft) << c.what << ": \"" << line << "\" runs under the close button";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TutorialBoxLayout,
    testing::Values(
        LayoutCase{"one line", "a short hint", 1},
        LayoutCase{"three lines, the last beside the close button",
                   "the quick brown fox jumps over the lazy dog and runs off into the wood", 1},
        LayoutCase{"four lines, more than a page holds",
                   "the quick brown fox jumps over the lazy dog and runs off into the deep dark wood where "
                   "the owls are",
                   2},
        LayoutCase{"two pages", "first page@second page", 2},
        LayoutCase{"three lines, the last word fitting only where no sign of more is needed",
                   "When you stand near an item you can pick up, you will see an orange arrow on it!", 1},
        LayoutCase{"a hint longer than a page",
                   "Well done! Your pets live here with you. The dinosaur eats pets, so it lives fenced in, in "
                   "its pen in the hall. Walk up to one of your pets and pick it up.",
                   3}),
    TovuTest::CaseName());

// The corners of a recorded picture quad, in screen cells: top, left, bottom, right.
std::vector<float> QuadCells(const RecordingGL::Call& quad)
{
    const float left = (quad.args[0] + 3.1f) / 0.25f;
    const float bottom = 1.0f + (1.8f - quad.args[1]) / 0.25f;
    const float right = (quad.args[16] + 3.1f) / 0.25f;
    const float top = 1.0f + (1.8f - quad.args[17]) / 0.25f;
    return {top, left, bottom, right};
}

// The box's quad: the first drawn under its colour, alpha 0.8.
std::vector<float> BoxCells(const RecordingGL& gl)
{
    bool underBoxColour = false;
    for (const RecordingGL::Call& call : gl.Calls()) {
        if (call.name == "SetColour") {
            underBoxColour = call.args.size() == 4 && std::abs(call.args[3] - 0.8f) < 1e-5f;
        } else if (call.name == "DrawQuad" && underBoxColour) {
            return QuadCells(call);
        }
    }
    return {};
}

void ExpectNear(const std::vector<float>& found, const std::vector<float>& wanted, const char* what)
{
    ASSERT_EQ(found.size(), wanted.size()) << what;
    for (size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_NEAR(found[i], wanted[i], 1e-3f) << what << " value " << i;
    }
}

TEST_F(TutorialBoxTest, TheBoxGrowsFromItsCentreThenShowsItsLinesCentredAndDoesNotShrinkAfterClear)
{
    face->SetSize(0.5f);
    box->AddText("one$two");
    Frames(1);
    gl->Clear();
    box->Draw();
    // A third of the way through the growth: 17 x 4 cells around (12.5, 13).
    const float third = static_cast<float>(kFrame) / 0.1f;
    ExpectNear(BoxCells(*gl), {13.0f - 2.0f * third, 12.5f - 8.5f * third, 13.0f + 2.0f * third, 12.5f + 8.5f * third},
               "growing box");
    EXPECT_TRUE(PrintCells(*gl).empty()) << "no text while the box grows";

    Frames(10);
    gl->Clear();
    box->Draw();
    ExpectNear(BoxCells(*gl), {11.0f, 4.0f, 15.0f, 21.0f}, "whole box");
    // Two lines 0.75 apart around the middle of the box below its gloss (its picture's top 28%)
    // and above its rim (the bottom 7%), rows 12.12 to 14.72, moved by "tut-y-adjust" (-0.2);
    // the close button's caption follows them.
    const float middle = (11.0f + 4.0f * 0.28f + 15.0f - 4.0f * 0.07f) * 0.5f;
    const std::vector<std::pair<float, float>> prints = PrintCells(*gl);
    ASSERT_GE(prints.size(), 2u);
    EXPECT_NEAR(prints[0].first, 5.0f, 1e-3f);
    EXPECT_NEAR(prints[0].second, middle - 0.2f - 0.75f, 1e-3f);
    EXPECT_NEAR(prints[1].first, 5.0f, 1e-3f);
    EXPECT_NEAR(prints[1].second, middle - 0.2f, 1e-3f);
    EXPECT_EQ(face->GetSize(), 0.5f) << "the font's size comes back";

    box->Clear();
    Frames(1);
    gl->Clear();
    box->Draw();
    EXPECT_EQ(gl->Count("DrawQuad"), 0) << "no shrinking box after Clear";
}

// The shipped string table's text of that number, as the build writes it.
std::string ShippedText(const int number)
{
    std::ifstream in(std::string(TOVU_BUILD_DATA_DIR) + "/english.txt");
    const std::string prefix = std::to_string(number) + "=";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0) {
            return line.substr(prefix.size());
        }
    }
    ADD_FAILURE() << "no text " << number << " in the shipped strings";
    return std::string();
}

int Words(const TutorialBox::Page& page)
{
    int words = 0;
    for (const std::string& line : page) {
        std::istringstream in(line);
        for (std::string word; in >> word;) {
            ++words;
        }
    }
    return words;
}

// A slow young reader, as the game paces its hints: a word a second.
constexpr int kFramesPerWord = 30;

// The longest shipped hint of each kind that turns by itself: each of its pages that turns by
// itself stays fully shown for as long as a slow young reader takes to read it, then turns.
struct ReadingCase {
    const char* what;
    std::function<std::string()> text;
};

class TutorialBoxReading : public TutorialBoxTest, public testing::WithParamInterface<ReadingCase>
{
};

TEST_P(TutorialBoxReading, APageThatTurnsByItselfStaysUntilASlowYoungReaderHasReadIt)
{
    const ReadingCase& c = GetParam();
    box->AddText(c.text());
    int timed = 0;
    for (int page = 0; box->IsVisible() && page < 20; ++page) {
        ASSERT_EQ(box->GetPageIndex(), page);
        const TutorialBox::Page shown = box->GetPages()[static_cast<size_t>(page)];
        Frames(12);
        // A release on the box shows the rest of a page at once, from when its time to be read
        // runs; on a page already whole it would turn the page.
        int letters = 0;
        for (const std::string& line : shown) {
            letters += static_cast<int>(line.size());
        }
        if (box->GetCharsShown() < letters) {
            Release();
        }
        if (!box->IsAutoAdvance()) {
            Release();
            continue;
        }
        ++timed;
        const int reading = Words(shown) * kFramesPerWord;
        Frames(reading - 1);
        EXPECT_TRUE(box->IsVisible()) << c.what << ", page " << page << " of " << Words(shown) << " words";
        EXPECT_EQ(box->GetPageIndex(), page) << c.what << ", page " << page;
        const bool last = page + 1 == static_cast<int>(box->GetPages().size());
        // Turned within 2 s of the time to read it (5 s at the least).
        for (int waited = reading - 1;
             waited < std::max(reading, 5 * 30) + 2 * 30 && box->IsVisible() && box->GetPageIndex() == page; ++waited) {
            Frames(1);
        }
        if (last) {
            EXPECT_FALSE(box->IsVisible()) << c.what << ": the last page turns by itself";
        } else {
            EXPECT_EQ(box->GetPageIndex(), page + 1) << c.what << ": the page turns by itself";
        }
    }
    EXPECT_GT(timed, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, TutorialBoxReading,
    testing::Values(ReadingCase{"a pet's first task",
                                [] {
                                    for (const HintRow& row : HINTS) {
                                        if (row.hint == Hint::FIRST_TASK) {
                                            return ShippedText(row.text);
                                        }
                                    }
                                    return std::string();
                                }},
                    ReadingCase{"a pet that laid an egg",
                                [] {
                                    std::string text = ShippedText(58);
                                    return text.replace(text.find("%s"), 2, ShippedText(91));
                                }},
                    ReadingCase{"a pet eaten", [] { return GetEatenNotice(1, 1, 1); }},
                    ReadingCase{"the last pet eaten", [] { return GetEatenNotice(0, 1, 2); }}),
    TovuTest::CaseName());

constexpr int kStep = 201;

// The tutorial's step texts tell the player what to do next: the longest of them stays, however
// long it is left, until the player closes it or does the step, and a step done takes its text
// away whether it shows or waits its turn.
struct StepCase {
    const char* what;
    // Shown before the step's text, which waits behind it.
    const char* before;
    // The player clicks through the step's text; else the step given is done.
    bool clicked;
    int done;
    // How the text showing then begins.
    const char* shows;
    size_t waiting;
};

class TutorialBoxSteps : public TutorialBoxTest, public testing::WithParamInterface<StepCase>
{
};

TEST_P(TutorialBoxSteps, AStepsTextStaysUntilClosedOrTheStepIsDone)
{
    const StepCase& c = GetParam();
    if (*c.before) {
        box->AddText(c.before);
    }
    box->AddText(ShippedText(141), kStep);
    box->AddText("after the step");
    // Each of its pages is still there after ten minutes; the last stays showing.
    const int pages = static_cast<int>(box->GetPages().size());
    for (int page = 0; !*c.before && page < pages; ++page) {
        Frames(10 * 60 * 30);
        ASSERT_TRUE(box->IsVisible()) << c.what << ": page " << page << " still there after ten minutes";
        ASSERT_EQ(box->GetPageIndex(), page) << c.what;
        if (page + 1 < pages) {
            Release();
        }
    }
    for (int click = 0; c.clicked && click < 20 && box->GetQueueLength() > 0; ++click) {
        Frames(12);
        Release();
    }
    if (!c.clicked) {
        box->Withdraw(c.done);
    }
    ASSERT_TRUE(box->IsVisible()) << c.what;
    ASSERT_FALSE(box->GetPages().empty()) << c.what;
    ASSERT_FALSE(box->GetPages()[0].empty()) << c.what;
    EXPECT_EQ(box->GetPages()[0][0].rfind(c.shows, 0), 0u) << c.what << ": " << box->GetPages()[0][0];
    EXPECT_EQ(box->GetQueueLength(), c.waiting) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialBoxSteps,
    testing::Values(StepCase{"closed by the player", "", true, 0, "after the step", 0},
                    StepCase{"the step done while it shows", "", false, kStep, "after the step", 0},
                    StepCase{"another step done", "", false, kStep + 1, "Well done!", 1},
                    StepCase{"the step done while it waits", "before it", false, kStep, "before it", 1}),
    TovuTest::CaseName());

// While the box shows, only a click on it is its own and reads on: one elsewhere is the zoo's
// behind it (a walk, as the welcome asks), and leaves the page as it was.
struct WhereCase {
    const char* what;
    float column;
    float row;
    bool readsOn;
};

class TutorialBoxClicks : public TutorialBoxTest, public testing::WithParamInterface<WhereCase>
{
};

TEST_P(TutorialBoxClicks, OnlyAClickOnTheBoxReadsOn)
{
    const WhereCase& c = GetParam();
    box->AddText("abcdefghijklmnopqrstuvwxyz");
    Frames(12);
    SetMousePosition(TovuTest::MouseX(c.column, 640), TovuTest::MouseY(c.row, 480));
    EXPECT_EQ(box->OnMouseButton(true), c.readsOn) << c.what;
    EXPECT_EQ(box->OnMouseButton(false), c.readsOn) << c.what;
    EXPECT_EQ(box->GetCharsShown(), c.readsOn ? 26 : 12) << c.what;
    EXPECT_TRUE(box->IsVisible()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Places, TutorialBoxClicks,
                         testing::Values(WhereCase{"the box's middle", 12.5f, 13.0f, true},
                                         WhereCase{"the box's top left corner", 4.2f, 11.2f, true},
                                         WhereCase{"the ground above the box", 12.5f, 8.0f, false},
                                         WhereCase{"beside the box", 22.5f, 13.0f, false},
                                         WhereCase{"the Esc button's place", 1.0f, 0.5f, false}),
                         TovuTest::CaseName());

} // namespace
