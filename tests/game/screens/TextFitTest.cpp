// Every screen's texts in their boxes, drawn from the shipped data as the game draws them, with
// the largest values they can show, at the window sizes the game runs at: each letter's ink (its
// glyph's texels with alpha, where the draw put them) must lie inside the box it is read in, and
// the lines of a text must not touch.
#include "support/RecordingGL.h"
#include "support/TempDir.h"
#include "support/TextInk.h"

#include "app/Wiring.h"
#include "core/state/GameState.h"
#include "game/online/EsAchievements.h"
#include "game/play/HudCounters.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/GuiLayout.h"
#include "gui/screens/EngineStateOptions.h"
#include "zoo/items/PencilNaming.h"
#include "zoo/items/PetTakeableMesh.h"
#include "zoo/view/HudMenu.h"
#include "zoo/view/PetCommand.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "zoo/items/PetCounters.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The window sizes the game runs at: its own picture, fullscreen or windowed, and windows made
// larger on the common desktops.
struct WindowSize {
    int width, height;
};
const WindowSize SIZES[] = {{800, 600}, {1024, 768}, {1920, 1080}};

// A letter's ink may reach this far past its box: the filter's blur of a pixel's edge.
constexpr float TOLERANCE = 0.5f;

// Letters drawn and the box they must lie in.
struct Fit {
    std::string what;
    std::vector<TextInk::Letter> letters;
    PixelBox box;
};

// What a row drew.
struct Drawn {
    std::vector<Fit> fits;
    // Texts shown one at a time (a hint's pages), whose lines must keep at least a pixel between
    // them; none when the row has no lines to keep apart.
    std::vector<std::vector<TextInk::Letter>> blocks;
};

class TextFitTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        save = new TempDir;
        setenv("TOVU_SAVE_DIR", (save->Path().string() + "/").c_str(), 1);
        std::filesystem::current_path(std::string(TOVU_BUILD_DATA_DIR) + "/..");
        recorder = new RCPtr<RecordingGL>(RecordingGL::Install());
        gl = recorder->GetPtr();
        gl->TrackMatrices();
        WireProgram();
        started = StartServices() == 0 && Engine::Instance()->LoadFonts() && TutorialBox::Instance()->Load();
    }
    static void TearDownTestSuite()
    {
        TovuGL::SetImpl(nullptr);
        delete recorder;
        delete save;
    }
    void SetUp() override
    {
        ASSERT_TRUE(started);
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        Engine::Instance()->GetGameState()->AddPlayerInfo(new PetPlayerInfo(0, LONGEST_NAME, false, false));
    }
    void TearDown() override
    {
        TutorialBox::Instance()->Clear();
        ResetPetCounters();
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
    }

    static inline TempDir* save = nullptr;
    static inline RCPtr<RecordingGL>* recorder = nullptr;
    static inline RecordingGL* gl = nullptr;
    static inline bool started = false;

public:
    // A name as long as a name may be ("enter-text-max" and one), of the widest letters.
    static inline const std::string LONGEST_NAME = "WWWWWWWWWW";
};

// The first of the pictures, or the largest when several show.
PixelBox Largest(const std::vector<PixelBox>& boxes)
{
    PixelBox largest;
    for (const PixelBox& box : boxes) {
        const float area = (box.right - box.left) * (box.bottom - box.top);
        if (largest.IsEmpty() || area > (largest.right - largest.left) * (largest.bottom - largest.top)) {
            largest = box;
        }
    }
    return largest;
}

// The box with a share of its width and height taken off each side: where its picture's own
// rim and gloss leave room for letters.
PixelBox Inside(const PixelBox& box, float leftShare, float topShare, float rightShare, float bottomShare)
{
    const float w = box.right - box.left;
    const float h = box.bottom - box.top;
    return {box.left + w * leftShare, box.top + h * topShare, box.right - w * rightShare, box.bottom - h * bottomShare};
}

// The letters in lines, top to bottom: a letter whose middle lies within a line's height joins it.
std::vector<PixelBox> Lines(std::vector<TextInk::Letter> letters)
{
    std::sort(letters.begin(), letters.end(), [](const TextInk::Letter& a, const TextInk::Letter& b) {
        return a.ink.top + a.ink.bottom < b.ink.top + b.ink.bottom;
    });
    std::vector<PixelBox> lines;
    for (const TextInk::Letter& letter : letters) {
        const float middle = (letter.ink.top + letter.ink.bottom) * 0.5f;
        if (!lines.empty() && middle >= lines.back().top && middle <= lines.back().bottom) {
            lines.back() = lines.back().With(letter.ink);
        } else {
            lines.push_back(letter.ink);
        }
    }
    return lines;
}

// Draws one screen's text with its largest values from call first on, and says what must fit where.
using DrawRow = std::function<Drawn(const RecordingGL& gl, const TextInk& ink, size_t first)>;

struct FitRow {
    const char* screen;
    const char* text;
    DrawRow draw;
};

// A button's picture shows from its third row of 64 to its 62nd: its caption may lie anywhere
// on it, its rim too.
PixelBox OnButton(const PixelBox& face) { return Inside(face, 0.01f, 0.03f, 0.01f, 0.03f); }

// The hint box with the text, each of its pages shown whole in turn; the letters of every page
// in the box clear of its gloss, or those of the close button in the button.
Drawn HintPages(const std::string& text, const RecordingGL& gl, const TextInk& ink, const size_t first,
                const bool closeButton)
{
    TutorialBox* box = TutorialBox::Instance();
    box->Clear();
    box->AddText(text);
    Drawn drawn;
    for (int pages = 0; pages < 20 && box->IsVisible(); ++pages) {
        // Past the box's growing, the page revealed whole.
        for (int frame = 0; frame < 10; ++frame) {
            Engine::Instance()->SetTime(Engine::Instance()->GetTime() + 1.0 / 30.0);
            box->Update();
        }
        box->Next();
        const size_t from = gl.Calls().size();
        box->Draw();
        const std::vector<PixelBox> pictures = ink.Pictures(gl, from, "gui-button-3.bmp", "gui-button-1.bmp");
        const PixelBox whole = Largest(pictures);
        PixelBox button;
        for (const PixelBox& picture : pictures) {
            button = picture.right - picture.left < whole.right - whole.left ? picture : button;
        }
        // The box's picture has its gloss over its top 27% and its rim round the rest; a button's
        // caption may lie on its gloss.
        const PixelBox pageBox = closeButton ? OnButton(button)
                                             : Inside(whole, 0.04f, 0.27f, 0.04f, 0.06f);
        std::vector<TextInk::Letter> page;
        for (const TextInk::Letter& letter : ink.Letters(gl, from)) {
            const float middleX = (letter.ink.left + letter.ink.right) * 0.5f;
            const float middleY = (letter.ink.top + letter.ink.bottom) * 0.5f;
            const bool onButton = middleX > button.left && middleX < button.right && middleY > button.top &&
                                  middleY < button.bottom;
            if (onButton == closeButton) {
                page.push_back(letter);
            }
        }
        drawn.fits.push_back({"page " + std::to_string(pages + 1), page, pageBox});
        if (!closeButton) {
            drawn.blocks.push_back(page);
        }
        box->Next();
    }
    (void)first;
    return drawn;
}

// The element drawn alone: its letters on the largest picture it draws.
Fit ElementFit(const std::string& what, GuiElement& element, const RecordingGL& gl, const TextInk& ink)
{
    const size_t from = gl.Calls().size();
    element.Draw();
    return {what, ink.Letters(gl, from), OnButton(Largest(ink.Pictures(gl, from)))};
}

// Every text button of the layout file, each on its own face.
Drawn LayoutButtons(const std::string& file, const RecordingGL& gl, const TextInk& ink)
{
    Drawn drawn;
    const RCPtr<GuiLayout> layout = new GuiLayout;
    if (!layout->OpenAndLoad(file)) {
        ADD_FAILURE() << file << " does not load";
        return drawn;
    }
    for (int i = 0; i < layout->GetNumChildren(); ++i) {
        if (GuiTextButton* button = dynamic_cast<GuiTextButton*>(layout->GetChild(i).GetPtr())) {
            drawn.fits.push_back(ElementFit(file + " " + button->GetCaption().GetText(), *button, gl, ink));
        }
    }
    return drawn;
}

// One fit of all the letters drawn from first on.
Drawn All(const std::string& what, const RecordingGL& gl, const TextInk& ink, const size_t first, const PixelBox& box)
{
    return Drawn{{Fit{what, ink.Letters(gl, first), box}}, {}};
}

// The longest hints: the hearts' hint and the shop's offer for an item of the longest name.
const std::string LONG_HINT = "When you make a pet happy, you get hearts. I am sure you will be a good zookeeper and "
                              "will get lots and lots of hearts!";

const FitRow ROWS[] = {
    {"loading", "an error line naming the longest file and folder",
     [](const RecordingGL& gl, const TextInk& ink, const size_t first) {
         Engine* engine = Engine::Instance();
         engine->ReportError("The unreadable saved game was kept as " + TextFitTest::LONGEST_NAME +
                             ".tovu2.bad in /home/" + TextFitTest::LONGEST_NAME + "/.local/share/Tovu Critterden/");
         engine->Draw();
         engine->ClearTextWriter();
         return All("the error line", gl, ink, first, ink.Window());
     }},
    {"loading", "a notice naming the longest file",
     [](const RecordingGL& gl, const TextInk& ink, const size_t first) {
         Engine* engine = Engine::Instance();
         engine->TellPlayer(TextFitTest::LONGEST_NAME + ".tovu2 was damaged: its count of names could not be "
                            "read; the damaged file was kept as " + TextFitTest::LONGEST_NAME + ".tovu2.bad");
         engine->Draw();
         engine->OnMouseButton(true, false, false);
         engine->OnMouseButton(false, false, false);
         return All("the notice", gl, ink, first, ink.Window());
     }},
    {"play and shop", "999,999,999 hearts on the heart",
     [](const RecordingGL& gl, const TextInk& ink, const size_t first) {
         DrawHeartCounter(999999999, 0.3f, Engine::Instance()->GetConfigFloat("vnx-heart-x"));
         const PixelBox heart = Largest(ink.Pictures(gl, first, "heart4.bmp", "heart4_a.bmp"));
         return All("the count", gl, ink, first, Inside(heart, 0.1f, 0.15f, 0.1f, 0.15f));
     }},
    {"shop", "a price of 999,999,999 hearts on the heart",
     [](const RecordingGL& gl, const TextInk& ink, const size_t first) {
         DrawHeartCounter(999999999, Engine::Instance()->GetConfigFloat("pet-shop-cost-y"), 11.0f);
         const PixelBox heart = Largest(ink.Pictures(gl, first, "heart4.bmp", "heart4_a.bmp"));
         return All("the price", gl, ink, first, Inside(heart, 0.1f, 0.15f, 0.1f, 0.15f));
     }},
    {"play", "the longest hint, clear of the box's gloss and rim",
     [](const RecordingGL& gl, const TextInk& ink, const size_t first) {
         return HintPages(LONG_HINT, gl, ink, first, false);
     }},
    {"play", "the shop's offer for the longest name",
     [](const RecordingGL& gl, const TextInk& ink, const size_t first) {
         return HintPages("Yelva will buy your " + TextFitTest::LONGEST_NAME + " for 999999999 hearts!", gl, ink,
                          first, false);
     }},
    {"play", "the hint box's Close on its button",
     [](const RecordingGL& gl, const TextInk& ink, const size_t first) {
         return HintPages(LONG_HINT, gl, ink, first, true);
     }},
    {"the demo", "its start button", [](const RecordingGL& gl, const TextInk& ink, size_t) {
         return LayoutButtons("demo-gui-layout.txt", gl, ink);
     }},
    {"shop", "its buttons", [](const RecordingGL& gl, const TextInk& ink, size_t) {
         return LayoutButtons("pet-shop-gui.txt", gl, ink);
     }},
    {"shop", "buying's yes and no", [](const RecordingGL& gl, const TextInk& ink, size_t) {
         return LayoutButtons("pet-shop-confirm.txt", gl, ink);
     }},
    {"achievements", "its OK button", [](const RecordingGL& gl, const TextInk& ink, size_t) {
         return LayoutButtons("achievements-gui.txt", gl, ink);
     }},
    {"a zoo that did not load", "its OK button", [](const RecordingGL& gl, const TextInk& ink, size_t) {
         return LayoutButtons("layout-vnx-load-failed.txt", gl, ink);
     }},
    {"the organ", "its buttons", [](const RecordingGL& gl, const TextInk& ink, size_t) {
         return LayoutButtons("piano-keys-gui-layout.txt", gl, ink);
     }},
    {"a new player's name", "its buttons", [](const RecordingGL& gl, const TextInk& ink, size_t) {
         return LayoutButtons("layout-player-get-name.txt", gl, ink);
     }},
    {"options", "its items, the screen mode naming the longer mode", [](const RecordingGL& gl, const TextInk& ink, size_t) {
         Drawn drawn;
         const RCPtr<EngineStateOptions> options = new EngineStateOptions;
         if (!options->Load()) {
             ADD_FAILURE() << "the options screen does not load";
             return drawn;
         }
         Engine::Instance()->GetGameState()->SetValue("fullscreen", "y", false);
         options->Draw2d();
         GuiMenu* menu = options->GetMenu();
         for (int i = 0; i < menu->GetNumChildren(); ++i) {
             auto* item = dynamic_cast<GuiComposite*>(menu->GetChild(i).GetPtr());
             auto* button = item ? dynamic_cast<GuiTextButton*>(item->GetChild(0).GetPtr()) : nullptr;
             if (button) {
                 drawn.fits.push_back(ElementFit(button->GetCaption().GetText(), *button, gl, ink));
             }
         }
         return drawn;
     }},
    {"play", "the action menu's longest labels", [](const RecordingGL& gl, const TextInk& ink, size_t) {
         HudMenu* hud = HudMenu::Instance();
         Drawn drawn;
         if (!hud->Build()) {
             ADD_FAILURE() << "no action menu";
             return drawn;
         }
         const std::string labels[] = {"pick up " + TextFitTest::LONGEST_NAME, "shake the tree", "position",
                                       "take picture"};
         for (int i = 0; i < static_cast<int>(std::size(labels)); ++i) {
             hud->SetButton(i, labels[i], nullptr);
         }
         GuiMenu* menu = hud->GetMenu();
         for (int i = 0; i < static_cast<int>(std::size(labels)); ++i) {
             auto* item = dynamic_cast<GuiComposite*>(menu->GetChild(i).GetPtr());
             GuiElement* button = item ? item->GetChild(0).GetPtr() : nullptr;
             if (button) {
                 drawn.fits.push_back(ElementFit(labels[i], *button, gl, ink));
             }
         }
         hud->Clear();
         return drawn;
     }},
    {"achievements", "the statistics as they rise, never under the OK button",
     [](const RecordingGL& gl, const TextInk& ink, size_t) {
         Drawn drawn;
         const RCPtr<EsAchievements> page = new EsAchievements;
         if (!page->Load()) {
             ADD_FAILURE() << "the page does not load";
             return drawn;
         }
         page->SetNextStateName("pet-title");
         page->SetActive(true);
         Engine* engine = Engine::Instance();
         for (int shown = 0; shown < 40 && page->GetCount() > 0; ++shown) {
             for (int frame = 0; frame < 10; ++frame) {
                 engine->SetTime(engine->GetTime() + 1.0 / 30.0);
                 page->Update();
             }
             const size_t from = gl.Calls().size();
             page->Draw2d();
             const PixelBox ok = Largest(ink.Pictures(gl, from, "gui-button-3.bmp", "gui-button-1.bmp"));
             // Risen, they leave over the window's top edge, as a film's last words do.
             Fit above{"at row " + std::to_string(page->GetScrollPosition()), {}, ink.Window()};
             above.box.top = -1.0e6f;
             above.box.bottom = ok.top;
             for (const TextInk::Letter& letter : ink.Letters(gl, from)) {
                 if (!ok.Holds(letter.ink, 0.0f)) {
                     above.letters.push_back(letter);
                 }
             }
             if (!above.letters.empty()) {
                 drawn.fits.push_back(above);
             }
         }
         page->SetActive(false);
         return drawn;
     }},
    {"play", "naming with the pencil: the prompt for the longest name, a refusal and the keys",
     [](const RecordingGL& gl, const TextInk& ink, const size_t first) {
         struct Named : PetTakeableMesh {
             const char* GetTypeName() const override { return "item"; }
         };
         const RCPtr<Named> target = new Named;
         target->SetId(5000);
         target->SetName(TextFitTest::LONGEST_NAME);
         PencilNaming naming;
         Drawn drawn;
         if (!naming.Open(*target)) {
             ADD_FAILURE() << "the naming does not open";
             return drawn;
         }
         // A letter outside A to Z, refused with a word.
         naming.OnKey(223, true);
         naming.OnKey(223, false);
         naming.Draw2d();
         const PixelBox box = Largest(ink.Pictures(gl, first, "gui-button-3.bmp", "gui-button-1.bmp"));
         return All(naming.GetNotice().empty() ? "no refusal shown" : "the box's texts", gl, ink, first,
                    Inside(box, 0.04f, 0.03f, 0.04f, 0.06f));
     }},
};

} // namespace

TEST_F(TextFitTest, EveryTextLiesInsideItsBoxWithTheLargestValuesAtEveryWindowSize)
{
    TextInk ink(*gl, {"font-cheri.bmp", "font-tooltip.bmp"}, SIZES[0].width, SIZES[0].height);
    gl->Clear();
    for (const WindowSize& size : SIZES) {
        Engine::Instance()->SetViewport(size.width, size.height);
        TovuGL::SetPerspectiveProjection(45.0f, 1.5f);
        ink.SetWindow(size.width, size.height);
        for (const FitRow& row : ROWS) {
            SCOPED_TRACE(std::string(row.screen) + ": " + row.text + " at " + std::to_string(size.width) + " x " +
                         std::to_string(size.height));
            const Drawn drawn = row.draw(*gl, ink, gl->Calls().size());
            ASSERT_FALSE(drawn.fits.empty()) << "nothing drawn";
            for (const Fit& fit : drawn.fits) {
                EXPECT_FALSE(fit.letters.empty()) << fit.what << ": no letters drawn";
                EXPECT_FALSE(fit.box.IsEmpty()) << fit.what << ": no box drawn";
                int outside = 0;
                for (const TextInk::Letter& letter : fit.letters) {
                    if (!fit.box.Holds(letter.ink, TOLERANCE) && ++outside <= 2) {
                        ADD_FAILURE() << fit.what << ": a letter at " << letter.ink.ToString()
                                      << " is outside its box " << fit.box.ToString();
                    }
                }
                EXPECT_EQ(outside, 0) << fit.what << ": letters outside, of " << fit.letters.size();
            }
            for (const std::vector<TextInk::Letter>& block : drawn.blocks) {
                const std::vector<PixelBox> lines = Lines(block);
                for (size_t i = 1; i < lines.size(); ++i) {
                    EXPECT_GE(lines[i].top - lines[i - 1].bottom, 1.0f)
                        << "line " << i << " " << lines[i - 1].ToString() << " touches line " << i + 1 << " "
                        << lines[i].ToString();
                }
            }
            gl->Clear();
        }
    }
}
