/*
 * Exercises the base behaviour of EngineState through a subclass that counts callbacks. Time comes
 * from the Engine's clock, which Frame moves on before each Update, and the state adds it up to
 * decide on a time-out. Clicks and messages are handed to the state directly, bypassing the
 * Engine's input filters and its queue.
 */
#include "core/messages/Message.h"
#include "core/messages/MessageRecipient.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"

#include <gtest/gtest.h>

using namespace Tovu;

namespace
{

// A state that counts what the base operations call on it.
class CountingState : public EngineState
{
public:
    void OnRedButton(bool down) override { redButtons.push_back(down); }
    void OnTimeout() override { ++timeouts; }

    std::vector<bool> redButtons;
    int timeouts = 0;
};

// Advances the Engine's clock by one frame of the given length.
void Frame(float seconds)
{
    // Static, so the clock runs on from test to test; starting again at zero would set the shared
    // Engine's time back.
    static double now = 0.0;
    now += seconds;
    Engine::Instance()->SetTime(now);
}

TEST(EngineStateBase, Defaults)
{
    RCPtr<CountingState> state = new CountingState;
    EXPECT_EQ(state->GetElapsedTime(), 0.0f);
    EXPECT_EQ(state->GetNextStateName(), "");
    EXPECT_TRUE(state->Load());
    EXPECT_EQ(state->GetCamera(), nullptr);
    // Without a time-out of its own a state never times out.
    for (int i = 0; i < 100; ++i) {
        Frame(0.04f);
        state->Update();
    }
    EXPECT_EQ(state->timeouts, 0);
    EXPECT_NEAR(state->GetElapsedTime(), 4.0f, 0.001f);
    // Activation starts the elapsed time afresh.
    state->SetActive(true);
    EXPECT_EQ(state->GetElapsedTime(), 0.0f);
    state->SetNextStateName("after");
    EXPECT_EQ(state->GetNextStateName(), "after");
}

TEST(EngineStateBase, TimeoutFiresOnEveryUpdateOnceItHasPassed)
{
    RCPtr<CountingState> state = new CountingState;
    state->SetTimeout(0.1f);
    // Elapsed time runs 0.04, 0.08, 0.12: the third update is the first past 0.1, and each later
    // one fires again.
    const int expected[] = {0, 0, 1, 2, 3};
    for (const int timeouts : expected) {
        Frame(0.04f);
        state->Update();
        EXPECT_EQ(state->timeouts, timeouts);
    }
    // After the reset the next update stands at 0.04, below the limit, so the count stays at 3.
    state->SetElapsedTime(0.0f);
    Frame(0.04f);
    state->Update();
    EXPECT_EQ(state->timeouts, 3) << "resetting the time stops it";
}

TEST(EngineStateBase, LeftClickBecomesARedButtonPress)
{
    // The red button fires on release, and only if a press came since the last activation or
    // release. It is sent as "down" alone, with no matching "up". Activation forgets a pending
    // press, so a click begun on the previous screen does nothing here.
    const struct
    {
        const char* what;
        std::vector<int> events; // 1 press, 0 release, 2 activation
        std::vector<bool> redButtons;
    } cases[] = {
        {"press and release", {1, 0}, {true}},
        {"release alone", {0}, {}},
        {"press only", {1}, {}},
        {"two clicks", {1, 0, 1, 0}, {true, true}},
        {"two presses, one release", {1, 1, 0}, {true}},
        {"press before activation", {1, 2, 0}, {}},
    };
    for (const auto& c : cases) {
        // A fresh state for each case keeps a pending press from leaking into the next.
        RCPtr<CountingState> state = new CountingState;
        for (const int event : c.events) {
            if (event == 2) {
                state->SetActive(true);
            } else {
                state->OnMouseButton(event == 1, MouseModifiers{});
            }
        }
        EXPECT_EQ(state->redButtons, c.redButtons) << c.what;
    }
}

TEST(EngineStateBase, MessagesGoToTheRecipientObject)
{
    RCPtr<MessageRecipient> object = new MessageRecipient;
    object->SetId(4711);
    Engine::Instance()->AddGameObject(1, 1, object);
    RCPtr<CountingState> state = new CountingState;
    Message toObject("set", 0.0f, 1, 4711, 9);
    state->OnMessage(&toObject);
    EXPECT_EQ(object->GetState(), 9);
    // No object has the id 4712; the message is accepted without effect on the registered one.
    Message toNobody("set", 0.0f, 1, 4712, 5);
    state->OnMessage(&toNobody);
    EXPECT_EQ(object->GetState(), 9);
    // The registry belongs to the shared Engine and would otherwise keep this object for later
    // tests.
    Engine::Instance()->ClearGameObjects();
}

} // namespace
