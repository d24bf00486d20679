/*
 * Covers how the Engine delivers messages and keeps its registry of game objects. A message
 * without an interval reaches the current state inside SendGameMessage; one with an interval waits
 * in a queue until an Update finds its time passed. Each test moves the clock by hand with
 * SetTime, so the due times are exact. The registry files an object both by id and by room, and
 * the two views have to change together when an object is moved or erased.
 */
#include "core/messages/MessageRecipient.h"
#include "runtime/Engine.h"
#include "support/EngineTesting.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Tovu;
using TovuTest::EngineTest;

namespace
{

Engine* E() { return Engine::Instance(); }

// The returned pointer holds the only reference until the object is registered, which the
// reference counts checked further down rely on.
RCPtr<MessageRecipient> Recipient(int id)
{
    RCPtr<MessageRecipient> r = new MessageRecipient;
    r->SetId(id);
    return r;
}

} // namespace

TEST_F(EngineTest, MessageWithoutIntervalIsDeliveredAtOnceEvenWhilePaused)
{
    RCPtr<MessageRecipient> target = Recipient(12);
    E()->AddGameObject(1, 1, target);
    E()->SetPaused(true);
    E()->SendGameMessage(new Message("now", 0.0f, 1, 12, 44));
    // No Update has run, so the delivery happened within the send call itself.
    EXPECT_EQ(a->calls, std::vector<std::string>{"OnMessage now"});
    EXPECT_EQ(target->GetState(), 44) << "the state hands it to the registered recipient";
    EXPECT_TRUE(E()->GetMessageQueue().IsEmpty());
}

TEST_F(EngineTest, DelayedMessageWaitsUntilItsTimeHasPassed)
{
    E()->SetTime(10.0);
    // Sent at 10.0 with an interval of 0.5, it is due at 10.5. Delivery needs a clock strictly
    // past that moment.
    E()->SendGameMessage(new Message("later", 0.5f, 1, 12, 0));
    E()->SetTime(10.25);
    E()->Update();
    E()->SetTime(10.5); // due now: waits one more frame
    E()->Update();
    EXPECT_EQ(a->Count("OnMessage later"), 0);
    E()->SetTime(10.5 + 1.0 / 30.0);
    E()->Update();
    EXPECT_EQ(a->Count("OnMessage later"), 1);
    EXPECT_TRUE(E()->GetMessageQueue().IsEmpty());
}

TEST_F(EngineTest, DelayedMessageSentWhilePausedWaitsForTheEndOfThePause)
{
    E()->SetTime(5.0);
    E()->SetPaused(true);
    E()->SendGameMessage(new Message("held", 0.1f, 1, 12, 0));
    // Ten updates take the clock to about 5.33, well past the 5.1 at which the message would be
    // due without the pause.
    for (int i = 1; i <= 10; ++i) {
        E()->SetTime(5.0 + i / 30.0);
        E()->Update();
    }
    EXPECT_EQ(a->Count("OnMessage held"), 0);
    E()->SetPaused(false); // back to 5.0
    // The 0.1 seconds count on the clock that was set back to 5.0, so 5.2 is late enough.
    E()->SetTime(5.2);
    E()->Update();
    EXPECT_EQ(a->Count("OnMessage held"), 1);
}

TEST_F(EngineTest, MessagesDueTogetherArriveInSendingOrder)
{
    E()->SetTime(1.0);
    for (const char* name : {"first", "second", "third"}) {
        E()->SendGameMessage(new Message(name, 1.0f, 1, 12, 0));
    }
    // Sent last but due at 1.5, ahead of the other three, which share 2.0. The queue orders by due
    // time and keeps the sending order among equals; a single Update at 3.0 empties it.
    E()->SendGameMessage(new Message("earlier", 0.5f, 1, 12, 0));
    E()->SetTime(3.0);
    E()->Update();
    EXPECT_EQ(a->Starting("OnMessage"),
              (std::vector<std::string>{"OnMessage earlier", "OnMessage first", "OnMessage second",
                                        "OnMessage third"}));
}

TEST_F(EngineTest, MessageToRecipientZeroIsDroppedSilently)
{
    testing::internal::CaptureStdout();
    E()->SendGameMessage(new Message("nobody", 0.0f, 1, 0, 0));
    // Id 0 means no recipient: the message reaches neither the state nor the console.
    EXPECT_TRUE(testing::internal::GetCapturedStdout().empty());
    EXPECT_TRUE(a->calls.empty());
}

TEST_F(EngineTest, RemovingARecipientsMessagesKeepsTheRest)
{
    E()->SetTime(1.0);
    E()->SendGameMessage(new Message("to7", 1.0f, 1, 7, 0));
    // The message to keep lies between the two to be removed, so the removal has to go on past its
    // first match and leave the middle entry in place. At 10.0 all three would have been due.
    E()->SendGameMessage(new Message("to8", 2.0f, 1, 8, 0));
    E()->SendGameMessage(new Message("to7 again", 3.0f, 1, 7, 0));
    E()->RemoveMessagesForRecipient(7);
    E()->SetTime(10.0);
    E()->Update();
    EXPECT_EQ(a->Starting("OnMessage"), std::vector<std::string>{"OnMessage to8"});
}

TEST_F(EngineTest, RegistryFilesObjectsByIdAndByRoom)
{
    RCPtr<MessageRecipient> first = Recipient(5), second = Recipient(6);
    E()->AddGameObject(1, 2, first);
    E()->AddGameObject(1, 3, second);
    EXPECT_EQ(E()->GetGameObject(5), first);
    EXPECT_EQ(E()->GetGameObjectsInRoom(1, 2).size(), 1u);
    EXPECT_EQ(E()->GetGameObjectsInRoom(1, 3).at(6), second);

    EXPECT_TRUE(E()->GetGameObjectsInRoom(2, 2).empty());
    EXPECT_TRUE(E()->GetGameObjectsInRoom(2, 2).empty()) << "an empty room is kept";

    // The move takes the object out of its old room and files it in the new one; the first number
    // of its place stays 1.
    E()->SetGameObjectRoom(5, 3);
    EXPECT_TRUE(E()->GetGameObjectsInRoom(1, 2).empty());
    EXPECT_EQ(E()->GetGameObjectsInRoom(1, 3).size(), 2u);
    EXPECT_EQ(E()->GetGameObjectPlace(5), (std::pair<int, int>(1, 3)));

    E()->EraseGameObject(6);
    EXPECT_FALSE(E()->GetGameObject(6));
    EXPECT_EQ(E()->GetGameObjectsInRoom(1, 3).size(), 1u);
    // Erasing releases the references of both the id view and the room view, which leaves the
    // test's own pointer.
    EXPECT_EQ(second->GetRefCount(), 1);

    // An unknown id is accepted by both calls and changes nothing.
    E()->EraseGameObject(999);
    E()->SetGameObjectRoom(999, 1);
    E()->ClearGameObjects();
    EXPECT_TRUE(E()->GetGameObjects().empty());
    EXPECT_EQ(first->GetRefCount(), 1);
}

TEST_F(EngineTest, IdClashIsReportedAndTheNewObjectWins)
{
    RCPtr<MessageRecipient> old = Recipient(9), newer = Recipient(9);
    E()->AddGameObject(1, 1, old);
    testing::internal::CaptureStdout();
    E()->AddGameObject(1, 2, newer);
    // A result of 0 from rfind with start position 0 means that the output begins with this text.
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("GAME OBJECT ID CLASH!! object ID 9", 0), 0u);
    // Lookup by id now finds only the newer object; the older one can still be reached through its
    // room.
    EXPECT_EQ(E()->GetGameObject(9), newer);
    EXPECT_EQ(E()->GetGameObjectsInRoom(1, 2).at(9), newer);
    EXPECT_EQ(E()->GetGameObjectsInRoom(1, 1).at(9), old) << "the old room's entry stays";
}

TEST_F(EngineTest, ResetGameWithObjectsSetsEveryStateToZero)
{
    RCPtr<MessageRecipient> r = Recipient(3);
    r->SetState(7);
    E()->AddGameObject(1, 1, r);
    E()->ResetGame(false);
    // Without the flag the reset leaves object states alone.
    EXPECT_EQ(r->GetState(), 7);
    E()->ResetGame(true);
    EXPECT_EQ(r->GetState(), 0);
}

TEST_F(EngineTest, FreeIds)
{
    E()->AddGameObject(1, 1, Recipient(5000));
    E()->AddGameObject(1, 1, Recipient(5001));
    // Both ends of the range belong to the search: 5000 and 5001 are taken, so the upper end 5002
    // is the answer. A result of 0 means that nothing is free, which also covers a range given
    // backwards.
    EXPECT_EQ(FindFreeId(5000, 5002), 5002);
    E()->AddGameObject(1, 1, Recipient(5002));
    EXPECT_EQ(FindFreeId(5000, 5002), 0);
    EXPECT_EQ(FindFreeId(5002, 5000), 0);
    // Ids start at 1, so 0 and negative numbers never count as free.
    EXPECT_FALSE(IsIdFree(0));
    EXPECT_FALSE(IsIdFree(-4));
    EXPECT_TRUE(IsIdFree(1));

    // At the top of the int range the search ends instead of wrapping round.
    E()->AddGameObject(1, 1, Recipient(INT_MAX));
    EXPECT_EQ(FindFreeId(INT_MAX, INT_MAX), 0);
    EXPECT_EQ(FindFreeId(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}
