// The pause menu's achievements page and the game-over screen on the shipped data and the real
// renderer, in a game started as a new player starts it: the page's first pair rises from its
// start row; once the dinosaur has eaten the last hatched herbivore, the loss's notice shows,
// and when it is closed the line fades in over the yes and no buttons.
#include "game/online/EsAchievements.h"
#include "game/screens/EsPetGameOver.h"
#include "game/screens/EsPetPaused.h"
#include "gui/elements/GuiComposite.h"
#include "gui/elements/GuiLayout.h"
#include "gui/menus/GuiMenu.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/CellPixels.h"
#include "support/GameRunInput.h"
#include "support/GameRunSuite.h"
#include "support/ScreenCells.h"
#include "support/ScreenPixel.h"
#include "support/StyleHearts.h"
#include "support/TempDir.h"
#include "zoo/pets/Pet.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of play before Escape; frames of the pause before its last item, the achievements, is
// clicked (its items have slid in), and frames of the page before it is looked at and left by
// its OK button. Back in play after the pause's first item, the dinosaur eats the hatched
// herbivores, one a frame.
constexpr int ESCAPE_FRAME = 90;
constexpr int PAUSE_CLICK_FRAME = 20;
constexpr int PAGE_LOOK_FRAME = 15;
constexpr int MEALS_FRAME = 10;
// Frames of the game-over screen with the notice before it is looked at and closed, and after
// the box closed before the line is looked at (its fade takes 4 s).
constexpr int NOTICE_LOOK_FRAME = 5;
constexpr int LINE_LOOK_FRAME = 130;
constexpr int MOST_FRAMES = 2000;

// The page's lines are centred on column 12; the first label, "Your heart score", reaches
// about 4 cells either side.
constexpr float PAGE_LEFT = 8.0f;
constexpr float PAGE_RIGHT = 16.0f;
// The line's rows, above the question at row 9.
constexpr Cells LINE_ROWS = {2.0f, 22.0f, 5.0f, 8.5f};

struct PageSight {
    float labelRow = 0.0f;
    // Pixels of the letters' white across the page's columns in the first label's row, and in
    // rows of the same height above it, where nothing of the page is yet.
    int labelWhite = 0;
    int aboveWhite = 0;
    int pixels = 0;
};

struct LineSight {
    // Pixels of the line's yellow to orange in its rows (above its question), and the button
    // faces' middles.
    int linePixels = 0;
    Rgb yes = {};
    Rgb no = {};
};

std::vector<std::string> g_states;
int g_frames = 0;
std::string g_lastState;
int g_stateFrames = 0;
// Set as the second pause is left by its first item, back to the zoo.
bool g_backFromPause = false;
// The hatched herbivores the zoo holds as the meals begin, and how many of them were eaten.
int g_herbivores = -1;
int g_meals = 0;
int g_boxClosedFrame = 0;
PageSight g_page;
LineSight g_notice;
LineSight g_line;
float g_fade = -1.0f;
bool g_noticeShown = false;
std::string g_noticeText;

// The page's letters are the font's white; the sky behind them is never quite white.
bool IsLetterWhite(const Rgb& p) { return p.r >= 250 && p.g >= 250 && p.b >= 250; }
// The line's three colours, lit: red full, green from half to full, little blue.
bool IsLineColour(const Rgb& p) { return p.r > 150 && p.b < 90 && p.g * 10 > p.r * 4 && p.g <= p.r + 10; }

int Count(const std::vector<Rgb>& pixels, bool (*kind)(const Rgb&))
{
    int n = 0;
    for (const Rgb& p : pixels) {
        n += kind(p) ? 1 : 0;
    }
    return n;
}

// Where an element is on the screen, in cells; a menu's sliding item has no size of its own,
// and is where the button it holds is.
Cells Bounds(const GuiElement& element)
{
    const auto* composite = dynamic_cast<const GuiComposite*>(&element);
    if (element.GetWidth() <= 0.0f && composite && composite->GetNumChildren() > 0) {
        return Bounds(*composite->GetChild(0));
    }
    float top = 0.0f;
    float left = 0.0f;
    element.GetAbsolutePos(top, left);
    return {left, left + element.GetWidth(), top, top + element.GetHeight()};
}

// A point inside an element, clear of its caption's ends: its middle.
void ClickMiddle(const GuiElement* element, const bool moveOnly)
{
    if (!element) {
        return;
    }
    const Cells at = Bounds(*element);
    const float column = (at.left + at.right) * 0.5f;
    const float row = (at.top + at.bottom) * 0.5f;
    if (moveOnly) {
        MoveMouseTo(column, row);
        return;
    }
    ClickCell(column, row, true);
    ClickCell(column, row, false);
}

// A button's face left of its caption.
Rgb FaceOf(const std::vector<unsigned char>& shot, const int width, const int height, const GuiElement* button)
{
    if (!button) {
        return {};
    }
    const Cells at = Bounds(*button);
    return Average(PixelsOf(shot, width, height, {at.left + 0.3f, at.left + 0.8f, at.top + 0.5f, at.top + 1.5f}));
}

int HatchedHerbivores()
{
    int n = 0;
    for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
        const Pet* pet = dynamic_cast<const Pet*>(object.GetPtr());
        n += pet && pet->GetState() != GameObject::STATE_REMOVED && pet->IsHatchedHerbivore() ? 1 : 0;
    }
    return n;
}

PageSight LookAtPage()
{
    PageSight sight;
    const Engine* engine = Engine::Instance();
    auto* page = dynamic_cast<EsAchievements*>(engine->GetCurrentState().GetPtr());
    if (!page) {
        return sight;
    }
    PutStyleHeartsBelowTheScreen();
    const std::vector<unsigned char> shot = DrawnAgain();
    const int width = engine->GetViewportWidth();
    const int height = engine->GetViewportHeight();
    sight.labelRow = page->GetScrollPosition();
    const std::vector<Rgb> label = PixelsOf(shot, width, height, {PAGE_LEFT, PAGE_RIGHT, sight.labelRow, sight.labelRow + 1.0f});
    const std::vector<Rgb> above =
        PixelsOf(shot, width, height, {PAGE_LEFT, PAGE_RIGHT, sight.labelRow - 2.5f, sight.labelRow - 1.5f});
    sight.labelWhite = Count(label, &IsLetterWhite);
    sight.aboveWhite = Count(above, &IsLetterWhite);
    sight.pixels = static_cast<int>(label.size());
    return sight;
}

LineSight LookAtLine()
{
    const Engine* engine = Engine::Instance();
    PutStyleHeartsBelowTheScreen();
    const std::vector<unsigned char> shot = DrawnAgain();
    const int width = engine->GetViewportWidth();
    const int height = engine->GetViewportHeight();
    LineSight sight;
    sight.linePixels = Count(PixelsOf(shot, width, height, LINE_ROWS), &IsLineColour);
    const auto* over = dynamic_cast<EsPetGameOver*>(engine->GetCurrentState().GetPtr());
    GuiMenu* buttons = over ? over->GetMenu() : nullptr;
    // Yes, then no.
    if (buttons && buttons->GetNumChildren() >= 2) {
        sight.yes = FaceOf(shot, width, height, buttons->GetChild(0).GetPtr());
        sight.no = FaceOf(shot, width, height, buttons->GetChild(1).GetPtr());
    }
    return sight;
}

// Every hatched herbivore the zoo holds, eaten by its dinosaur in turn.
void EatAHerbivore()
{
    Pet* dinosaur = nullptr;
    Pet* herbivore = nullptr;
    for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
        Pet* pet = dynamic_cast<Pet*>(object.GetPtr());
        if (!pet || pet->GetState() == GameObject::STATE_REMOVED) {
            continue;
        }
        if (pet->IsCarnivore()) {
            dinosaur = dinosaur ? dinosaur : pet;
        } else if (pet->IsHatchedHerbivore() && !pet->GetEater() && !herbivore) {
            herbivore = pet;
        }
    }
    if (dinosaur && herbivore) {
        // As when it has caught it: the herbivore in the dinosaur's room (nothing is eaten
        // through a doorway), and the meal behaviour with the herbivore its target.
        Engine::Instance()->SetGameObjectRoom(herbivore->GetId(), dinosaur->GetRoomId());
        dinosaur->SetBehaviour("pet-ai-eat", herbivore);
        ++g_meals;
    }
}

void AfterFrame()
{
    ++g_frames;
    const std::string state = CurrentStateName();
    if (state != g_lastState) {
        g_states.push_back(state);
        g_lastState = state;
        g_stateFrames = 0;
    }
    ++g_stateFrames;
    WalkIntoTheZoo(state);
    if (state == "pet-main" && !g_backFromPause && g_stateFrames == ESCAPE_FRAME) {
        TypeKey(SDLK_ESCAPE);
    }
    if (state == "pet-paused") {
        // The first pause opens the page by its fourth item, the second goes back to the zoo by
        // its first.
        const bool pageSeen = g_page.pixels != 0;
        const auto* pause = dynamic_cast<EsPetPaused*>(Engine::Instance()->GetCurrentState().GetPtr());
        GuiMenu* menu = pause ? pause->GetMenu() : nullptr;
        const int item = pageSeen ? 0 : 3;
        const GuiElement* button = menu && menu->GetNumChildren() > item ? menu->GetChild(item).GetPtr() : nullptr;
        if (g_stateFrames == PAUSE_CLICK_FRAME) {
            ClickMiddle(button, true);
        }
        if (g_stateFrames == PAUSE_CLICK_FRAME + 2) {
            ClickMiddle(button, false);
            g_backFromPause = pageSeen;
        }
    }
    if (state == "achievements") {
        const auto* page = dynamic_cast<EsAchievements*>(Engine::Instance()->GetCurrentState().GetPtr());
        GuiLayout* layout = page ? page->GetLayout() : nullptr;
        const GuiElement* ok = layout ? layout->GetElement("ok-button").GetPtr() : nullptr;
        if (g_stateFrames == PAGE_LOOK_FRAME) {
            g_page = LookAtPage();
            ClickMiddle(ok, true);
        }
        if (g_stateFrames == PAGE_LOOK_FRAME + 2) {
            ClickMiddle(ok, false);
        }
    }
    if (state == "pet-main" && g_backFromPause && g_stateFrames >= MEALS_FRAME) {
        if (g_herbivores < 0) {
            g_herbivores = HatchedHerbivores();
        }
        EatAHerbivore();
    }
    if (state == "pet-game-over") {
        TutorialBox* box = TutorialBox::Instance();
        if (g_stateFrames == NOTICE_LOOK_FRAME) {
            g_noticeShown = box->IsVisible();
            g_noticeText = box->GetPages().empty() || box->GetPages().front().empty() ? "" : box->GetPages().front().front();
            g_notice = LookAtLine();
        }
        if (g_stateFrames > NOTICE_LOOK_FRAME && g_boxClosedFrame == 0) {
            box->PressClose();
            if (!box->IsVisible()) {
                g_boxClosedFrame = g_stateFrames;
            }
        }
        if (g_boxClosedFrame != 0 && g_stateFrames == g_boxClosedFrame + LINE_LOOK_FRAME) {
            const auto* over = dynamic_cast<EsPetGameOver*>(Engine::Instance()->GetCurrentState().GetPtr());
            g_fade = over ? over->GetFade() : -1.0f;
            g_line = LookAtLine();
            RequestQuit();
        }
    }
    if (g_frames >= MOST_FRAMES) {
        RequestQuit();
    }
}

std::string Show(const Rgb& p) { return std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b); }

} // namespace

// One run of the program serves every check.
using PauseAndLossPictures = GameRunSuite<&AfterFrame>;

TEST_F(PauseAndLossPictures, TheProgramEndsWell) { EXPECT_EQ(Run().status, 0) << Run().out << Run().err; }

TEST_F(PauseAndLossPictures, PlayGoesThroughThePauseToThePageAndBackToTheZooUntilTheLoss)
{
    EXPECT_EQ(g_states, (std::vector<std::string>{"logo", "pet-load", "pet-title", "pet-main-menu", "get-name",
                                                  "pet-start", "pet-main", "pet-paused", "achievements", "pet-paused",
                                                  "pet-main", "pet-game-over"}))
        << Run().out;
}

// The page's first label is written, white, in its row; above it nothing of the page.
TEST_F(PauseAndLossPictures, TheAchievementsPagesFirstLabelIsWrittenWhiteInItsRow)
{
    ASSERT_GT(g_page.pixels, 0);
    EXPECT_GT(g_page.labelWhite, 300) << g_page.labelWhite << " of " << g_page.pixels;
}

TEST_F(PauseAndLossPictures, NothingOfTheAchievementsPageShowsAboveItsFirstLabel)
{
    ASSERT_GT(g_page.pixels, 0);
    EXPECT_EQ(g_page.aboveWhite, 0);
}

// The herbivores were eaten, the last ending the game with its notice in the box (over the
// buttons' places); no line yet.
TEST_F(PauseAndLossPictures, TheDinosaurEatsEveryHatchedHerbivoreOfTheZoo)
{
    EXPECT_GT(g_herbivores, 0);
    EXPECT_EQ(g_meals, g_herbivores);
}

TEST_F(PauseAndLossPictures, TheLastMealEndsTheGameWithItsNoticeInTheBox)
{
    EXPECT_TRUE(g_noticeShown);
    EXPECT_NE(g_noticeText.find("eaten"), std::string::npos) << g_noticeText;
}

TEST_F(PauseAndLossPictures, NoLineShowsWhileTheNoticeDoes)
{
    EXPECT_LT(g_notice.linePixels, 20) << g_notice.linePixels;
}

// The box closed, the line faded in fully in its colours, with the yes and no buttons.
TEST_F(PauseAndLossPictures, OnceTheNoticeIsClosedTheLineFadesInFullyInItsColours)
{
    ASSERT_NE(g_boxClosedFrame, 0) << Run().out;
    EXPECT_EQ(g_fade, 1.0f);
    EXPECT_GT(g_line.linePixels, 2000) << g_line.linePixels;
}

TEST_F(PauseAndLossPictures, OnceTheNoticeIsClosedTheYesAndNoButtonsShow)
{
    ASSERT_NE(g_boxClosedFrame, 0) << Run().out;
    EXPECT_TRUE(IsButtonFace(g_line.yes)) << Show(g_line.yes);
    EXPECT_TRUE(IsButtonFace(g_line.no)) << Show(g_line.no);
}
