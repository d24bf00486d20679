/*
 * Checks that the message queue hands messages out by due time, keeps ties in sending order and
 * gives up its references, and that a message prints, clones, saves and loads as expected. The
 * queue tests make messages with Queued(), which sets the due time before the push, and compare
 * what Drain() takes out. Reference counts show ownership: a count of 1 means that only the test's
 * own pointer is left.
 */
#include "support/TempDir.h"
#include "core/files/File.h"
#include "core/messages/Message.h"
#include "core/messages/MessageQueue.h"
#include "core/messages/MessageRecipient.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace Tovu;

namespace
{

// SetDeliveryTime() adds the interval to the time it is given, so with now at 0 the interval is
// the due time: Queued(2.0f, 1) is due at 2.0.
RCPtr<Message> Queued(float interval, int recipient, double now = 0.0)
{
    RCPtr<Message> m = new Message("m", interval, 1, recipient, 0);
    m->SetDeliveryTime(now);
    return m;
}

std::vector<RCPtr<Message>> Drain(MessageQueue& queue)
{
    std::vector<RCPtr<Message>> out;
    while (!queue.IsEmpty()) {
        out.push_back(queue.Pop());
    }
    return out;
}

} // namespace

TEST(MessageQueue, ComesOffEarliestFirst)
{
    MessageQueue queue;
    // Pushed as 2, 1, 3, neither rising nor falling, so a queue that kept or reversed the order of
    // arrival would fail.
    RCPtr<Message> two = Queued(2.0f, 1), one = Queued(1.0f, 1), three = Queued(3.0f, 1);
    queue.Push(two);
    queue.Push(one);
    queue.Push(three);
    EXPECT_EQ(queue.Top(), one);
    const auto order = Drain(queue);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], one);
    EXPECT_EQ(order[1], two);
    EXPECT_EQ(order[2], three);
}

TEST(MessageQueue, EqualTimesComeOffInSendingOrder)
{
    MessageQueue queue;
    std::vector<RCPtr<Message>> sent;
    // A plain binary heap does not keep equal keys in order, so the queue has to break the tie
    // itself.
    for (int i = 0; i < 20; ++i) {
        sent.push_back(Queued(1.0f, i));
        queue.Push(sent.back());
    }
    EXPECT_EQ(Drain(queue), sent);
}

TEST(MessageQueue, RemoveForRecipientKeepsTheOthersInOrder)
{
    MessageQueue queue;
    // By due time the order is c, b, a, d: the messages for 7 and for 8 alternate, and one is
    // removed from between the two kept.
    RCPtr<Message> a = Queued(3.0f, 7), b = Queued(2.0f, 8), c = Queued(1.0f, 7),
                   d = Queued(4.0f, 8);
    for (const auto& m : {a, b, c, d}) {
        queue.Push(m);
    }
    queue.RemoveForRecipient(7);
    const auto left = Drain(queue);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], b);
    EXPECT_EQ(left[1], d);
    // The loop's list held copies of the pointers too, but it is gone by now, and Drain() returned
    // only b and d.
    EXPECT_EQ(a->GetRefCount(), 1) << "the queue let go of the removed messages";
}

TEST(MessageQueue, ClearReleasesEveryMessage)
{
    MessageQueue queue;
    RCPtr<Message> m = Queued(1.0f, 3);
    queue.Push(m);
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(m->GetRefCount(), 1);
}

// Game time runs for days; a float due time would round the step away.
TEST(MessageQueue, DeliveryTimeKeepsTheStepAfterWeeksOfPlay)
{
    // This is 2592000 seconds. At that size neighbouring floats are 0.25 apart, so adding 1/30 in
    // float would change nothing.
    const double now = 30.0 * 24 * 3600;
    RCPtr<Message> m = new Message("late", 1.0f / 30.0f, 1, 2, 3);
    m->SetDeliveryTime(now);
    EXPECT_GT(m->GetDeliveryTime(), now);
    EXPECT_NEAR(m->GetDeliveryTime() - now, 1.0 / 30.0, 1e-6);
}

TEST(Message, PrintShowsSerialNameEndsAndCode)
{
    const Message m("hello", 0.0f, 1, 2, 3);
    std::ostringstream out;
    m.Print(out);
    EXPECT_EQ(out.str(), std::to_string(m.GetSerial()) + " hello from: 1 to: 2 code: 3");
}

TEST(Message, DefaultIsTheNullMessage)
{
    const Message m;
    EXPECT_EQ(m.GetName(), "NULL MESSAGE");
    EXPECT_EQ(m.GetInterval(), 0.0f);
    EXPECT_EQ(m.GetRecipientId(), 0);
    EXPECT_EQ(m.GetCode(), 0);
}

TEST(Message, CloneCopiesContentButNotDeliveryTimeNorSerial)
{
    Message original("wake", 2.5f, 4, 5, 6);
    original.SetDeliveryTime(10.0);
    RCPtr<Message> first = original.Clone();
    RCPtr<Message> second = original.Clone();
    EXPECT_EQ(first->GetName(), "wake");
    EXPECT_EQ(first->GetInterval(), 2.5f);
    EXPECT_EQ(first->GetSenderId(), 4);
    EXPECT_EQ(first->GetRecipientId(), 5);
    EXPECT_EQ(first->GetCode(), 6);
    // The original is due at 12.5; a clone starts at 0 and needs a SetDeliveryTime() of its own.
    EXPECT_EQ(first->GetDeliveryTime(), 0.0);
    EXPECT_NE(first->GetSerial(), original.GetSerial());
    EXPECT_EQ(second->GetSerial(), first->GetSerial() + 1);
}

TEST(MessageRecipient, BaseTakesTheCodeAsItsState)
{
    MessageRecipient recipient;
    EXPECT_EQ(recipient.GetId(), 0);
    EXPECT_EQ(recipient.GetState(), 0);
    EXPECT_FALSE(recipient.IsGameObject());
    recipient.ReceiveMessage(Message("m", 0.0f, 1, 0, 42));
    EXPECT_EQ(recipient.GetState(), 42);
}

TEST(Message, BlockSavedThenLoadedKeepsNameIntervalRecipientAndCode)
{
    TovuTest::TempDir dir;
    {
        File out(false, File::IMPL_STD);
        ASSERT_TRUE(out.OpenWrite(dir.File("award.txt"), 0, false, false));
        EXPECT_TRUE(Message("award", 1.5f, 9, 5001, 77).Save(out));
        ASSERT_TRUE(out.Close());
    }
    File in(false, File::IMPL_STD);
    ASSERT_TRUE(in.OpenRead(dir.File("award.txt"), false, false));
    // Starts with values that differ from the saved ones, so a field that Load() skipped would
    // show.
    Message loaded("x", 0.0f, 3, 0, 0);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.GetName(), "award");
    EXPECT_FLOAT_EQ(loaded.GetInterval(), 1.5f);
    EXPECT_EQ(loaded.GetRecipientId(), 5001);
    EXPECT_EQ(loaded.GetCode(), 77);
    EXPECT_EQ(loaded.GetSenderId(), 3) << "the sender is not stored";
}

TEST(Message, BlockCutShortFailsWithTheMissingValue)
{
    // Each case lacks one more value from the end, and the report has to name the first one
    // missing: after a name and 1.5 that is the recipient ID.
    const struct {
        const char* text;
        const char* report;
    } cases[] = {
        {"// Messsage name\naward\n// Message interval\n1.5\n// Message recipient ID\n5001\n",
         "Expected message code."},
        {"// Messsage name\naward\n// Message interval\n1.5\n", "Expected message recipient ID."},
        {"// Messsage name\naward\n", "Expected message time interval."},
        {"", "Expected message name."},
    };
    TovuTest::TempDir dir;
    for (const auto& c : cases) {
        dir.Write("cut.txt", c.text);
        File in(false, File::IMPL_STD);
        ASSERT_TRUE(in.OpenRead(dir.File("cut.txt"), false, false));
        Message m;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(m.Load(in)) << c.report;
        EXPECT_NE(testing::internal::GetCapturedStdout().find(c.report), std::string::npos) << c.report;
    }
}
