// Containers: positions passed down, menus stacking the buttons their creator makes, and
// sendables sliding to their targets.
#include "support/GuiTesting.h"

#include "core/base/Random.h"
#include "gui/menus/ButtonCreator.h"
#include "gui/menus/GuiMenu.h"
#include "gui/menus/GuiSendable.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/menus/SendableButtonCreator.h"
#include "runtime/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// A button body of size 4 x 1 at left 2, top 3 in face at size 1.
const char* const MENU_BUTTON = "// File version\n1\n1\ngui-red.bmp\n0\n4\n1\n2\n3\nFile caption\nface\n1\n";

// Checks how containers place and own their children, and how a sendable moves over time. The menu
// tests let a creator build buttons from the file written in SetUp, then read the positions back,
// both relative to the parent and absolute. The sliding tests drive a lone sendable through Frame,
// which moves the fixture's clock on before it draws and updates the element, so an expected
// position is a speed times the time passed. SetPos and GetPos take top before left, while SendTo
// takes left before top.
class GuiContainerTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Folder().Write("gui-menu-item.txt", MENU_BUTTON);
    }

    // One frame of dt seconds: the time, then the element drawn and updated.
    void Frame(GuiElement* root, double dt)
    {
        now += dt;
        Engine::Instance()->SetTime(now);
        root->DrawAndUpdate();
    }

    // The button file, the creator and the font are all set before Load, because that is where the
    // buttons are made. The checks inside are EXPECT and not ASSERT, since gtest's ASSERT macros
    // can't be used in a function that returns a value.
    RCPtr<GuiMenu> LoadMenu(const RCPtr<ButtonCreator>& creator)
    {
        creator->SetButtonFile("gui-menu-item.txt");
        RCPtr<GuiMenu> menu = new GuiMenu;
        menu->SetButtonCreator(creator);
        menu->SetFont(face);
        const RCPtr<File> file = TextFile("gui-menu.txt", "3\nNew game\nOptions\nQuit\n");
        // Captured so that a load that succeeds but prints something fails the test too, and so
        // that a failed load shows its reason.
        testing::internal::CaptureStdout();
        const bool loaded = menu->Load(file.GetPtr());
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(loaded) << console;
        EXPECT_EQ(console, "");
        return menu;
    }

    static float Top(const GuiElement& element)
    {
        float top = 0.0f;
        float left = 0.0f;
        element.GetPos(top, left);
        return top;
    }
    static float Left(const GuiElement& element)
    {
        float top = 0.0f;
        float left = 0.0f;
        element.GetPos(top, left);
        return left;
    }
};

TEST_F(GuiContainerTest, MenuStacksItsButtonsAtTheCreatorsSize)
{
    const RCPtr<ButtonCreator> creator = new ButtonCreator;
    creator->SetSize(5.0f, 2.0f);
    creator->SetFontSize(0.5f);
    const RCPtr<GuiMenu> menu = LoadMenu(creator);
    ASSERT_EQ(menu->GetNumChildren(), 3);
    EXPECT_EQ(menu->GetWidth(), 5.0f);
    // Three buttons of height 2 make 6, while the width is that of a single button.
    EXPECT_EQ(menu->GetHeight(), 6.0f);
    const char* const texts[] = {"New game", "Options", "Quit"};
    for (int i = 0; i < 3; ++i) {
        const GuiTextButton* button = dynamic_cast<const GuiTextButton*>(menu->GetChild(i).GetPtr());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Top(*button), 2.0f * i);
        EXPECT_EQ(Left(*button), 0.0f) << "the file's position gives way to the stacking";
        EXPECT_EQ(button->GetWidth(), 5.0f);
        EXPECT_EQ(button->GetHeight(), 2.0f);
        EXPECT_EQ(button->GetCaption().GetText(), texts[i]);
        EXPECT_EQ(button->GetCaption().GetFont(), face);
        EXPECT_EQ(button->GetCaption().GetFontSize(), 0.5f);
        EXPECT_EQ(button->GetParent(), menu.GetPtr());
    }

    // Moving the menu after its load must still carry the buttons along: their absolute tops
    // become 3, 5 and 7.
    menu->SetPos(3.0f, 7.0f);
    for (int i = 0; i < 3; ++i) {
        float top = 0.0f;
        float left = 0.0f;
        menu->GetChild(i)->GetAbsolutePos(top, left);
        EXPECT_EQ(top, 3.0f + 2.0f * i);
        EXPECT_EQ(left, 7.0f);
    }
}

TEST_F(GuiContainerTest, SendableCreatorWrapsEachButtonInASendable)
{
    const RCPtr<SendableButtonCreator> creator = new SendableButtonCreator;
    creator->SetSize(5.0f, 2.0f);
    const RCPtr<GuiMenu> menu = LoadMenu(creator);
    ASSERT_EQ(menu->GetNumChildren(), 3);
    for (int i = 0; i < 3; ++i) {
        const GuiSendable* sendable = dynamic_cast<const GuiSendable*>(menu->GetChild(i).GetPtr());
        ASSERT_NE(sendable, nullptr);
        // The sendable adds no size of its own, so the stacking advances by 0 and all three stay
        // at row 0. The creator's size goes to the button inside.
        EXPECT_EQ(sendable->GetWidth(), 0.0f);
        EXPECT_EQ(sendable->GetHeight(), 0.0f);
        EXPECT_EQ(Top(*sendable), 0.0f);
        EXPECT_EQ(Left(*sendable), 0.0f);
        ASSERT_EQ(sendable->GetNumChildren(), 1);
        const GuiTextButton* button = dynamic_cast<const GuiTextButton*>(sendable->GetChild(0).GetPtr());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetWidth(), 5.0f);
        EXPECT_EQ(button->GetParent(), sendable);
    }
    EXPECT_EQ(menu->GetHeight(), 0.0f) << "the sendables are 0 high until their owner places them";
}

TEST_F(GuiContainerTest, CompositeMovesItsChildrenWithIt)
{
    RCPtr<GuiComposite> outer = new GuiComposite;
    RCPtr<GuiComposite> inner = new GuiComposite;
    const RCPtr<GuiElement> leaf = new GuiElement;
    outer->AddChild(inner);
    inner->AddChild(leaf);
    // Each position is relative to the parent, so the leaf's absolute top is 1 + 3 + 5 = 9 and its
    // left 2 + 4 + 6 = 12.
    leaf->SetPos(1.0f, 2.0f);
    inner->SetPos(3.0f, 4.0f);
    outer->SetPos(5.0f, 6.0f);
    float top = 0.0f;
    float left = 0.0f;
    leaf->GetAbsolutePos(top, left);
    EXPECT_EQ(top, 9.0f);
    EXPECT_EQ(left, 12.0f);
    // With the outer container at the origin, the sums left are 1 + 3 = 4 and 2 + 4 = 6.
    outer->SetAbsolutePos(0.0f, 0.0f);
    leaf->GetAbsolutePos(top, left);
    EXPECT_EQ(top, 4.0f);
    EXPECT_EQ(left, 6.0f);

    // A child held elsewhere outlives its container without pointing at it.
    inner->SetEnabled(false);
    // The leaf was never disabled itself; it answers for its parent's state, and is enabled again
    // below once that parent is gone.
    EXPECT_FALSE(leaf->IsEnabled());
    // This drops only the test's own reference, as the outer container still holds the inner one.
    // Clearing outer next releases both, while leaf stays alive through its own pointer.
    inner = nullptr;
    outer = nullptr;
    EXPECT_EQ(leaf->GetParent(), nullptr);
    EXPECT_TRUE(leaf->IsEnabled());
}

// --- Sliding ---

TEST_F(GuiContainerTest, SideSlideSettlesExactlyOnItsTarget)
{
    const RCPtr<GuiSendable> sendable = new GuiSendable;
    const RCPtr<GuiElement> child = new GuiElement;
    sendable->AddChild(child);
    sendable->SetPos(5.0f, 0.0f);
    Frame(sendable.GetPtr(), 0.025);
    ASSERT_EQ(Left(*sendable), 0.0f) << "at rest until sent";
    // Left 10, top 5: the row is the one it already has, so the slide is purely sideways and has
    // no bounce.
    sendable->SendTo(10.0f, 5.0f, 0.5f);
    // Twenty steps of 0.025 s take the half second; 0.025 s is 0.5 cells at 20 cells a second.
    for (int frame = 1; frame < 20; ++frame) {
        Frame(sendable.GetPtr(), 0.025);
        EXPECT_NEAR(Left(*sendable), 0.5f * frame, 1e-4f) << frame;
        EXPECT_EQ(Top(*sendable), 5.0f);
    }
    // The half second's end lands within float rounding of it, either side: one or two more
    // steps end the slide, exactly on the target, without a bounce.
    for (int frame = 0; frame < 2 && sendable->GetPhase() != GuiSendable::SETTLED; ++frame) {
        Frame(sendable.GetPtr(), 0.025);
    }
    EXPECT_EQ(sendable->GetPhase(), GuiSendable::SETTLED);
    EXPECT_EQ(Left(*sendable), 10.0f);
    EXPECT_EQ(Top(*sendable), 5.0f);
    float top = 0.0f;
    float left = 0.0f;
    child->GetAbsolutePos(top, left);
    EXPECT_EQ(left, 10.0f) << "the child moves with it";
    // A further frame after settling must not carry it past the target.
    Frame(sendable.GetPtr(), 0.025);
    EXPECT_EQ(Left(*sendable), 10.0f);
}

TEST_F(GuiContainerTest, UpwardSlideBouncesThenSettlesExactly)
{
    // The bounce length is random. Drawing one number and then seeding again with the same value
    // lets the sendable draw that same number, so nothing else may call Rand before it does.
    SeedRand(77);
    const float expectedBounce = (static_cast<float>(Rand()) / kRandMax * 0.5f + 1.0f) * 0.05f;
    SeedRand(77);
    const RCPtr<GuiSendable> sendable = new GuiSendable;
    sendable->SetPos(20.0f, 0.0f);
    sendable->SendTo(0.0f, 12.0f, 1.0f);
    const double dt = 0.005;
    // Indexed by phase value, to count the frames spent in each phase.
    int frames[4] = {};
    float last = Top(*sendable);
    // At 0.005 s a frame, the slide takes about 200 frames and each half of the bounce 10 to 15,
    // so the limit of 400 only stops a slide that never settles.
    for (int frame = 0; frame < 400 && sendable->GetPhase() != GuiSendable::SETTLED; ++frame) {
        // Read before the frame runs, so a step counts towards the phase it started in. A step
        // that ends a phase may mix two speeds, which is why its length isn't checked.
        const int phase = sendable->GetPhase();
        Frame(sendable.GetPtr(), dt);
        const float step = Top(*sendable) - last;
        last = Top(*sendable);
        ++frames[phase];
        if (sendable->GetPhase() != phase) {
            continue;  // the step that ends a phase
        }
        // Up the screen is towards row 0: 8 cells a second while sliding, then the bounce at 20.
        const float speed = phase == GuiSendable::SLIDING ? -8.0f : phase == GuiSendable::BOUNCING_UP ? -20.0f : 20.0f;
        EXPECT_NEAR(step, speed * dt, 1e-4) << "phase " << phase << " frame " << frame;
        EXPECT_EQ(Left(*sendable), 0.0f);
    }
    ASSERT_EQ(sendable->GetPhase(), GuiSendable::SETTLED);
    EXPECT_EQ(Top(*sendable), 12.0f);
    EXPECT_FLOAT_EQ(sendable->GetBounceTime(), expectedBounce);
    EXPECT_GE(sendable->GetBounceTime(), 0.05f);
    EXPECT_LE(sendable->GetBounceTime(), 0.075f);
    // A phase can end only on a frame, so its measured length may be off by one dt; the extra
    // hundredth allows for rounding.
    EXPECT_NEAR(frames[GuiSendable::SLIDING] * dt, 1.0, dt * 1.01);
    EXPECT_NEAR(frames[GuiSendable::BOUNCING_UP] * dt, expectedBounce, dt * 1.01);
    EXPECT_NEAR(frames[GuiSendable::COMING_DOWN] * dt, expectedBounce, dt * 1.01);
}

TEST_F(GuiContainerTest, SlideOfNoTimeStaysWhereItIs)
{
    const RCPtr<GuiSendable> sendable = new GuiSendable;
    sendable->SetPos(5.0f, 1.0f);
    // A duration of zero or less gives no usable speed. The sendable must neither move nor jump to
    // the target, and the second value therefore starts from the same place as the first.
    for (const float seconds : {0.0f, -1.0f}) {
        sendable->SendTo(10.0f, 8.0f, seconds);
        for (int frame = 0; frame < 5; ++frame) {
            Frame(sendable.GetPtr(), 0.02);
        }
        EXPECT_EQ(Top(*sendable), 5.0f) << seconds;
        EXPECT_EQ(Left(*sendable), 1.0f) << seconds;
    }
}

TEST_F(GuiContainerTest, NewSlideDuringTheBounceStartsOverFromThere)
{
    const RCPtr<GuiSendable> sendable = new GuiSendable;
    sendable->SetPos(20.0f, 0.0f);
    sendable->SendTo(0.0f, 12.0f, 0.1f);
    for (int frame = 0; frame < 100 && sendable->GetPhase() != GuiSendable::BOUNCING_UP; ++frame) {
        Frame(sendable.GetPtr(), 0.01);
    }
    ASSERT_EQ(sendable->GetPhase(), GuiSendable::BOUNCING_UP);
    // One more frame lifts it clear of the old target. The bounce lasts at least 0.05 s, so 0.01 s
    // can't end it.
    Frame(sendable.GetPtr(), 0.01);
    ASSERT_EQ(sendable->GetPhase(), GuiSendable::BOUNCING_UP);
    const float from = Top(*sendable);
    sendable->SendTo(4.0f, 15.0f, 0.5f);
    EXPECT_EQ(sendable->GetPhase(), GuiSendable::SLIDING);
    Frame(sendable.GetPtr(), 0.01);
    // The new speed comes from the present position and not from the old target. From row 11.8,
    // for example, one frame moves it (15 - 11.8) / 0.5 * 0.01 = 0.064 rows down.
    EXPECT_NEAR(Top(*sendable), from + (15.0f - from) / 0.5f * 0.01f, 1e-4f);
    EXPECT_NEAR(Left(*sendable), 4.0f / 0.5f * 0.01f, 1e-4f);
}

} // namespace
