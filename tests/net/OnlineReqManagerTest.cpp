/*
 * Drives an OnlineReqManager through AddReq, CountReqs and Update and checks which requests it
 * starts, refuses, keeps and hands to HandleResult. Three tests use ManualReq, whose Start only
 * counts and whose result is set by Finish, so they depend on neither threads nor timing. The last
 * one sends real requests to a loopback server that holds its replies until released. Requests
 * write to a HandlerLog owned by the test, and the assertions read order and thread from it. That
 * log is declared first in each test because the requests keep a plain pointer to it.
 */
#include "online/LoopbackHttpServer.h"

#include "core/base/RCPtr.h"
#include "core/base/ThreadRegistry.h"
#include "net/HttpClient.h"
#include "net/OnlineReq.h"
#include "net/OnlineReqManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Tovu::HttpClient;
using Tovu::HttpResult;
using Tovu::OnlineReq;
using Tovu::OnlineReqManager;
using Tovu::RCPtr;
using TovuTest::LoopbackHttpServer;

struct HandlerLog
{
    std::vector<std::string> handled;  // names, in the order the handlers ran
    // Grows in step with the names: entry i is the thread on which handler i ran.
    std::vector<std::thread::id> threads;
};

// A request that logs its handler and can run an action inside it.
class LoggingReq : public OnlineReq
{
public:
    // The log is borrowed, not owned, so it must outlive the request.
    LoggingReq(const std::string& url, const std::string& name, HandlerLog* log)
        : OnlineReq(url, HttpClient::Get, name), m_log(log)
    {
    }

    void HandleResult() override
    {
        m_log->handled.push_back(GetName());
        m_log->threads.push_back(std::this_thread::get_id());
        // Copied before the action runs, so the test can still read the result after the manager
        // has let the request go.
        lastResult = GetResult();
        // An empty std::function throws when called, and requests without an action leave it
        // empty.
        if (duringHandler) {
            duringHandler();
        }
    }

    std::function<void()> duringHandler;
    HttpResult lastResult;

private:
    HandlerLog* m_log;
};

// Never reaches the network: the test finishes it by hand.
class ManualReq : public LoggingReq
{
public:
    // The URL is only there to satisfy the base class, as Start is overridden. A non-null counter
    // must outlive the last reference to the request.
    ManualReq(const std::string& name, HandlerLog* log, int* destroyed = nullptr)
        : LoggingReq("http://127.0.0.1/", name, log), m_destroyed(destroyed)
    {
    }
    ~ManualReq() override
    {
        if (m_destroyed) {
            ++*m_destroyed;
        }
    }

    // Makes the manager's call to Start visible: 0 for a refused request, 1 for an accepted one.
    void Start() override { ++starts; }
    void Finish()
    {
        HttpResult result;
        result.SetSuccess(true);
        result.SetText(GetName());
        // Setting the result is what makes the request count as finished; the handler itself waits
        // for the manager's next Update.
        SetResult(result);
    }

    int starts = 0;

private:
    int* m_destroyed;
};

TEST(OnlineReqManagerTest, LimitsRequestsOfOneName)
{
    HandlerLog log;
    OnlineReqManager manager;
    RCPtr<ManualReq> first = new ManualReq("upload", &log);
    RCPtr<ManualReq> second = new ManualReq("upload", &log);
    RCPtr<ManualReq> third = new ManualReq("upload", &log);
    RCPtr<ManualReq> other = new ManualReq("list-req", &log);
    // The cap comes with each call and is compared with requests of the same name only. With a cap
    // of 2 the third "upload" is refused, while "list-req" still fits as the first of its name.
    EXPECT_TRUE(manager.AddReq(first, 2));
    EXPECT_TRUE(manager.AddReq(second, 2));
    EXPECT_FALSE(manager.AddReq(third, 2));
    EXPECT_TRUE(manager.AddReq(other, 2));
    EXPECT_EQ(third->starts, 0);
    EXPECT_EQ(first->starts + second->starts + other->starts, 3);
    EXPECT_EQ(manager.CountReqs("upload"), 2);
    // Names are compared with case, so "Upload" is a different name with no requests.
    EXPECT_EQ(manager.CountReqs("Upload"), 0);

    // Once one has been handled, another of that name fits again.
    first->Finish();
    // Update handles the finished request and removes it, so the count drops from 2 to 1 and the
    // request refused earlier can be added as it is.
    manager.Update();
    EXPECT_EQ(manager.CountReqs("upload"), 1);
    EXPECT_TRUE(manager.AddReq(third, 2));
}

TEST(OnlineReqManagerTest, HandlesFinishedRequestsInTheOrderAdded)
{
    HandlerLog log;
    int destroyed = 0;
    OnlineReqManager manager;
    RCPtr<ManualReq> a = new ManualReq("a", &log, &destroyed);
    RCPtr<ManualReq> b = new ManualReq("b", &log, &destroyed);
    RCPtr<ManualReq> c = new ManualReq("c", &log, &destroyed);
    for (const RCPtr<ManualReq>& request : {a, b, c}) {
        ASSERT_TRUE(manager.AddReq(request, 5));
    }
    manager.Update();
    EXPECT_TRUE(log.handled.empty());

    // Finished in the opposite order to the one they were added in, so the log tells queue order
    // from finishing order.
    c->Finish();
    a->Finish();
    manager.Update();
    EXPECT_EQ(log.handled, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(manager.CountReqs("b"), 1);
    EXPECT_EQ(manager.CountReqs("a") + manager.CountReqs("c"), 0);

    // The queue's reference was the last one: the handled request goes with it.
    a = nullptr;
    c = nullptr;
    // The count is 2 and not 3 because b is still queued and still held by the test.
    EXPECT_EQ(destroyed, 2);
    b->Finish();
    manager.Update();
    // The second call has nothing left to do; a request handled twice would show up as another "b"
    // in the log.
    manager.Update();
    EXPECT_EQ(log.handled, (std::vector<std::string>{"a", "c", "b"}));
}

// A request that finishes, or is added, while a handler runs is kept for the next update.
TEST(OnlineReqManagerTest, ChangesDuringAnUpdateWaitForTheNext)
{
    HandlerLog log;
    OnlineReqManager manager;
    RCPtr<ManualReq> late = new ManualReq("late", &log);
    RCPtr<ManualReq> trigger = new ManualReq("trigger", &log);
    RCPtr<ManualReq> added = new ManualReq("added", &log);
    // The order matters: "late" must sit before "trigger", so that Update has already passed it
    // when the trigger's handler finishes it.
    ASSERT_TRUE(manager.AddReq(late, 1));
    ASSERT_TRUE(manager.AddReq(trigger, 1));
    trigger->duringHandler = [&] {
        late->Finish();  // asked already in this update
        added->Finish();
        // Calls back into the manager from inside its own Update, so the queue grows while it is
        // being worked through. The request is already finished when it enters, yet must not be
        // handled in the same pass.
        EXPECT_TRUE(manager.AddReq(added, 1));
    };
    trigger->Finish();
    manager.Update();
    EXPECT_EQ(log.handled, (std::vector<std::string>{"trigger"}));
    EXPECT_EQ(manager.CountReqs("late"), 1);
    EXPECT_EQ(manager.CountReqs("added"), 1);

    manager.Update();
    // Both waiting requests are handled in one pass, again in queue order.
    EXPECT_EQ(log.handled, (std::vector<std::string>{"trigger", "late", "added"}));
    EXPECT_EQ(manager.CountReqs("late") + manager.CountReqs("added"), 0);
}

// Against the loopback server: two uploads wait, a third is refused and never sent, another
// name gets through; once released, the handlers run on this thread in the order added.
TEST(OnlineReqManagerServerTest, QueueAgainstTheServer)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Start());
    // Set before the first request is added, so that no reply can arrive ahead of the check that
    // nothing has been handled.
    server.SetBehaviour(LoopbackHttpServer::Behaviour::Hold);
    const std::string url = server.GetBaseUrl() + "/vnx-online.pl";

    HandlerLog log;
    OnlineReqManager manager;
    std::vector<RCPtr<LoggingReq>> requests = {
        new LoggingReq(url + "?task=3&playerid=1", "upload", &log),
        new LoggingReq(url + "?task=4&playerid=2", "upload", &log),
        new LoggingReq(url + "?task=4&playerid=3", "upload", &log),
        new LoggingReq(url + "?task=2&playername=Ann", "request-id", &log),
    };
    EXPECT_TRUE(manager.AddReq(requests[0], 2));
    EXPECT_TRUE(manager.AddReq(requests[1], 2));
    EXPECT_FALSE(manager.AddReq(requests[2], 2));
    EXPECT_TRUE(manager.AddReq(requests[3], 1));
    // Three of the four requests were accepted. Once all three are held none can have finished, so
    // the Update below must run no handler.
    ASSERT_TRUE(server.WaitForHeld(3, std::chrono::seconds(10)));
    manager.Update();
    EXPECT_TRUE(log.handled.empty());

    server.Release();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls with a 10 s limit so that a lost reply fails the test instead of hanging it. The
    // refused request is left out because it was never started and would never finish.
    while (!(requests[0]->IsFinished() && requests[1]->IsFinished() &&
             requests[3]->IsFinished()) &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A single pass is enough, as the three accepted requests have finished by now.
    manager.Update();
    EXPECT_EQ(log.handled, (std::vector<std::string>{"upload", "upload", "request-id"}));
    for (const std::thread::id& id : log.threads) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
    EXPECT_TRUE(requests[3]->lastResult.GetSuccess());
    EXPECT_NE(requests[3]->lastResult.GetText().find("<id>42</id>"), std::string::npos);
    EXPECT_FALSE(requests[2]->IsFinished());

    // The server's own log shows what was really sent: three requests, none of them carrying the
    // refused one's playerid=3.
    const auto logged = server.GetRequests();
    ASSERT_EQ(logged.size(), 3u);
    for (const auto& request : logged) {
        EXPECT_EQ(request.target.find("playerid=3"), std::string::npos) << request.target;
    }
    // Joins the workers while the server and the requests still exist, before the locals are
    // destroyed.
    EXPECT_TRUE(Tovu::ThreadRegistry::Instance()->StopAndJoin(std::chrono::seconds(5)));
}

} // namespace
