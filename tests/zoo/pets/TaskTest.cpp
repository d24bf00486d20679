// Tasks in a living test zoo: task files read and written back, the state machine (spheres,
// setters, game messages, completion with history and awards), the triggers on a test clock,
// the messages, the awards, the tasks pets set and the "add-task" entry.
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/base/Timestamp.h"
#include "runtime/Engine.h"
#include "support/CaseName.h"
#include "support/LifeFixture.h"
#include "support/MemoryText.h"
#include "support/ShippedData.h"
#include "support/TestBitmap.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/pets/LevelWorkerAddTask.h"
#include "zoo/pets/Pet.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetFood.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/pets/PetTask.h"
#include "zoo/pets/Task.h"
#include "zoo/view/TutorialBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Runs tasks inside a loaded test zoo: task texts go through the loader, frames are stepped, and
// state, messages, awards and saved text are read back. A body put together by TaskBody goes
// either to Loads, which reports the result and the console, or to AddTask, which puts the loaded
// task into the level. LoadLife must come before AddTask, because the task is tied to the current
// level. Time is shared through g_now: the fixture sets it to a fixed noon and makes TestClock the
// source of Timestamp, so a test moves the wall clock by assigning it. Frames and Step move the
// game's own time, apart from g_now.
uint32_t g_now = 0;
// Reads g_now afresh at each call, so a new value counts at once. SetClock is given a plain
// function, which can capture nothing, hence the variable at namespace scope.
Timestamp TestClock() { return Timestamp(g_now); }

// Local time of the fields, as the triggers read it back.
uint32_t LocalSeconds(int year, int month, int day, int hour, int minute)
{
    std::tm fields{};
    // The fields of std::tm count years from 1900 and months from 0, so December 2026 is stored as
    // 126 and 11.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    // A negative value lets mktime find out whether daylight saving applies on that date. A fixed
    // 0 could put summer dates an hour off in some time zones.
    fields.tm_isdst = -1;
    return static_cast<uint32_t>(std::mktime(&fields));
}

// The pieces of a body are joined without separators, so each one has to bring its own closing
// newline.
const char* const ALWAYS = "always\n";
// The message kinds are told apart by number: 0 is a text, 1 a speech bubble, 2 particles and 3 no
// message, which has no lines after it.
const char* const NO_MESSAGE = "3\n";

// A task file body: the sphere, the triggers (name lines with their bodies), messages, awards.
std::string TaskBody(const std::string& start, const std::string& completion, const std::string& awards = "0\n",
                     const std::string& startMessage = NO_MESSAGE, const std::string& endMessage = NO_MESSAGE,
                     const std::string& sphere = "0\n0\n0\n5\n")
{
    // The parameters are not in file order. The file wants the sphere, the start trigger, the
    // start message, the end message, the completion trigger and then the awards; the default
    // sphere is at the origin with radius 5.
    return sphere + start + startMessage + endMessage + completion + awards;
}

class TaskTest : public LifeZooTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the clock and the files written
        // here live inside its lifetime.
        LifeZooTest::SetUp();
        g_now = LocalSeconds(2026, 12, 16, 12, 0);
        Timestamp::SetClock(&TestClock);
        Write("bubble.bmp", MakeBmp(8, 8, Rgb{255, 255, 255}));
        // The billboard names the bitmap written just before. Speech bubble messages in the tests
        // name this file as their background, and a bubble whose background cannot be loaded fails
        // the whole task.
        Write("bubble.bill", "3\nbubble.bmp\n0\n0.5\n2\n");
        Write("heartexplode.txt", "1\ncrate.comp\n3\n0.2\n2.0\n");
    }
    void TearDown() override
    {
        // The clock is shared by the whole process, so it is taken back here; otherwise tests that
        // run later would go on reading this file's g_now.
        Timestamp::SetClock(nullptr);
        LifeZooTest::TearDown();
    }
    // A task loaded from the body (no version), in room 0 of the zoo with the id, in the state.
    RCPtr<Task> AddTask(const std::string& body, int id = 300, int state = Task::STATE_WAITING, int setter = -1)
    {
        // Loads first and sets id, room, state and setter afterwards, since the body holds none of
        // them. The state is put in directly, so a task added as STATE_ACTIVE has not gone through
        // its start: its message mode stays 0 and no start message is shown. A setter of -1 means
        // that no pet set the task.
        const RCPtr<Task> task = new Task;
        MemoryText in(body);
        // An ASSERT macro returns without a value and cannot be used in a function that returns
        // one, so a failed load is recorded and the function goes on.
        EXPECT_TRUE(task->Load(*in.Get())) << body;
        task->SetId(id);
        task->SetRoomId(0);
        task->SetLevel(level.GetPtr());
        task->SetState(state);
        task->SetSetterId(setter);
        level->AddGameObject(RCPtr<GameObject>(task.GetPtr()));
        // The caller's reference keeps the task readable after the level has dropped it, which the
        // tests of removed tasks depend on.
        return task;
    }
    static std::string Saved(const Task& task)
    {
        return SavedText([&task](File* file) { return task.Save(*file); });
    }
    // Whether the task file loads; the console it wrote.
    static bool Loads(const std::string& body, std::string* console = nullptr)
    {
        Task task;
        MemoryText in(body);
        // Only the load runs between the capture and its end, so the console text holds nothing
        // but what the loader printed. It is captured even when the caller passes no string, which
        // keeps expected errors out of the test output.
        testing::internal::CaptureStdout();
        const bool loaded = task.Load(*in.Get());
        const std::string out = testing::internal::GetCapturedStdout();
        if (console) {
            *console = out;
        }
        return loaded;
    }
    static PetPlayerInfo* Player() { return GetPetPlayerInfo(0); }
};

TEST_F(TaskTest, EveryTriggerMessageAndAwardKindSavesToWhatLoadsTheSame)
{
    LoadLife({});
    const std::vector<std::string> triggers = {
        "objective\nor\n2\n5001\n0\n-1\n45\n",
        "time\n-1\n30\n17\n-1\n24\n12\n2026\n3\n",
        "player-moved\n",
        "player-pickup\n3\n",
        "pickup-type\npet-food\n",
        ALWAYS,
        "hungry\n",
        "eats\n",
        "hearts\n10\n",
    };
    const std::vector<std::string> messages = {"0\nFeed me!*\n", "1\nbubble.bill\n2\n1\nrabbit\n", "2\n", NO_MESSAGE};
    // Awards begin with their count. A "message" award lists a name, a delay in seconds, the id of
    // the receiver and the code; "award-lw" wraps a whole zoo entry, here an "add-task" with room,
    // id, file, state and setter.
    const std::vector<std::string> awards = {
        "1\nhearts\n7\n",
        "1\naward-set-activated\npet-food\n",
        "1\naward-lw\nadd-task\n0\n301\ntask.txt\n47\n-1\n",
        "1\nmessage\nopen\n1.5\n110\n49\n",
        "0\n",
    };
    std::vector<std::string> bodies;
    for (const std::string& trigger : triggers) {
        // The same trigger text serves as start and as completion trigger, so both places of the
        // file are read and written for each kind.
        bodies.push_back(TaskBody(trigger, trigger));
    }
    for (const std::string& message : messages) {
        bodies.push_back(TaskBody(ALWAYS, ALWAYS, "0\n", message, message));
    }
    for (const std::string& award : awards) {
        bodies.push_back(TaskBody(ALWAYS, ALWAYS, award));
    }
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        Task first;
        MemoryText in(body);
        ASSERT_TRUE(first.Load(*in.Get()));
        // The first save, not the body, is the text to compare with: saving adds comment lines
        // that the hand-written body lacks.
        const std::string saved = Saved(first);
        Task second;
        MemoryText again(saved);
        ASSERT_TRUE(second.Load(*again.Get())) << saved;
        EXPECT_EQ(Saved(second), saved);
        // Equal saves alone would not show a part lost in the first save, as the second task would
        // lack it too. The type name and the number of awards are therefore compared with the task
        // loaded from the original body.
        EXPECT_EQ(std::string(second.GetStartTrigger()->GetTypeName()), first.GetStartTrigger()->GetTypeName());
        EXPECT_EQ(second.GetAwards().size(), first.GetAwards().size());
    }
}

// The tutorial's last step asks for more than twenty hearts; its trigger holds at 21, not at 20.
TEST_F(TaskTest, TheTutorialsHeartsStepCompletesAtTheHeartsItsTextAsksFor)
{
    LoadLife({});
    // Reads a whole data file into a string. A file that cannot be opened gives an empty string,
    // which then fails the checks on the text and the header below.
    const auto shipped = [](const std::string& name) {
        std::ifstream in(std::string(TOVU_BUILD_DATA_DIR) + "/" + name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Pins the sentence the player reads, so that changing either the text or the number in the
    // task file alone makes this test fail.
    EXPECT_THAT(shipped("english.txt"), testing::HasSubstr("\n144=Feed your pets when they ask and they will give you "
                                                           "hearts. Collect more than twenty hearts to build with "
                                                           "crates!\n"));
    std::string body = shipped("tutorial-task5.txt");
    const std::string header = "// File version\n1\n";
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the file begins with the header. The header is then cut off because AddTask takes a body
    // without a version.
    ASSERT_EQ(body.rfind(header, 0), 0u) << body;
    body.erase(0, header.size());
    const RCPtr<Task> task = AddTask(body);
    // The trigger is asked directly, with no frames run, so the result depends on the hearts alone
    // and not on whether the task has started.
    TaskTrigger* const completion = task->GetCompletionTrigger();
    ASSERT_NE(completion, nullptr);
    // The numbers rely on the player starting with no hearts: 20 is not more than 20, and one more
    // makes 21.
    Player()->AddHearts(20);
    EXPECT_FALSE(completion->IsTriggered());
    Player()->AddHearts(1);
    EXPECT_TRUE(completion->IsTriggered());
}

TEST_F(TaskTest, BadTaskFilesFailWithTheirPartsMessage)
{
    LoadLife({});
    struct Case
    {
        const char* what;
        std::string body;
        const char* console;
    };
    // Each body is sound up to one point and is cut short or wrong there, so the console text
    // shows which part gave up. For example, "always", "3" and then nothing passes the start
    // trigger and the start message and fails at the end text. Cases of later parts use TaskBody
    // to get past the earlier ones.
    const Case cases[] = {
        {"no sphere", "", "Task: failed to load b sphere"},
        {"no trigger", "0\n0\n0\n5\n", "Task: expected trigger name"},
        {"unknown trigger", "0\n0\n0\n5\nsometimes\n", "Task: bad trigger type name"},
        {"short time", "0\n0\n0\n5\ntime\n-1\n30\n", "Expected time trigger"},
        {"objective operator", "0\n0\n0\n5\nobjective\nxor\n0\n", "Expected operator, e.g. \"and\"."},
        {"message number", "0\n0\n0\n5\nalways\n4\n", "Task: failed to load start text"},
        {"end message", "0\n0\n0\n5\nalways\n3\n", "Task: failed to load end text"},
        {"not a billboard", TaskBody(ALWAYS, ALWAYS, "0\n", "1\ncrate.comp\n0\n1\n6005\n"), "Failed to load speech BG"},
        {"a billboard outside", TaskBody(ALWAYS, ALWAYS, "0\n", "1\n../bubble.bill\n0\n1\n6005\n"), "Failed to load speech BG"},
        {"function 3", TaskBody(ALWAYS, ALWAYS, "0\n", "1\nbubble.bill\n3\n1\nx\n"), "Bad speech object function ID"},
        {"short arguments", TaskBody(ALWAYS, ALWAYS, "0\n", "1\nbubble.bill\n0\n99\n6005\n"), "Expected function arg"},
        {"completion", "0\n0\n0\n5\nalways\n3\n3\n", "Task: expected completion trigger name"},
        {"award count", TaskBody(ALWAYS, ALWAYS, ""), "Expected num awards"},
        {"unknown award", TaskBody(ALWAYS, ALWAYS, "1\ncake\n"), "Bad award type"},
        {"award body", TaskBody(ALWAYS, ALWAYS, "1\nhearts\n"), "Failed to load award"},
        {"unknown worker", TaskBody(ALWAYS, ALWAYS, "1\naward-lw\nadd-cake\n"), "Bad worker name: add-cake"},
    };
    for (const Case& c : cases) {
        std::string console;
        EXPECT_FALSE(Loads(c.body, &console)) << c.what;
        // Looks for a part of the output only, so other lines printed on the way out of a failed
        // load do not matter.
        EXPECT_THAT(console, testing::HasSubstr(c.console)) << c.what;
    }
}

// A number of a task that the game cannot hold or use is damage, named as it fails the load.
TEST_F(TaskTest, ANumberOutOfItsRangeIsDamage)
{
    LoadLife({});
    const std::string sphere = "0\n0\n0\n5\n";
    struct Case
    {
        const char* what;
        std::string body;
        const char* console;
    };
    // The limits depend on what is counted: amounts of hearts go from 0 to 999999999, while counts
    // of awards, objectives and pick-ups may go up to 2147483647, the largest 32-bit int. The play
    // time of 1e30 is printed as 1000000015047466219876688855040 because that is the float nearest
    // to it.
    const Case cases[] = {
        {"award hearts past the most", TaskBody(ALWAYS, ALWAYS, "1\nhearts\n2147483647\n"),
         "Number 2147483647 is out of range, 0 to 999999999."},
        {"award hearts below none", TaskBody(ALWAYS, ALWAYS, "1\nhearts\n-5\n"), "Number -5 is out of range, 0 to 999999999."},
        {"awards below none", TaskBody(ALWAYS, ALWAYS, "-1\n"), "Number -1 is out of range, 0 to 2147483647."},
        {"a hearts trigger past the most", sphere + "hearts\n2147483647\n", "Number 2147483647 is out of range, 0 to 999999999."},
        {"a hearts trigger below none", sphere + "hearts\n-1\n", "Number -1 is out of range, 0 to 999999999."},
        {"a play time of ages", sphere + "time\n1e30\n0\n0\n0\n0\n0\n0\n", "Number 1000000015047466219876688855040.000000 is out of range"},
        {"objectives below none", sphere + "objective\nand\n-1\n", "Number -1 is out of range, 0 to 2147483647."},
        {"pick-ups below none", sphere + "player-pickup\n-3\n", "Number -3 is out of range, 0 to 2147483647."},
    };
    for (const Case& c : cases) {
        std::string console;
        EXPECT_FALSE(Loads(c.body, &console)) << c.what;
        EXPECT_THAT(console, testing::HasSubstr(c.console)) << c.what;
    }
}

TEST_F(TaskTest, TasksInsideAwardsNestNoDeeperThanEight)
{
    LoadLife({});
    // Each level: a task whose award is a worker holding a task of the next level.
    const auto nested = [](int depth) {
        // Builds from the inside out. The innermost task has no awards, and each pass wraps the
        // body so far in one more task, so nested(1) is a single task and nested(3) runs the loop
        // twice. The ids 401, 402 and so on differ from level to level.
        std::string body = TaskBody(ALWAYS, ALWAYS);
        for (int i = 1; i < depth; ++i) {
            body = TaskBody(ALWAYS, ALWAYS, "1\naward-lw\ngame_objects\n" + std::to_string(400 + i) + "\ntask\n0\n" + body + "end\n");
        }
        return body;
    };
    // Tests both sides of the limit: a depth of exactly MAX_NESTING loads, and one level more is
    // refused with a message.
    EXPECT_TRUE(Loads(nested(Task::MAX_NESTING)));
    std::string console;
    EXPECT_FALSE(Loads(nested(Task::MAX_NESTING + 1), &console));
    EXPECT_THAT(console, testing::HasSubstr("Task: nested too deep"));
}

TEST_F(TaskTest, ASphereOfRadiusNoughtOrOnlyTouchingTheAvatarNeverStarts)
{
    LoadLife({});
    // The cases are placed relative to the avatar's real sphere, so they hold whatever its size
    // and starting place are.
    const BoundingSphere* const avatar = Avatar()->GetBoundingSphere();
    ASSERT_NE(avatar, nullptr);
    const Vec3f c = avatar->GetCentre();
    const float r = avatar->GetRadius();
    struct Case
    {
        const char* what;
        float x, radius;
        int state;
    };
    // The centres lie apart along x only. At r + 2.0 the distance equals the sum of the radii,
    // which does not count as inside; at r + 1.9 the spheres overlap by 0.1 and the task starts.
    // Radius 0 keeps a task waiting even right on the avatar's centre.
    const Case cases[] = {{"radius 0 on the avatar", c.x, 0.0f, Task::STATE_WAITING},
                          {"touching", c.x + r + 2.0f, 2.0f, Task::STATE_WAITING},
                          {"overlapping", c.x + r + 1.9f, 2.0f, Task::STATE_ACTIVE}};
    int id = 300;
    for (const Case& k : cases) {
        const std::string sphere = std::to_string(k.x) + "\n" + std::to_string(c.y) + "\n" + std::to_string(c.z) + "\n" +
                                   std::to_string(k.radius) + "\n";
        // A completion of more than 1000 hearts is out of reach here, so a task that starts stays
        // STATE_ACTIVE instead of running on to STATE_DONE. Earlier tasks remain in the level,
        // hence a new id for each case.
        const RCPtr<Task> task = AddTask(TaskBody(ALWAYS, "hearts\n1000\n", "0\n", NO_MESSAGE, NO_MESSAGE, sphere), id++);
        Frames(3);
        EXPECT_EQ(task->GetState(), k.state) << k.what;
    }
}

TEST_F(TaskTest, ACompletedTaskRecordsHistoryThenGivesItsAwardsInOrderOnce)
{
    const PetSpec rabbit = At(5001, 1.0f);
    LoadLife({rabbit});
    Pet* const pet = PetOf(5001);
    // The completion asks that object -1, which stands for the setter, is in state 0. The rabbit
    // is, so the task can finish on the first frame after it starts.
    const RCPtr<Task> task = AddTask(
        TaskBody(ALWAYS, "objective\nand\n1\n-1\n0\n", "3\nhearts\n4\naward-set-activated\npet-food\nhearts\n0\n"), 300,
        Task::STATE_WAITING, 5001);
    // AddTask only tells the task who its setter is. The link from the pet back to the task is
    // made by hand, so that its clearing can be seen later.
    pet->SetTask(task.GetPtr());
    EXPECT_EQ(pet->GetTask(), task.GetPtr());
    // Started in one frame, done in the next.
    Frames(1);
    EXPECT_EQ(task->GetState(), Task::STATE_ACTIVE);
    // Message mode 1 goes with the start message and 2 with the end message; a task that has shown
    // neither is at 0.
    EXPECT_EQ(task->GetMessageMode(), 1);
    Frames(1);
    EXPECT_EQ(task->GetState(), Task::STATE_DONE);
    EXPECT_EQ(task->GetMessageMode(), 2);
    ASSERT_EQ(Player()->GetTaskHistory().GetEntries().size(), 1u);
    EXPECT_EQ(Player()->GetTaskHistory().GetEntries()[0].setterId, 5001);
    // Running frames does not change g_now, so the recorded time can be compared exactly.
    EXPECT_EQ(Player()->GetTaskHistory().GetEntries()[0].time, static_cast<int>(g_now));
    EXPECT_EQ(Player()->GetPendingHearts(), 4);
    EXPECT_TRUE(IsTypeActivated("pet-food"));
    // An objective has no pet: the setter's task is cleared all the same.
    EXPECT_EQ(pet->GetTask(), nullptr);
    // A finished task stays in the level and goes on being updated. More frames must add neither a
    // second history entry nor another 4 hearts.
    Frames(5);
    EXPECT_EQ(Player()->GetTaskHistory().GetEntries().size(), 1u);
    EXPECT_EQ(Player()->GetPendingHearts(), 4);

    // A task without a setter is recorded too, with -1 in place of the pet's id.
    const RCPtr<Task> bare = AddTask(TaskBody(ALWAYS, ALWAYS), 301);
    Frames(2);
    EXPECT_EQ(bare->GetState(), Task::STATE_DONE);
    EXPECT_EQ(Player()->GetTaskHistory().GetEntries().size(), 2u);
    EXPECT_EQ(Player()->GetTaskHistory().GetEntries()[1].setterId, -1);
}

// The text a task starts with tells the player what to do: once that is done it goes, shown or
// waiting its turn behind another text, and the text the task ends with comes in its turn.
struct StepTextCase {
    const char* what;
    // Shown before the task starts ("" for none).
    const char* before;
    // The text in the box once the task is done, and below it the number of texts queued behind
    // that one; the text on show is not counted.
    const char* showsAfter;
    size_t waitingAfter;
};

class TaskStepTexts : public TaskTest, public testing::WithParamInterface<StepTextCase>
{
};

TEST_P(TaskStepTexts, GoOnceTheStepIsDone)
{
    const StepTextCase& c = GetParam();
    LoadLife({});
    // The earlier text has to be in the box before the task starts, so that the start text is
    // forced to queue behind it.
    if (*c.before) {
        TutorialBox::Instance()->AddText(c.before);
    }
    const RCPtr<Task> task = AddTask(TaskBody(ALWAYS, "hearts\n5\n", "0\n", "0\nWalk about\n", "0\nWell walked\n"));
    Frames(2);
    task->Draw();
    ASSERT_EQ(task->GetState(), Task::STATE_ACTIVE) << c.what;
    EXPECT_EQ(BoxText(), *c.before ? c.before : "Walk about") << c.what;
    // The completion wants more than 5 hearts, so 6 is the smallest whole number that ends the
    // step.
    Player()->AddHearts(6);
    Frames(2);
    task->Draw();
    ASSERT_EQ(task->GetState(), Task::STATE_DONE) << c.what;
    EXPECT_EQ(BoxText(), c.showsAfter) << c.what;
    // In the second case "Read me first" is still on show. "Walk about" has left the queue and
    // "Well walked" has joined it, which makes 1; a start text left behind would make it 2.
    EXPECT_EQ(TutorialBox::Instance()->GetQueueLength(), c.waitingAfter) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, TaskStepTexts,
                         testing::Values(StepTextCase{"its text showing", "", "Well walked", 0},
                                         StepTextCase{"its text waiting", "Read me first", "Read me first", 1}),
                         TovuTest::CaseName());

TEST_F(TaskTest, ATaskEndsWithItsSetterAndAGameMessageStartsItWithoutAStartMessage)
{
    const PetSpec rabbit = At(5001, 1.0f);
    PetSpec other = rabbit;
    other.id = 5002;
    LoadLife({rabbit, other});
    // One task is waiting and one is active, so losing the setter is tried in both states. The
    // third has no setter at all and shows that -1 is not taken for a pet that has gone.
    const RCPtr<Task> gone = AddTask(TaskBody(ALWAYS, "hearts\n1000\n"), 300, Task::STATE_WAITING, 5001);
    const RCPtr<Task> dead = AddTask(TaskBody(ALWAYS, "hearts\n1000\n"), 301, Task::STATE_ACTIVE, 5002);
    const RCPtr<Task> none = AddTask(TaskBody(ALWAYS, "hearts\n1000\n"), 302, Task::STATE_ACTIVE);
    // There are two ways to lose a setter: one rabbit is erased from the engine, the other is
    // still there but marked as removed.
    Engine::Instance()->EraseGameObject(5001);
    PetOf(5002)->SetState(GameObject::STATE_REMOVED);
    Frames(1);
    EXPECT_EQ(gone->GetState(), GameObject::STATE_REMOVED);
    EXPECT_EQ(dead->GetState(), GameObject::STATE_REMOVED);
    EXPECT_EQ(none->GetState(), Task::STATE_ACTIVE);

    // A message's code is the new state: no start message, and no Reset of the trigger. A
    // "player-moved" never reset measures from where the avatar stood when first asked, not
    // from the origin (a task saved active and loaded again would be done at once).
    Avatar()->SetOrientation(Orientation(6.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    // State 0 is none of waiting, active or done, so the task does nothing until the message
    // arrives.
    const RCPtr<Task> sent = AddTask(TaskBody(ALWAYS, "player-moved\n", "0\n", "0\nHello*\n"), 303, 0);
    testing::internal::CaptureStdout();
    Frames(3);
    // The comparison is exact: three frames in the unknown state print the warning once, not three
    // times.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unexpected state for task!\n");
    // The message is sent without delay to object 303, and its code is the state the task is to
    // take.
    Engine::Instance()->SendGameMessage(new Message("go", 0.0f, 0, 303, Task::STATE_ACTIVE));
    EXPECT_EQ(sent->GetMessageMode(), 0);
    Frames(1);
    EXPECT_EQ(sent->GetState(), Task::STATE_ACTIVE);
    // From 6.0 to 11.01 is 5.01, just past the 5.0 that counts. Measured from the origin, the 6.0
    // would already have finished the task one frame earlier, where it is still expected to be
    // active.
    Avatar()->SetOrientation(Orientation(11.01f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(sent->GetState(), Task::STATE_DONE);
    // The task went from start to end without its "Hello*" reaching the box, since its message
    // mode was 0 when it became active.
    EXPECT_EQ(BoxText(), "");
}

TEST_F(TaskTest, TriggersOnTheTestClock)
{
    const PetSpec rabbit = At(5001, 1.0f);
    LoadLife({rabbit});
    Pet* const pet = PetOf(5001);
    // Splits a body as a task file does: the first line picks the type and the rest is read by
    // that trigger. The pet is set before Reset, and the question is asked once on a new trigger,
    // so no answer depends on an earlier one.
    const auto triggered = [](const std::string& body, int setter = -1) {
        std::string name;
        MemoryText in(body);
        EXPECT_TRUE(in->GetDataLine(&name));
        const RCPtr<TaskTrigger> trigger = CreateTaskTrigger(name);
        EXPECT_TRUE(trigger);
        EXPECT_TRUE(trigger->Load(in.Get()));
        trigger->SetPetId(setter);
        trigger->Reset();
        return trigger->IsTriggered();
    };
    struct ClockCase
    {
        const char* body;
        uint32_t now;
        bool expected;
    };
    // A field of -1 is left open. The third value is the hour and the seventh the year, and with
    // these settings the trigger holds up to the end of the named hour or year: hour 17 holds at
    // 0:00 and 17:59 but not at 18:00, and 2008 holds until its last minute.
    const ClockCase clocks[] = {
        {"time\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n0\n", LocalSeconds(2030, 1, 1, 0, 0), true},
        {"time\n-1\n-1\n17\n-1\n-1\n-1\n-1\n0\n", LocalSeconds(2026, 12, 16, 17, 59), true},
        {"time\n-1\n-1\n17\n-1\n-1\n-1\n-1\n0\n", LocalSeconds(2026, 12, 16, 18, 0), false},
        {"time\n-1\n-1\n17\n-1\n-1\n-1\n-1\n0\n", LocalSeconds(2026, 12, 16, 0, 0), true},
        {"time\n-1\n-1\n-1\n-1\n-1\n-1\n2008\n0\n", LocalSeconds(2008, 12, 31, 23, 59), true},
        {"time\n-1\n-1\n-1\n-1\n-1\n-1\n2008\n0\n", LocalSeconds(2009, 1, 1, 0, 0), false},
    };
    for (const ClockCase& c : clocks) {
        g_now = c.now;
        EXPECT_EQ(triggered(c.body), c.expected) << c.body << " at " << Timestamp(c.now).ToString();
    }
    // Seconds 0 or more: play time, not the clock.
    EXPECT_FALSE(triggered("time\n0\n-1\n-1\n-1\n-1\n-1\n-1\n0\n"));
    // Play time has to be more than the number given. Before this step it is not above 0; after
    // half a second it is above 0 but not above 0.5. The player's own update is what takes the
    // step into the play time.
    Step(0.5);
    Player()->Update();
    EXPECT_TRUE(triggered("time\n0\n-1\n-1\n-1\n-1\n-1\n-1\n0\n"));
    EXPECT_FALSE(triggered("time\n0.5\n-1\n-1\n-1\n-1\n-1\n-1\n0\n"));

    // Hearts and hunger are strict limits too: 10 does not hold for 10, while 11 hearts or a
    // hunger of 10.01 do.
    Player()->AddHearts(10);
    EXPECT_FALSE(triggered("hearts\n10\n"));
    Player()->AddHearts(1);
    EXPECT_TRUE(triggered("hearts\n10\n"));

    pet->GetStats()->SetHunger(10.0f);
    EXPECT_FALSE(triggered("hungry\n", 5001));
    pet->GetStats()->SetHunger(10.01f);
    EXPECT_TRUE(triggered("hungry\n", 5001));
    // The same question without a setter has no pet to look at and answers no, though the rabbit
    // is hungry.
    EXPECT_FALSE(triggered("hungry\n"));
    EXPECT_FALSE(triggered("eats\n", 5001));

    // "player-moved" measures from where the avatar stood at Reset: a walk that has ended there,
    // however short, or more than 5.0 while it still walks.
    struct MovedCase
    {
        const char* what;
        Vec3f to;
        bool walking;
        bool expected;
    };
    // The start is (1, 0, 2). Standing still, 0.2 aside is too little and a change of height alone
    // does not count, while 1.5 along z does. While walking, the same 1.5 is not enough, and
    // neither is exactly 5.0; 5.01 is.
    const MovedCase moves[] = {
        {"stood where it was", {1.0f, 0.0f, 2.0f}, false, false},
        {"settled a little", {1.2f, 0.0f, 2.0f}, false, false},
        {"landed from above", {1.0f, 3.0f, 2.0f}, false, false},
        {"a short walk ended", {1.0f, 0.0f, 0.5f}, false, true},
        {"a short walk under way", {1.0f, 0.0f, 0.5f}, true, false},
        {"5.0 on while walking", {6.0f, 0.0f, 2.0f}, true, false},
        {"beyond 5.0 while walking", {6.01f, 0.0f, 2.0f}, true, true},
    };
    for (const MovedCase& m : moves) {
        const RCPtr<TaskTrigger> moved = CreateTaskTrigger("player-moved");
        // A row that walks leaves its destination behind, so the avatar is stopped before the next
        // start point is set.
        Avatar()->StandStill();
        Avatar()->SetOrientation(Orientation(1.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f));
        moved->Reset();
        Avatar()->SetOrientation(Orientation(m.to.x, m.to.y, m.to.z, 0.0f, 0.0f, 0.0f));
        if (m.walking) {
            // The destination is set after the avatar has been moved, so that the trigger finds it
            // at the test position and still walking.
            Avatar()->SetDestination(Vec3f(9.0f, 0.0f, 9.0f));
        }
        EXPECT_EQ(moved->IsTriggered(), m.expected) << m.what;
    }
    Avatar()->StandStill();

    EXPECT_TRUE(triggered("player-pickup\n0\n"));
    EXPECT_FALSE(triggered("player-pickup\n3\n"));
    Avatar()->SetCarried(pet);
    EXPECT_FALSE(triggered("player-pickup\n0\n"));
    // The number 3 is not compared with how many are carried: one pet is enough. A number of 0
    // asks for empty hands instead, as the checks before show.
    EXPECT_TRUE(triggered("player-pickup\n3\n"));
    EXPECT_TRUE(triggered("pickup-type\npet\n"));
    // The type name is matched with its case, so "Pet" is not "pet".
    EXPECT_FALSE(triggered("pickup-type\nPet\n"));
    Avatar()->DropCarried();
    // The objectives below ask for the rabbit in state 0, so it is put back there after being
    // carried.
    pet->SetState(0);

    // Objectives over missing objects, and the setter named by -1.
    EXPECT_TRUE(triggered("objective\nand\n2\n7001\n0\n7002\n45\n"));
    EXPECT_FALSE(triggered("objective\nor\n2\n7001\n0\n7002\n45\n"));
    EXPECT_TRUE(triggered("objective\nand\n1\n-1\n0\n", 5001));
    EXPECT_FALSE(triggered("objective\nand\n1\n-1\n9\n", 5001));
    // The -1 may stand anywhere in the list: the first objective is missing and the second finds
    // the setter in state 0, which is enough for "or".
    EXPECT_TRUE(triggered("objective\nor\n2\n7001\n9\n-1\n0\n", 5001));
    const RCPtr<TaskTrigger> objective = CreateTaskTrigger("objective");
    MemoryText in("and\n1\n-1\n0\n");
    ASSERT_TRUE(objective->Load(in.Get()));
    objective->SetPetId(5001);
    EXPECT_EQ(objective->GetPet(), nullptr);
}

TEST_F(TaskTest, EatsCompletesOnTheMealsFrameOrTheNextByTheTasksPlaceInTheUpdate)
{
    // The setter is a dinosaur whose decision, in its own update, starts the meal of the rabbit
    // beside it: its hunger is 0 from then until its next update.
    struct Case
    {
        const char* what;
        int taskId;
        bool unseen;
        int frames;
    };
    // The last number is how many frames after the meal the task is done. Objects are updated in
    // order of id: task 30000 comes after dinosaur 5005 and sees the hunger of 0 in the same
    // frame, while task 4000 has already had its turn and sees it at the start of the next, before
    // the dinosaur's own update.
    const Case cases[] = {{"task after the pet", 30000, false, 0},
                          {"task before the pet", 4000, false, 1},
                          {"task before the pet, out of view", 4000, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings are written before the zoo is loaded, so the pets of this case start out
        // with them.
        UsePetSettings(c.unseen ? "pet-nif-update-time 1.0\n" : "pet-nif-update-time 0\n");
        PetSpec dino;
        dino.id = 5005;
        dino.carnivore = true;
        PetSpec rabbit = dino;
        rabbit.id = 5001;
        rabbit.carnivore = false;
        rabbit.x = 1.0f;
        rabbit.size = 0.6f;
        LoadLife({rabbit, dino});
        Pet* const setter = PetOf(5005);
        setter->SetWantedFood("rabbit");
        setter->GetStats()->SetHunger(5.0f);
        const RCPtr<Task> task = AddTask(TaskBody(ALWAYS, "eats\n"), c.taskId, Task::STATE_ACTIVE, 5005);
        // With a hunger of 5.0 the trigger must not hold yet. This shows that the task is still
        // open before the meal and is not completed by the start values.
        Frames(2);
        ASSERT_EQ(task->GetState(), Task::STATE_ACTIVE);
        // The dinosaur is told of the rabbit and made to decide again without delay, so the meal
        // comes from its next update and not from this call.
        setter->UpdateNearbyObject(PetOf(5001));
        setter->ReDecide(0.0f);
        int meal = -1;
        int done = -1;
        // Notes the first frame of the meal and of the completion. The limit of 40 frames ends the
        // loop if the task never finishes; done is then still -1, the difference is negative and
        // the check below fails.
        for (int frame = 0; frame < 40 && done < 0; ++frame) {
            Frames(1);
            if (meal < 0 && setter->GetPetsEaten() == 1) {
                meal = frame;
            }
            if (task->GetState() == Task::STATE_DONE) {
                done = frame;
            }
        }
        ASSERT_GE(meal, 0);
        EXPECT_EQ(done - meal, c.frames);
        EXPECT_EQ(setter->GetWantedFood(), "");
    }
}

TEST_F(TaskTest, AMessageOfTextShowsOnceAndABubbleShowsItsObjectOnlyWhenItCan)
{
    const PetSpec rabbit = At(5001, 1.0f);
    PetSpec cat = rabbit;
    cat.id = 5002;
    cat.x = 3.0f;
    // A fruit in the other room: a bubble asking for one by name finds it wherever it is.
    LoadLife({rabbit, cat}, "pet-food\n1\ncrate.comp\n2\n0\n2\n0\n0\n0\n");
    // The food gets its id when the zoo is loaded, so it is looked up by type. Objects of other
    // types leave the value found so far unchanged.
    int fruit = -1;
    for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
        fruit = dynamic_cast<const PetFood*>(object.GetPtr()) ? id : fruit;
    }
    ASSERT_NE(fruit, -1) << loadConsole;
    const RCPtr<Task> text = AddTask(TaskBody(ALWAYS, "hearts\n1000\n", "0\n", "0\nFeed me!*\n"), 300);
    Frames(1);
    // Drawing repeats many times while a task is active. The text must be handed to the box once,
    // so after 100 draws no copy is waiting behind it.
    for (int i = 0; i < 100; ++i) {
        text->Draw();
    }
    EXPECT_EQ(BoxText(), AsShown("Feed me!*"));
    EXPECT_EQ(TutorialBox::Instance()->GetQueueLength(), 0u);

    struct Case
    {
        const char* what;
        std::string bubble;
        int setter;
        int target;
    };
    // The bubble's first number after the file picks how the target is found: 0 takes an id, 1
    // food by its file name and 2 a kind of pet. A target of -1 means that nothing was found or
    // that there is no setter to ask.
    const Case cases[] = {
        {"an id", "1\nbubble.bill\n0\n1\n6005\n", 5001, 6005},
        {"a fruit by name", "1\nbubble.bill\n1\n1\ncrate.comp\n", 5001, fruit},
        {"no fruit of that name", "1\nbubble.bill\n1\n1\nfruit9.comp\n", 5002, -1},
        {"a rabbit in the room", "1\nbubble.bill\n2\n1\nrabbit\n", 5002, 5001},
        {"no setter", "1\nbubble.bill\n2\n1\nrabbit\n", -1, -1},
        {"nothing of that kind", "1\nbubble.bill\n2\n1\nemu\n", 5001, -1},
    };
    int id = 301;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RCPtr<Task> task = AddTask(TaskBody(ALWAYS, "hearts\n1000\n", "0\n", c.bubble), id++, Task::STATE_ACTIVE, c.setter);
        task->Update();
        // Started by its state, the message mode is still 0: show the start message directly.
        task->GetStartMessage()->Show();
        EXPECT_EQ(static_cast<TaskSpeechBubble*>(task->GetStartMessage())->GetTargetId(), c.target);
    }
    // A search that succeeds also sets what the setter wants to eat. The later search for an emu
    // found nothing and left the wish for "crate.comp" in place.
    EXPECT_EQ(PetOf(5001)->GetWantedFood(), "crate.comp");
    EXPECT_EQ(PetOf(5002)->GetWantedFood(), "rabbit");

    // Drawn: the spin grows while the bubble shows, and not while its setter is carried, being
    // eaten or the camera looks from overhead.
    const RCPtr<Task> shown = AddTask(TaskBody(ALWAYS, "hearts\n1000\n", "0\n", "1\nbubble.bill\n2\n1\nrabbit\n"), 310,
                                      Task::STATE_ACTIVE, 5002);
    auto* const bubble = static_cast<TaskSpeechBubble*>(shown->GetStartMessage());
    // The spin follows game time, so each check steps the time first; without the step an
    // unchanged spin would prove nothing.
    Step(0.1);
    bubble->Show();
    const float spin = bubble->GetSpin();
    EXPECT_GT(spin, 0.0f);
    Avatar()->SetCarried(PetOf(5002));
    Step(0.1);
    bubble->Show();
    EXPECT_EQ(bubble->GetSpin(), spin);
    // Each hindrance is taken away before the next one is set up, so that an unchanged spin has
    // one cause at a time.
    Avatar()->DropCarried();
    GetPetCamera(0)->SetOverhead(true);
    Step(0.1);
    bubble->Show();
    EXPECT_EQ(bubble->GetSpin(), spin);
    GetPetCamera(0)->SetOverhead(false);
    PetOf(5002)->SetState(GameObject::STATE_DYING);
    Step(0.1);
    bubble->Show();
    EXPECT_EQ(bubble->GetSpin(), spin);
    PetOf(5002)->SetState(0);
    // A target gone: the background alone.
    PetOf(5001)->SetState(GameObject::STATE_REMOVED);
    Step(0.1);
    bubble->Show();
    EXPECT_EQ(bubble->GetSpin(), spin);

    // Particles: nothing without a setter, one burst with one.
    const RCPtr<Task> lonely = AddTask(TaskBody(ALWAYS, "hearts\n1000\n", "0\n", "2\n"), 320, Task::STATE_ACTIVE);
    lonely->GetStartMessage()->Show();
    EXPECT_EQ(static_cast<TaskParticles*>(lonely->GetStartMessage())->GetEffect(), nullptr);
    const RCPtr<Task> burst = AddTask(TaskBody(ALWAYS, "hearts\n1000\n", "0\n", "2\n"), 321, Task::STATE_ACTIVE, 5002);
    burst->GetStartMessage()->Show();
    const ExplosionEffect* const effect = static_cast<TaskParticles*>(burst->GetStartMessage())->GetEffect();
    ASSERT_NE(effect, nullptr);
    // A second Show must keep the running burst. The same pointer shows that no new effect was
    // made.
    burst->GetStartMessage()->Show();
    EXPECT_EQ(static_cast<TaskParticles*>(burst->GetStartMessage())->GetEffect(), effect);
}

TEST_F(TaskTest, AwardsGiveHeartsTypesWorkersAndMessages)
{
    LoadLife({});
    // An egg's "add-pet" body (after its type line) and an "add-task" whose file is missing.
    PetSpec egg;
    egg.id = 5009;
    egg.stage = 0;
    const std::string pet = PetEntryText(egg);
    // The type to activate comes last, so finding it active shows that the missing task file did
    // not stop the rest of the list.
    const RCPtr<Task> task = AddTask(
        TaskBody(ALWAYS, ALWAYS,
                 "5\nhearts\n0\naward-lw\n" + pet + "award-lw\nadd-task\n0\n305\nmissing-task.txt\n47\n-1\n" +
                     "message\nopen\n0\n9999\n3\naward-set-activated\npet-food\n"),
        300);
    // Counted before the frames in which the awards are given, so the difference is what this task
    // added: the pet's worker and the task's, 2 in all.
    const size_t workers = NumWorkers();
    testing::internal::CaptureStdout();
    Frames(2);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(task->GetState(), Task::STATE_DONE);
    EXPECT_EQ(Player()->GetPendingHearts(), 0);
    EXPECT_TRUE(IsTypeActivated("pet-food"));
    // The pet is in the zoo now, and its worker with the zoo's; the task worker whose file is
    // missing stays as read too, so that nothing of the zoo file is lost.
    ASSERT_NE(PetOf(5009), nullptr);
    EXPECT_EQ(NumWorkers(), workers + 2);
    EXPECT_THAT(console, testing::HasSubstr("Failed to open task file: missing-task.txt"));
    const std::string zoo = SavedZoo();
    EXPECT_NE(zoo.find("\n5009\n1\n// Translation"), std::string::npos) << zoo;
    EXPECT_NE(zoo.find("missing-task.txt"), std::string::npos);

    // A delayed message: the crate takes its code a second later.
    Crate()->SetState(0);
    AddTask(TaskBody(ALWAYS, ALWAYS, "1\nmessage\nopen\n1.0\n100\n42\n"), 306);
    Frames(2);
    EXPECT_EQ(Crate()->GetState(), 0);
    // Two frames finish the task and send the message but are well short of its 1.0 second delay.
    // Thirty-five more take game time past it.
    Frames(35);
    EXPECT_EQ(Crate()->GetState(), 42);
}

TEST_F(TaskTest, AnAwardedWorkerThatAddsNothingLeavesTheZoosWorkers)
{
    LoadLife({});
    // This file exists but names an unknown trigger. Unlike the entry of a missing file, which is
    // kept and saved, a worker that fails on a damaged file is dropped.
    Write("bad-task.txt", "1\n0\n0\n0\n5\nsometimes\n");
    const RCPtr<Task> task =
        AddTask(TaskBody(ALWAYS, ALWAYS, "1\naward-lw\nadd-task\n0\n305\nbad-task.txt\n47\n-1\n"), 300);
    const size_t workers = NumWorkers();
    testing::internal::CaptureStdout();
    Frames(2);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr("added nothing"));
    // The failed award does not hold the task back: it is done, and the zoo's list of workers and
    // its saved text are as before.
    EXPECT_EQ(task->GetState(), Task::STATE_DONE);
    EXPECT_EQ(NumWorkers(), workers);
    EXPECT_EQ(SavedZoo().find("bad-task.txt"), std::string::npos);
}

TEST_F(TaskTest, PetsSetTheDefaultTasksInTurnWithTheLowestFreeIds)
{
    ASSERT_TRUE(TovuTest::LoadShippedStrings());
    for (int i = 1; i <= 4; ++i) {
        // Files on disk begin with a version line, which TaskBody leaves out. Each file has its
        // number in its start text, so a loaded task shows which file it came from.
        Write("pet-task-pet" + std::to_string(i) + ".txt",
              "1\n" + TaskBody("hungry\n", "eats\n", "1\nhearts\n" + std::to_string(i) + "\n", "0\nTask " + std::to_string(i) + "*\n"));
    }
    const PetSpec rabbit = At(5001, 0.0f);
    PetSpec cat = rabbit;
    cat.id = 5002;
    PetSpec dino = rabbit;
    dino.id = 5003;
    dino.carnivore = true;
    LoadLife({rabbit, cat, dino});
    // A carnivore with no task list of its own gets no task, as these files are for the plant
    // eaters.
    EXPECT_EQ(CreatePetTask(PetOf(5003)), nullptr);
    // The rotation goes on wherever it stands.
    // Four draws go once round: the next pet task takes the first of them.
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) {
        files.push_back(NextPetTaskFile());
    }
    m_sound->calls.clear();
    Task* const first = CreatePetTask(PetOf(5001));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetId(), 30000);
    EXPECT_EQ(first->GetState(), Task::STATE_WAITING);
    EXPECT_EQ(first->GetSetterId(), 5001);
    EXPECT_EQ(BoxText(), AsShown("You must take good care of your pets!*@When a pet is hungry, she will ask for food. Can "
                                 "you feed your new pet ?*"));
    EXPECT_THAT(m_sound->calls, testing::Contains(testing::HasSubstr("rubber_ducky.wav")));
    // The box is emptied so that the next check can tell whether the hint comes again. It belongs
    // to the first pet task only.
    TutorialBox::Instance()->Clear();
    Task* const second = CreatePetTask(PetOf(5002));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetId(), 30001);
    EXPECT_EQ(BoxText(), "");
    // Which file each got: the texts of their start messages.
    EXPECT_EQ(static_cast<TaskText*>(first->GetStartMessage())->GetText(), "Task " + files[0].substr(12, 1) + "*");
    EXPECT_EQ(static_cast<TaskText*>(second->GetStartMessage())->GetText(), "Task " + files[1].substr(12, 1) + "*");
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), 4u);
}

TEST_F(TaskTest, ABadPetTaskFileGivesNoTaskHintOrSound)
{
    Write("bad.txt", "1\n0\n0\n0\n5\nsometimes\n");
    const PetSpec rabbit = At(5001, 0.0f);
    LoadLife({rabbit});
    // The list gives its number of files and then their names: one damaged, one missing and one
    // outside the folder. Three rounds let each of them have its turn.
    MemoryText list("3\nbad.txt\nmissing.txt\n../bad.txt\n0\n0\n");
    ASSERT_TRUE(PetOf(5001)->GetTaskList()->Load(list.Get()));
    for (int i = 0; i < 3; ++i) {
        m_sound->calls.clear();
        // The loader's complaints are expected here and are captured only to keep them out of the
        // test output.
        testing::internal::CaptureStdout();
        EXPECT_EQ(CreatePetTask(PetOf(5001)), nullptr);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(m_sound->calls.empty());
        EXPECT_EQ(BoxText(), "");
    }
}

TEST_F(TaskTest, AFullPetTaskRangeGivesUpItsFinishedTasksFirst)
{
    Write("mine.txt", "1\n" + TaskBody("hungry\n", "eats\n"));
    // Leaves two ids, 30000 and 30001, so that two tasks fill the range.
    UsePetSettings("pet-nif-update-time 0\nlower-pet-task 30000\nupper-pet-task 30001\n");
    const PetSpec rabbit = At(5001, 0.0f);
    LoadLife({rabbit});
    MemoryText list("1\nmine.txt\n0\n0\n");
    ASSERT_TRUE(PetOf(5001)->GetTaskList()->Load(list.Get()));
    // The finished task holds the lower id and the open one the upper, so the new task can get in
    // only by taking the place of the finished one.
    const RCPtr<Task> done = AddTask(TaskBody(ALWAYS, ALWAYS), 30000, Task::STATE_DONE);
    const RCPtr<Task> open = AddTask(TaskBody(ALWAYS, "hearts\n1000\n"), 30001, Task::STATE_ACTIVE);
    Task* const task = CreatePetTask(PetOf(5001));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetId(), 30000);
    EXPECT_EQ(Engine::Instance()->GetGameObject(30001).GetPtr(), open.GetPtr());
    testing::internal::CaptureStdout();
    // The new task is still waiting and the other is active. Neither may be given up, so there is
    // no id left and no task is made.
    EXPECT_EQ(CreatePetTask(PetOf(5001)), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No free id for a pet task\n");
}

TEST_F(TaskTest, CanSetTaskWantsNoOpenTaskTimeAgeAndTheAvatarNear)
{
    struct Case
    {
        const char* what;
        int task;       // 0 none, else the task's state
        int since;      // seconds since the last task, -1 never
        float age;
        float distance;
        bool avatar;
        bool expected;
    };
    // The rows sit at the limits: an age of 10, a distance of 3.0 and a wait of 45 seconds are
    // each just enough. Age counts for the first task only, as the row with 45 seconds passes at
    // age 0. A done or removed task no longer stands in the way, while a waiting or active one
    // does.
    const Case cases[] = {
        {"first, age 10 at 3.0", 0, -1, 10.0f, 3.0f, true, true},
        {"first, age 9.9", 0, -1, 9.9f, 1.0f, true, false},
        {"just over 3.0", 0, -1, 11.0f, 3.01f, true, false},
        {"no avatar", 0, -1, 11.0f, 1.0f, false, false},
        {"44 s after", 0, 44, 0.0f, 1.0f, true, false},
        {"45 s after", 0, 45, 0.0f, 1.0f, true, true},
        {"an open task", Task::STATE_ACTIVE, 45, 11.0f, 1.0f, true, false},
        {"a waiting task", Task::STATE_WAITING, 45, 11.0f, 1.0f, true, false},
        {"a done task", Task::STATE_DONE, 45, 11.0f, 1.0f, true, true},
        {"an ended task", GameObject::STATE_REMOVED, 45, 11.0f, 1.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PetSpec rabbit = At(5001, 20.0f);
        LoadLife({rabbit});
        Pet* const pet = PetOf(5001);
        pet->SetStage(1);
        // A single frame as long as the wanted age brings the pet to it, and the check after it
        // makes sure that the age was reached.
        Frames(1, c.age);
        ASSERT_NEAR(pet->GetAge(), c.age, 1e-4f);
        if (c.since >= 0) {
            const RCPtr<Task> task = c.task ? AddTask(TaskBody(ALWAYS, "hearts\n1000\n"), 300, c.task) : nullptr;
            // The wait is counted from this call, even when the task is null, so the clock is
            // moved only afterwards. A row with -1 skips both, which leaves a pet that has never
            // had a task.
            pet->SetTask(task.GetPtr());
            g_now += static_cast<uint32_t>(c.since);
        }
        const Vec3f at = pet->GetOrientation()->GetVertex();
        Avatar()->SetOrientation(Orientation(at.x + c.distance, at.y, at.z, 0.0f, 0.0f, 0.0f));
        if (!c.avatar) {
            Engine::Instance()->EraseGameObject(Avatar()->GetId());
        }
        EXPECT_EQ(pet->CanSetTask(), c.expected);
    }
}

TEST_F(TaskTest, AddTaskEntriesKeepTheirProgressFromZooToZoo)
{
    Write("quest.txt", "1\n" + TaskBody(ALWAYS, "hearts\n1000\n"));
    Write("easy.txt", "1\n" + TaskBody(ALWAYS, ALWAYS));
    // The small sphere at (50, 0, 50) is out of the avatar's reach, so this task is still waiting
    // when the zoo is saved.
    Write("far.txt", "1\n" + TaskBody(ALWAYS, ALWAYS, "0\n", NO_MESSAGE, NO_MESSAGE, "50\n0\n50\n1\n"));
    const PetSpec rabbit = At(5001, 0.0f);
    // Writes one zoo entry in the order in which it is read: room, id, task file, state and
    // setter. Among the states, 47 is waiting, 46 active and 45 done.
    const auto entry = [](int room, int id, const char* file, int state, int setter) {
        return "add-task\n" + std::to_string(room) + "\n" + std::to_string(id) + "\n" + file + "\n" + std::to_string(state) +
               "\n" + std::to_string(setter) + "\n";
    };
    // The entry of task 203 names room 1; its setter, the rabbit, is in room 0, where it goes.
    LoadLife({rabbit}, entry(0, 200, "quest.txt", 45, -1) + entry(0, 201, "quest.txt", 2, -1) +
                           entry(0, 202, "far.txt", 47, -1) + entry(1, 203, "quest.txt", 46, 5001) +
                           entry(0, 204, "easy.txt", 47, -1) + entry(0, 205, "nowhere.txt", 47, -1) +
                           entry(0, 30000, "quest.txt", 45, -1));
    EXPECT_THAT(loadConsole, testing::HasSubstr("Failed to open task file: nowhere.txt"));
    Engine* const engine = Engine::Instance();
    // An entry that is done, or whose state is none that a task can go on from, makes no object.
    // It is still kept for the next save, as the checks at the end show.
    EXPECT_EQ(engine->GetGameObject(200), nullptr);
    EXPECT_EQ(engine->GetGameObject(201), nullptr);
    ASSERT_NE(engine->GetGameObjectAs<Task>(202), nullptr);
    const RCPtr<Task> setTask = engine->GetGameObjectAs<Task>(203);
    ASSERT_NE(setTask, nullptr);
    EXPECT_EQ(setTask->GetRoomId(), PetOf(5001)->GetRoomId());
    EXPECT_EQ(setTask->GetState(), Task::STATE_ACTIVE);
    // A task saved while active goes on without showing its start message a second time.
    EXPECT_EQ(setTask->GetMessageMode(), 0);
    EXPECT_EQ(engine->GetGameObject(205), nullptr);
    // Done during play; a pet task takes the id of the done entry 30000.
    Frames(2);
    EXPECT_EQ(engine->GetGameObjectAs<Task>(204)->GetState(), Task::STATE_DONE);
    Write("pet-task-pet1.txt", "1\n" + TaskBody(ALWAYS, "hearts\n1000\n"));
    Write("pet-task-pet2.txt", "1\n" + TaskBody(ALWAYS, "hearts\n1000\n"));
    Write("pet-task-pet3.txt", "1\n" + TaskBody(ALWAYS, "hearts\n1000\n"));
    Write("pet-task-pet4.txt", "1\n" + TaskBody(ALWAYS, "hearts\n1000\n"));
    Task* const petTask = CreatePetTask(PetOf(5001));
    ASSERT_NE(petTask, nullptr);
    // The done entry made no object, so its id was free for the new pet task.
    ASSERT_EQ(petTask->GetId(), 30000);
    const std::string zoo = SavedZoo();
    // Finds the entry by its id and reads the number after the next state label. The label with
    // its newline is 14 characters long, and stoi stops at the end of the number.
    const auto saved = [&zoo](int id) {
        const size_t at = zoo.find("// ID\n" + std::to_string(id) + "\n");
        EXPECT_NE(at, std::string::npos) << id;
        const size_t state = zoo.find("// task state\n", at);
        return std::stoi(zoo.substr(state + 14));
    };
    EXPECT_EQ(saved(200), 45);
    EXPECT_EQ(saved(201), 2);
    EXPECT_EQ(saved(202), 47);
    EXPECT_EQ(saved(203), 46);
    // This entry was loaded as 47 and its task finished during play, so the progress is written
    // back as 45.
    EXPECT_EQ(saved(204), 45);
    EXPECT_EQ(saved(205), 47);
    // The entry keeps its own 45, although a pet task that is still waiting now has the same id.
    EXPECT_EQ(saved(30000), 45);
}

TEST_F(TaskTest, AnAddTaskWhoseFileDoesNotLoadFailsTheZoo)
{
    Write("bad.txt", "1\n0\n0\n0\n5\nsometimes\n");
    // A zoo written by hand with three entries: a room, the player and the task. A missing task
    // file is passed over, as with "nowhere.txt" above, but one that is there and cannot be read
    // fails the whole zoo.
    Write("zoo.lvl", "11\n3\nadd_room\n2\nout.room\nout.room\nadd-pet-player\n1\nplayer\nadd-task\n0\n200\nbad.txt\n47\n-1\n");
    LevelServer::Instance()->ResetFactory();
    LevelServer::Instance()->ClearCache();
    testing::internal::CaptureStdout();
    int answer = LevelFactory::STEP_MORE;
    // A load is done in steps, and each call does a part of it. The loop ends as soon as the
    // answer is anything other than STEP_MORE, be it success or failure.
    while (answer == LevelFactory::STEP_MORE) {
        answer = LevelServer::Instance()->LoadLevel("zoo.lvl", false, 0, false);
    }
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(answer, LevelFactory::STEP_FAILED) << console;
    EXPECT_THAT(console, testing::HasSubstr("Failed to load task"));
}

} // namespace
