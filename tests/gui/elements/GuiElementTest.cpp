// The element base: the mouse test, presses, releases, clicks, drags and keys as a screen
// drives them, the click action going up through the parents, and the command history.
#include "support/GuiTesting.h"

#include "gui/elements/GuiButton.h"
#include "gui/elements/GuiCommand.h"
#include "gui/elements/GuiCommandHistory.h"
#include "gui/elements/GuiComposite.h"
#include "gui/elements/GuiLayerTq.h"
#include "render/textures/TexturedQuad.h"
#include "runtime/Engine.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// What the elements, callbacks and commands of a test did, in order.
std::vector<std::string> s_log;
// Probe::Draw reads the recorded calls through this pointer. It is set in GuiElementTest::SetUp
// and null outside a test, so a Probe can be drawn only between SetUp and TearDown.
const RecordingGL* s_gl = nullptr;

// Default stream formatting rounds to six significant digits, so the float 1.1f comes out as "1.1"
// and the expected logs can hold short literals. std::to_string would give "1.100000" instead.
std::string Number(const float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// A button that writes down its draws (where, and the alpha when it is not 1) and its hooks.
class Probe : public GuiButton
{
public:
    explicit Probe(const std::string& name) : m_name(name) {}

    // The line is logged before the base class draws, so the log keeps the order in which the
    // buttons are entered, even for a button that has no layer to draw.
    void Draw() override
    {
        float top = 0.0f;
        float left = 0.0f;
        GetAbsolutePos(top, left);
        std::string line = m_name + " at " + Number(top) + " " + Number(left);
        // The recorder keeps its calls in order, so the last SetColour is the colour in force as
        // this button starts to draw. Its fourth argument is the alpha: 0.4 adds " grey 0.4" to
        // the line, while 1 or no colour call at all adds nothing.
        const std::vector<RecordingGL::Call> colours = s_gl->Named("SetColour");
        if (!colours.empty() && colours.back().args[3] != 1.0f) {
            line += " grey " + Number(colours.back().args[3]);
        }
        s_log.push_back(line);
        GuiButton::Draw();
    }
    // The four hooks only write to the log and do not call the base versions. The shift of a held
    // button, seen in the draws at 1.1 2.1, therefore does not depend on them.
    void OnPress() override { s_log.push_back(m_name + " press"); }
    void OnRelease() override { s_log.push_back(m_name + " release"); }
    void OnDragEnter() override { s_log.push_back(m_name + " drag enter"); }
    void OnDragLeave() override { s_log.push_back(m_name + " drag leave"); }

private:
    std::string m_name;
};

// SetCallback takes a plain function pointer, so these functions cannot carry state of their own
// and write to the shared log.
void ActA() { s_log.push_back("A acts"); }
void ActB() { s_log.push_back("B acts"); }
void ActRoot() { s_log.push_back("root acts"); }

// A command whose result the test picks: Do logs that it ran and then returns m_keep, which
// decides whether the history keeps it.
class LogCommand : public GuiCommand
{
public:
    LogCommand(const std::string& name, bool keep) : m_name(name), m_keep(keep) {}
    bool Do() override
    {
        s_log.push_back(m_name + " done");
        return m_keep;
    }

private:
    std::string m_name;
    bool m_keep;
};

class GuiElementTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, and gl is read only after it. The log outlives a single
        // test, so it is emptied here, or the lines of one test would show up in the next.
        GuiTest::SetUp();
        s_log.clear();
        s_gl = gl.GetPtr();
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so the pointer is not left set once the
        // recorder may be gone.
        s_gl = nullptr;
        GuiTest::TearDown();
    }

    // One frame of a screen: the next step of game time, then the element drawn and updated.
    void Frame(GuiElement* root)
    {
        // The time is set before the draw, so whatever the elements do in this frame sees the new
        // time. Each call moves it on by a thirtieth of a second.
        now += 1.0 / 30.0;
        Engine::Instance()->SetTime(now);
        root->DrawAndUpdate();
    }

    // Counts the recorded sound calls that end in the click file at volume text 1.000000, whatever
    // folder stands before it.
    int ClickSounds() const
    {
        const std::string click = "/click.wav 1.000000";
        int count = 0;
        for (const std::string& call : sound->calls) {
            // The size test must come first: the sizes are unsigned, so for a shorter call the
            // subtraction would wrap to a huge offset and compare would throw. The result of the
            // && adds 0 or 1.
            count += call.size() > click.size() && call.compare(call.size() - click.size(), click.size(), click) == 0;
        }
        return count;
    }
};

// --- The mouse test ---

struct HoverCase {
    const char* name;
    bool corner;  // the element at the lower right instead of the one at top 1, left 2
    int x, y;
    // Expected IsMouseOver once the mouse has moved to x, y and one frame has run.
    bool over;
    bool outside;  // the mouse counts as off the screen: the press is let go
};

// GoogleTest finds this overload and prints the case's name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const HoverCase& c, std::ostream* out) { *out << c.name; }

class HoverTest : public GuiElementTest, public testing::WithParamInterface<HoverCase> {};

TEST_P(HoverTest, OverOnlyInsideTheStrictBounds)
{
    const HoverCase& c = GetParam();
    RCPtr<GuiElement> element = new GuiElement;
    if (c.corner) {
        // Rows 417 to 507 and columns 520 to 653 of 640 x 480: over the screen's corner.
        element->SetPos(14.0f, 20.0f);
        // By the ranges given in this test, a unit is 30 rows high and about 26.7 columns wide.
        // Bottom 14 + 3 = 17 lies 90 rows below 417, at 507, past the 480 rows of the screen. The
        // element must reach past the corner so that positions at and just beyond the screen size
        // still fall within its bounds.
        element->SetSize(5.0f, 3.0f);
        MoveMouse(600, 450);
    } else {
        // Rows 27 to 57 and columns 40 to 146, both ends excluded.
        element->SetPos(1.0f, 2.0f);
        element->SetSize(4.0f, 1.0f);
        MoveMouse(100, 40);
    }
    // Each case starts from a held press inside the element. Without that, the later check that
    // the press was kept or let go would prove nothing, so the test stops here if the press is not
    // taken.
    Frame(element.GetPtr());
    element->OnMouseButton(true, MouseModifiers{});
    ASSERT_TRUE(element->IsPressed());

    // No release is sent between the two frames, so any change in the pressed state comes from the
    // move and the frame alone.
    MoveMouse(c.x, c.y);
    Frame(element.GetPtr());
    EXPECT_EQ(element->IsMouseOver(), c.over);
    EXPECT_EQ(element->IsPressed(), !c.outside) << "a press is held until the release, unless the mouse leaves the screen";
}

// The left edge, column 40, is already outside the element. The screen's own limit is looser: x =
// 640 and y = 480 still count as on the screen, and 641 and 481 do not. The last argument turns
// the case's name into the test's name, which is why the names are unique and use only letters and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Gui, HoverTest,
    testing::Values(HoverCase{"inside", false, 100, 40, true, false},
                    HoverCase{"below_the_bottom_edge", false, 100, 60, false, false},
                    HoverCase{"on_the_left_edge", false, 40, 40, false, false},
                    HoverCase{"no_move_yet", false, -1, -1, false, true},
                    HoverCase{"x_at_the_width", true, 640, 470, true, false},
                    HoverCase{"y_at_the_height", true, 630, 480, true, false},
                    HoverCase{"x_past_the_width", true, 641, 470, false, true},
                    HoverCase{"y_past_the_height", true, 630, 481, false, true}),
    [](const testing::TestParamInfo<HoverCase>& info) { return std::string(info.param.name); });

TEST_F(GuiElementTest, ElementFarOffTheScreenIsNeverOver)
{
    // Three tops that no pixel range can hold. At 1e30 the element starts far below the mouse; at
    // -1e30 with a height of 1e30 its bottom is at 0, still above the mouse, which is near top
    // 1.4; and every ordered comparison with NaN is false.
    for (const float top : {1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN()}) {
        RCPtr<GuiElement> element = new GuiElement;
        element->SetPos(top, 2.0f);
        element->SetSize(1e30f, 1e30f);
        MoveMouse(100, 40);
        Frame(element.GetPtr());
        EXPECT_FALSE(element->IsMouseOver()) << top;
    }
}

// --- Input sequences ---

enum Setup {
    // The values are separate bits, so a case can join them with |, as in CHILD_ACTIONS |
    // A_ESCAPE.
    CHILD_ACTIONS = 1,  // A and B have callbacks
    ROOT_ACTION = 2,    // only the container has one
    A_ESCAPE = 4,
    NO_LAYERS = 8,
};

struct InputCase {
    const char* name;
    // Setup flags joined with |. It is an int because joining two enumerators gives an int, not a
    // Setup.
    int setup;
    // Steps: "move x y", "at x y" (the pointer as a button event finds it, with no move),
    // "frame", "down", "up", "esc", "disable" (the container), "hide" (the container).
    const char* script;
    // The whole expected log in exact order; an extra line fails the case just as a missing one
    // does.
    std::vector<std::string> log;
    int clickSounds;
};

void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

class InputTest : public GuiElementTest, public testing::WithParamInterface<InputCase> {};

// A container at (0, 0) with button A at top 1, left 2 and button B at top 3, left 2, both
// 4 x 1: the mouse at (100, 40) is over A, at (100, 100) over B, at (300, 300) over neither.
TEST_P(InputTest, ScreenSequence)
{
    const InputCase& c = GetParam();
    const RCPtr<GuiComposite> root = new GuiComposite;
    const RCPtr<Probe> a = new Probe("A");
    const RCPtr<Probe> b = new Probe("B");
    // A is added before B, and the expected logs rely on that order: in each frame and each
    // release, A's lines come before B's.
    root->AddChild(a);
    root->AddChild(b);
    a->SetSize(4.0f, 1.0f);
    b->SetSize(4.0f, 1.0f);
    a->SetPos(1.0f, 2.0f);
    b->SetPos(3.0f, 2.0f);
    // The layers are optional because the mouse test and the actions have to work for a button
    // that draws nothing.
    if (!(c.setup & NO_LAYERS)) {
        TexturedQuad quad;
        ASSERT_TRUE(quad.SetTexture("gui-red.bmp", ""));
        a->AddLayer(new GuiLayerTq(quad));
        b->AddLayer(new GuiLayerTq(quad));
    }
    if (c.setup & CHILD_ACTIONS) {
        a->SetCallback(&ActA);
        b->SetCallback(&ActB);
    }
    // With this flag alone neither button has an action of its own, so a click on A has to climb
    // to the container to find one.
    if (c.setup & ROOT_ACTION) {
        root->SetCallback(&ActRoot);
    }
    a->SetEscape((c.setup & A_ESCAPE) != 0);
    // Drops the calls recorded while the textures and layers were set up, so that the quads
    // counted at the end come from the script's frames only.
    gl->Clear();

    std::istringstream script(c.script);
    std::string step;
    // Words are split at white space. A step that needs a position reads its two numbers itself,
    // so the next turn of the loop starts at a step name again.
    while (script >> step) {
        if (step == "move") {
            int x = 0;
            int y = 0;
            script >> x >> y;
            MoveMouse(x, y);
        } else if (step == "at") {
            int x = 0;
            int y = 0;
            script >> x >> y;
            SetMousePosition(x, y);
        } else if (step == "frame") {
            Frame(root.GetPtr());
        } else if (step == "down" || step == "up") {
            // Button events go to the container, which hands them on to A and B. The comparison
            // gives true for a press and false for a release.
            root->OnMouseButton(step == "down", MouseModifiers{});
        } else if (step == "esc") {
            // 27 is the ASCII code of the escape key.
            root->OnKey(27);
        } else if (step == "disable") {
            root->SetEnabled(false);
        } else if (step == "hide") {
            root->SetVisible(false);
        } else {
            // FAIL leaves the test at once, so a misspelt step cannot be skipped over unnoticed.
            FAIL() << "unknown step " << step;
        }
    }
    EXPECT_EQ(s_log, c.log);
    EXPECT_EQ(ClickSounds(), c.clickSounds);
    int draws = 0;
    for (const std::string& line : s_log) {
        // Only the lines written by Probe::Draw contain " at "; those for hooks and actions, such
        // as "A press" and "A acts", do not.
        draws += line.find(" at ") != std::string::npos;
    }
    EXPECT_EQ(gl->Count("DrawQuad"), (c.setup & NO_LAYERS) ? 0 : draws) << "one quad for each draw of a one-layer button";
    // Greying a disabled button changes the colour, so this checks that whatever was pushed on the
    // stack while drawing has been popped again.
    EXPECT_EQ(Engine::Instance()->GetColourStackSize(), 0);
}

// A held button is drawn shifted by 0.1 both ways, at 1.1 2.1. Each child is drawn and then
// updated before the next one, which is why "A drag leave" stands between the draws of A and B. A
// release reaches both buttons, pressed or not, so "B release" appears without a "B press"; an
// action needs press and release on the same button. Disabling the container stops the press but
// not the release hooks, while hiding it stops draws and mouse buttons, yet the escape key still
// acts.
INSTANTIATE_TEST_SUITE_P(
    Gui, InputTest,
    testing::Values(
        InputCase{"click",
                  CHILD_ACTIONS,
                  "move 100 40 frame down up frame",
                  {"A at 1 2", "B at 3 2", "A press", "A release", "A acts", "B release", "A at 1 2", "B at 3 2"},
                  1},
        // Held off the button, it stays shifted; the release there clicks nothing.
        InputCase{"press_move_off_release",
                  CHILD_ACTIONS,
                  "move 100 40 frame down frame move 300 300 frame frame up frame",
                  {"A at 1 2", "B at 3 2", "A press", "A at 1.1 2.1", "B at 3 2", "A at 1.1 2.1", "A drag leave",
                   "B at 3 2", "A at 1.1 2.1", "B at 3 2", "A release", "B release", "A at 1 2", "B at 3 2"},
                  0},
        InputCase{"drag_from_a_onto_b",
                  CHILD_ACTIONS,
                  "move 100 40 frame down frame move 100 100 frame up frame",
                  {"A at 1 2", "B at 3 2", "A press", "A at 1.1 2.1", "B at 3 2", "A at 1.1 2.1", "A drag leave",
                   "B at 3 2", "B drag enter", "A release", "B release", "A at 1 2", "B at 3 2"},
                  0},
        // A is still under the mouse and enabled itself when its container is disabled.
        InputCase{"disabled_parent",
                  CHILD_ACTIONS,
                  "move 100 40 frame disable down up frame",
                  {"A at 1 2", "B at 3 2", "A release", "B release", "A at 1 2 grey 0.4", "B at 3 2 grey 0.4"},
                  0},
        InputCase{"child_without_action_in_container_with_one",
                  ROOT_ACTION,
                  "move 100 40 frame down up",
                  {"A at 1 2", "B at 3 2", "A press", "A release", "root acts", "B release"},
                  1},
        // A press is tested where it is made, whatever the last frame saw.
        InputCase{"press_and_release_with_no_move_or_frame_before",
                  CHILD_ACTIONS,
                  "frame at 100 40 down up",
                  {"A at 1 2", "B at 3 2", "A press", "A release", "A acts", "B release"},
                  1},
        InputCase{"moved_onto_a_after_the_last_frame",
                  CHILD_ACTIONS,
                  "move 300 300 frame move 100 40 down up",
                  {"A at 1 2", "B at 3 2", "A press", "A release", "A acts", "B release"},
                  1},
        InputCase{"pressed_on_a_released_on_b_before_a_frame",
                  CHILD_ACTIONS,
                  "move 100 40 frame down at 100 100 up",
                  {"A at 1 2", "B at 3 2", "A press", "A release", "B release"},
                  0},
        InputCase{"esc_with_escape_flag_off", CHILD_ACTIONS, "esc", {}, 0},
        InputCase{"esc_with_escape_flag_on", CHILD_ACTIONS | A_ESCAPE, "esc", {"A acts"}, 1},
        InputCase{"buttons_without_layers",
                  CHILD_ACTIONS | NO_LAYERS,
                  "move 100 40 frame down up",
                  {"A at 1 2", "B at 3 2", "A press", "A release", "A acts", "B release"},
                  1},
        InputCase{"hidden_container",
                  CHILD_ACTIONS | A_ESCAPE,
                  "move 100 40 frame hide frame down up esc",
                  {"A at 1 2", "B at 3 2", "A acts"},
                  1}),
    [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST_F(GuiElementTest, HeldThroughThreeHundredFramesEndsExactlyWhereItWasLoaded)
{
    const RCPtr<GuiComposite> root = new GuiComposite;
    const RCPtr<GuiButton> button = new GuiButton;
    root->AddChild(button);
    // The parent sits off the origin so that the absolute position is a rounded float sum as well:
    // 0.7 + 0.45 for the top and 0.3 + 2 for the left.
    root->SetPos(0.7f, 0.3f);
    button->SetSize(4.0f, 1.0f);
    // Positions that one shift there and back would not give back exactly.
    button->SetPos(0.45f, 2.0f);
    float top = 0.0f;
    float left = 0.0f;
    float absoluteTop = 0.0f;
    float absoluteLeft = 0.0f;
    // The reference values are read back from the button before any press, so the comparison at
    // the end is with the stored floats and not with the literals.
    button->GetPos(top, left);
    button->GetAbsolutePos(absoluteTop, absoluteLeft);

    // (100, 45) is over the button at absolute top 1.15, left 2.3.
    MoveMouse(100, 45);
    Frame(root.GetPtr());
    root->OnMouseButton(true, MouseModifiers{});
    ASSERT_TRUE(button->IsPressed());
    for (int frame = 0; frame < 300; ++frame) {
        // Integer division by 7 makes the mouse stay over the button for frames 0 to 6, off it for
        // 7 to 13, and so on. Frame 299 gives 42, an even number, so the release happens over the
        // button after many drags out and back.
        MoveMouse(frame / 7 % 2 ? 300 : 100, frame / 7 % 2 ? 300 : 45);
        Frame(root.GetPtr());
    }
    root->OnMouseButton(false, MouseModifiers{});
    Frame(root.GetPtr());

    float afterTop = 0.0f;
    float afterLeft = 0.0f;
    button->GetPos(afterTop, afterLeft);
    // Exact equality is intended, not a near comparison: a rounding error left by each shift would
    // add up over the frames, and even one in the last bit must fail here.
    EXPECT_EQ(afterTop, top);
    EXPECT_EQ(afterLeft, left);
    button->GetAbsolutePos(afterTop, afterLeft);
    EXPECT_EQ(afterTop, absoluteTop);
    EXPECT_EQ(afterLeft, absoluteLeft);
}

TEST_F(GuiElementTest, HidingLetsGoOfHoverAndPress)
{
    RCPtr<GuiElement> element = new GuiElement;
    element->SetPos(1.0f, 2.0f);
    element->SetSize(4.0f, 1.0f);
    MoveMouse(100, 40);
    Frame(element.GetPtr());
    element->OnMouseButton(true, MouseModifiers{});
    ASSERT_TRUE(element->IsMouseOver());
    ASSERT_TRUE(element->IsPressed());
    // No frame runs between hiding and the checks, so SetVisible itself has to clear both states
    // and not leave them to the next update.
    element->SetVisible(false);
    EXPECT_FALSE(element->IsMouseOver());
    EXPECT_FALSE(element->IsPressed());
    element->OnMouseButton(true, MouseModifiers{});
    EXPECT_FALSE(element->IsPressed()) << "a hidden element takes no buttons";
}

// --- Actions and the command history ---

TEST_F(GuiElementTest, CommandsThatSucceedAreKeptInOrder)
{
    GuiCommandHistory* history = GuiCommandHistory::Instance();
    // The history is a single shared instance and may already hold commands from earlier tests, so
    // the checks count from its present size and not from zero.
    const size_t before = history->GetCommands().size();
    const RCPtr<GuiCommand> kept = new LogCommand("kept", true);
    const RCPtr<GuiCommand> dropped = new LogCommand("dropped", false);
    const RCPtr<GuiCommand> second = new LogCommand("second", true);
    history->Do(kept);
    history->Do(dropped);
    // A null command is skipped: it adds no line to the log and no entry to the history.
    history->Do(nullptr);
    history->Do(second);
    EXPECT_EQ(s_log, (std::vector<std::string>{"kept done", "dropped done", "second done"}));
    const std::vector<RCPtr<GuiCommand>>& commands = history->GetCommands();
    // Fatal on purpose, as the next checks index two entries past the old size. Three commands
    // ran, but the one that returned false was not kept.
    ASSERT_EQ(commands.size(), before + 2);
    EXPECT_TRUE(commands[before] == kept);
    EXPECT_TRUE(commands[before + 1] == second);
    EXPECT_EQ(history->GetPosition(), static_cast<int>(commands.size()));
}

TEST_F(GuiElementTest, CallbackAndCommandEachReplaceTheOther)
{
    RCPtr<GuiElement> element = new GuiElement;
    // Returns false, so running it leaves nothing behind in the shared history. This pointer also
    // keeps the command alive after SetCallback makes the element drop it.
    const RCPtr<GuiCommand> command = new LogCommand("command", false);
    element->SetCommand(command);
    EXPECT_EQ(command->GetElement(), element.GetPtr());
    element->SetCallback(&ActA);
    EXPECT_FALSE(element->GetCommand());
    element->Click();
    EXPECT_EQ(s_log, std::vector<std::string>{"A acts"});

    s_log.clear();
    element->SetCommand(command);
    EXPECT_EQ(element->GetCallback(), nullptr);
    element->Click();
    EXPECT_EQ(s_log, std::vector<std::string>{"command done"});
    // One sound for the callback click and one for the command click. Clearing the log did not
    // clear the recorded sounds, so both are counted.
    EXPECT_EQ(ClickSounds(), 2);

    // This drops the test's only reference to the element and so destroys it, while the command
    // lives on through its own pointer.
    element = nullptr;
    EXPECT_EQ(command->GetElement(), nullptr) << "the command does not point at a freed element";
}

TEST_F(GuiElementTest, ClickWithoutAnyActionUpTheTreeDoesNothing)
{
    const RCPtr<GuiComposite> root = new GuiComposite;
    const RCPtr<GuiElement> child = new GuiElement;
    root->AddChild(child);
    // The click finds no action on the child and none on its parent, so it must stay silent too:
    // the sound belongs to an action that runs, not to the click.
    child->Click();
    EXPECT_TRUE(s_log.empty());
    EXPECT_EQ(ClickSounds(), 0);
}

} // namespace
