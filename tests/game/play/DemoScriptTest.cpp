// The demo's script: how "demo-script<n>.txt" reads (times added up, a cut anywhere, a count the
// file does not hold), and how the scripted style fires its key frames at 0.03333 s a frame.
#include "support/CaseName.h"
#include "support/GuiTesting.h"
#include "support/HudTesting.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "game/play/ControlStyleDemo.h"
#include "runtime/Engine.h"
#include "zoo/view/HudMenu.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Both halves go through ReadScript, which feeds script text to the style from an in-memory file.
// The first half compares the key frames, the return value and the console text for whole and cut
// scripts. The second steps the engine's clock by kFrame and tells which frame fired by the
// avatar's destination, and which button was pressed by the run counts of the commands in the
// heads-up menu. A script has to be read before the updates, since a style without frames does
// nothing.
constexpr double kFrame = 0.03333;

// One frame of two lines' worth per field: time, x, y, z, button.
std::string Frame(const char* time, int x, int button)
{
    return std::string(time) + "\n" + std::to_string(x) + "\n0\n" + std::to_string(-x) + "\n" + std::to_string(button) + "\n";
}

// The script read from a file in memory holding body after the version line.
bool ReadScript(ControlStyleDemo* style, const std::string& body, std::string* console)
{
    File file(true, File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer("// File version\n" + body);
    // On a failed open the caller's console string stays as it was.
    if (!file.OpenRead("demo-script0.txt", false, true)) {
        return false;
    }
    testing::internal::CaptureStdout();
    const bool read = style->ReadScript(&file);
    *console = testing::internal::GetCapturedStdout();
    return read;
}

struct ReadCase {
    const char* what;
    // The version number, the count of key frames, then the frames themselves.
    std::string body;
    bool read;
    std::vector<float> times;
    // A line the console must hold; empty: the console stays silent.
    const char* message;
};

const std::string kTwoFrames = Frame("2.0", 1, -1) + Frame("1.5", 2, 0);

class ScriptReading : public testing::TestWithParam<ReadCase>
{
};

TEST_P(ScriptReading, GivesTheFramesReadBeforeAnyCutWithTheTimesAddedUp)
{
    const ReadCase& c = GetParam();
    ControlStyleDemo style;
    std::string console;
    EXPECT_EQ(ReadScript(&style, c.body, &console), c.read) << console;
    std::vector<float> times;
    for (const DemoKeyFrame& frame : style.GetKeyFrames()) {
        times.push_back(frame.time);
    }
    // Exact comparison works here because 2.0, 1.5 and their sum 3.5 have exact float forms.
    EXPECT_EQ(times, c.times);
    if (c.message[0] == '\0') {
        EXPECT_EQ(console, "");
    } else {
        // The added newline demands that the message ends its line; other text may stand before
        // it.
        EXPECT_NE(console.find(std::string(c.message) + "\n"), std::string::npos) << console;
    }
    // Nothing is set aside for frames the file does not hold.
    EXPECT_LE(style.GetKeyFrames().capacity(), 4u);
}

// Each cut ends the second frame one field later, and {2.0f} shows that a frame missing even its
// button is dropped whole. HugeCount announces 2147483647 frames but holds two: both are kept, and
// the read fails at the third one's time.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptReading,
    testing::Values(ReadCase{"TheExample", "1\n2\n" + kTwoFrames, true, {2.0f, 3.5f}, ""},
                    ReadCase{"AnyVersion", "-40\n2\n" + kTwoFrames, true, {2.0f, 3.5f}, ""},
                    ReadCase{"NoCount", "1\n", false, {}, "Expected num key frames"},
                    ReadCase{"CutAtTime", "1\n2\n" + Frame("2.0", 1, -1), false, {2.0f},
                             "Expected demo keyframe relative time"},
                    ReadCase{"CutAtX", "1\n2\n" + Frame("2.0", 1, -1) + "1.5\n", false, {2.0f},
                             "Failed to load demo keyframe relative pos"},
                    ReadCase{"CutAtY", "1\n2\n" + Frame("2.0", 1, -1) + "1.5\n2\n", false, {2.0f},
                             "Failed to load demo keyframe relative pos"},
                    ReadCase{"CutAtZ", "1\n2\n" + Frame("2.0", 1, -1) + "1.5\n2\n0\n", false, {2.0f},
                             "Failed to load demo keyframe relative pos"},
                    ReadCase{"CutAtButton", "1\n2\n" + Frame("2.0", 1, -1) + "1.5\n2\n0\n-2\n", false, {2.0f},
                             "Expected demo keyframe hud button"},
                    ReadCase{"HugeCount", "1\n2147483647\n" + kTwoFrames, false, {2.0f, 3.5f},
                             "Expected demo keyframe relative time"}),
    CaseName());

class ScriptedStyle : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        WriteHudFiles(Folder());
        testing::internal::CaptureStdout();
        const bool built = HudMenu::Instance()->Build();
        // The capture ends before the assertion, which returns from SetUp on failure and would
        // otherwise leave stdout captured.
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(built) << output;
        TutorialBox::Instance()->Unlock();
        TutorialBox::Instance()->Clear();
        style->SetPlayer(RCPtr<CharacterGameObject>(avatar.GetPtr()));
        // A row of three buttons.
        for (int i = 0; i < 3; ++i) {
            // The menu and the fixture share each command, so Runs() sees the presses. Slot i,
            // script button i and entry i of Runs() are the same button.
            commands.push_back(new CountingCommand);
            HudMenu::Instance()->SetButton(i, "button " + std::to_string(i), RCPtr<PetCommand>(commands.back().GetPtr()));
        }
    }
    void TearDown() override
    {
        HudMenu::Instance()->Clear();
        GuiTest::TearDown();
    }

    void Script(const std::string& frames, int count)
    {
        std::string console;
        // A count that does not match the frames fails here, but the assertion leaves only Script,
        // not the test that called it.
        ASSERT_TRUE(ReadScript(style.GetPtr(), "1\n" + std::to_string(count) + "\n" + frames, &console)) << console;
    }
    // One update at the demo's step; the destination afterwards (x of the frame that fired).
    float Update()
    {
        // The clock moves before the style updates, so that the update sees a step of kFrame.
        now += kFrame;
        Engine::Instance()->SetTime(now);
        style->Update();
        return avatar->GetDestination().x;
    }
    std::vector<int> Runs() const
    {
        std::vector<int> runs;
        for (const RCPtr<CountingCommand>& command : commands) {
            runs.push_back(command->runs);
        }
        return runs;
    }

    RCPtr<ControlStyleDemo> style = new ControlStyleDemo;
    RCPtr<PetPlayer> avatar = new PetPlayer;
    std::vector<RCPtr<CountingCommand>> commands;
};

TEST_F(ScriptedStyle, AFrameFiresOnTheFirstUpdateThatReachesItOneAnUpdateThenTheScriptStartsOver)
{
    // Both frames are overdue by the second update: they fire on two successive ones.
    Script(Frame("0.05", 1, -1) + Frame("0.01", 2, -1), 2);
    // The frames are due at 0.05 and 0.06. The first update reaches only 0.03333, the second
    // 0.06666 and the third 0.09999.
    EXPECT_EQ(Update(), 0.0f);
    EXPECT_FALSE(avatar->IsWalking());
    EXPECT_EQ(Update(), 1.0f);
    EXPECT_EQ(style->GetNext(), 1);
    EXPECT_EQ(Update(), 2.0f);
    // An index equal to the number of frames means the script has run out; the next update starts
    // it over.
    EXPECT_EQ(style->GetNext(), 2);
    // After the last one: back to 0 plus this update's step, short of the first frame again.
    Update();
    EXPECT_NEAR(style->GetTime(), kFrame, 1e-6);
    EXPECT_EQ(style->GetNext(), 0);
    // The restarted script is at 0.06666 here, past 0.05 again.
    EXPECT_EQ(Update(), 1.0f);
    EXPECT_EQ(Runs(), (std::vector<int>{0, 0, 0})) << "button -1 only walks";
}

struct PressCase {
    const char* what;
    int button;
    bool cleared;
    std::vector<int> runs;
    // Console lines from the press.
    int lines;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class ScriptedPress : public ScriptedStyle, public testing::WithParamInterface<PressCase>
{
};

TEST_P(ScriptedPress, PressesOnlyAShownButtonOfTheRowOnce)
{
    const PressCase& c = GetParam();
    if (c.cleared) {
        HudMenu::Instance()->Clear();
    }
    // Due at 0.03, the frame fires on the very first update, at 0.03333.
    Script(Frame("0.03", 3, c.button), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Update(), 3.0f) << "the avatar walks whatever the button";
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(avatar->IsWalking());
    EXPECT_EQ(Runs(), c.runs);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), c.lines) << output;
}

// The row has slots 0 to 2. Button 7 runs nothing and prints one line, while a button hidden by
// the cleared menu is passed over silently, as is -1.
INSTANTIATE_TEST_SUITE_P(Buttons, ScriptedPress,
                         testing::Values(PressCase{"None", -1, false, {0, 0, 0}, 0},
                                         PressCase{"Shown", 1, false, {0, 1, 0}, 0},
                                         PressCase{"PastTheRow", 7, false, {0, 0, 0}, 1},
                                         PressCase{"Hidden", 1, true, {0, 0, 0}, 0}),
                         CaseName());

TEST_F(ScriptedStyle, AMissingScriptGivesNoFramesAndFalse)
{
    // Starts with one frame in place, so the empty list below shows that a failed load also drops
    // the frames read earlier.
    Script(Frame("1.0", 1, -1), 1);
    EXPECT_FALSE(style->LoadScript());
    EXPECT_TRUE(style->GetKeyFrames().empty());
}

TEST_F(ScriptedStyle, WithoutFramesNothingHappens)
{
    for (int i = 0; i < 10; ++i) {
        Update();
    }
    EXPECT_FALSE(avatar->IsWalking());
    // Ten steps would add up to 0.3333 if the script's time ran without frames.
    EXPECT_EQ(style->GetTime(), 0.0f);
    EXPECT_EQ(Runs(), (std::vector<int>{0, 0, 0}));
}

} // namespace
