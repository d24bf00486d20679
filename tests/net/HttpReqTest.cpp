#include "online/LoopbackHttpServer.h"

#include "core/base/RCPtr.h"
#include "core/base/ThreadRegistry.h"
#include "net/HttpClient.h"
#include "net/HttpReq.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <thread>

namespace
{

using Tovu::HttpClient;
using Tovu::HttpLimits;
using Tovu::HttpReq;
using Tovu::HttpResult;
using Tovu::RCPtr;
using Tovu::StringsEqual;
using Tovu::ThreadRegistry;
using Tovu::XmlNode;
using TovuTest::LoopbackHttpServer;

using TovuTest::WaitUntil;

class HttpReqTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Start()); }
    void TearDown() override
    {
        m_server.Release();
        EXPECT_TRUE(ThreadRegistry::Instance()->StopAndJoin(std::chrono::seconds(5)));
    }

    LoopbackHttpServer m_server;
};

TEST_F(HttpReqTest, WorkerHandsTheResultOver)
{
    // The zoo list: the same reply each time (an id reply hands out a new id).
    const std::string url = m_server.GetBaseUrl() + "/vnx-online.pl?task=1";
    RCPtr<HttpReq> request = new HttpReq(url, HttpClient::Get);
    EXPECT_FALSE(request->IsFinished());
    request->Start();
    ASSERT_TRUE(WaitUntil([&] { return request->IsFinished(); }));
    const HttpResult result = request->GetResult();
    ASSERT_TRUE(result.GetSuccess()) << result.GetErrorText();
    EXPECT_EQ(result.GetText(), HttpClient().Request(url, HttpClient::Get).GetText());
}

// A request that asks for it gets its reply parsed on the worker; others carry no document.
TEST_F(HttpReqTest, TheWorkerParsesTheReplyWhenAsked)
{
    const std::string url = m_server.GetBaseUrl() + "/vnx-online.pl?task=1";
    for (const bool parse : {true, false}) {
        SCOPED_TRACE(parse);
        RCPtr<HttpReq> request = new HttpReq(url, HttpClient::Get, HttpLimits(), parse);
        request->Start();
        ASSERT_TRUE(WaitUntil([&] { return request->IsFinished(); }));
        const XmlNode zoos = request->GetResult().GetDocument().GetChild(1).GetChild(1);
        EXPECT_EQ(StringsEqual(zoos.GetName(), "zoos"), parse);
        EXPECT_EQ(request->GetResult().GetDocument().IsEmpty(), !parse);
    }
}

// Each request's own limits reach its exchange: a cap below or above the default, and a
// deadline far shorter than the time the reply would take.
TEST_F(HttpReqTest, RequestsRunUnderTheirOwnLimits)
{
    const auto limits = [](std::size_t maxReplyBytes, int deadlineMs) {
        HttpLimits l;
        l.maxReplyBytes = maxReplyBytes;
        l.deadlineMs = deadlineMs;
        return l;
    };
    const std::string where = "127.0.0.1:" + std::to_string(m_server.GetPort());
    const struct
    {
        LoopbackHttpServer::Behaviour behaviour;
        std::size_t replyBytes;
        HttpLimits limits;
        const char* error;  // "" for a success
    } cases[] = {
        {LoopbackHttpServer::Behaviour::Oversized, 100 * 1024, limits(64 * 1024, 60000), "Reply too large from server "},
        {LoopbackHttpServer::Behaviour::Oversized, 5 * 1024 * 1024, limits(8 * 1024 * 1024, 60000), ""},
        {LoopbackHttpServer::Behaviour::Trickle, 0, limits(HttpLimits().maxReplyBytes, 300), "Failed to receive reply from server "},
    };
    m_server.SetTricklePause(std::chrono::milliseconds(50));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replyBytes);
        m_server.SetBehaviour(c.behaviour);
        m_server.SetOversizedBytes(c.replyBytes);
        RCPtr<HttpReq> request = new HttpReq(m_server.GetBaseUrl() + "/vnx-online.pl?task=1", HttpClient::Get, c.limits);
        request->Start();
        ASSERT_TRUE(WaitUntil([&] { return request->IsFinished(); }));
        const HttpResult result = request->GetResult();
        EXPECT_EQ(result.GetSuccess(), std::string(c.error).empty()) << result.GetErrorText();
        EXPECT_EQ(result.GetErrorText(), std::string(c.error).empty() ? "" : c.error + where);
    }
}

// The owner goes while its worker waits for a reply; the reply then arrives. The worker must
// drop it without touching the freed owner (the sanitizer builds catch a use after free).
// Then owners that go right after the start, racing the hand-over at every point.
TEST_F(HttpReqTest, OwnerReleasedWhileTheWorkerRuns)
{
    const std::string url = m_server.GetBaseUrl() + "/vnx-online.pl?task=1";
    m_server.SetBehaviour(LoopbackHttpServer::Behaviour::Hold);
    RCPtr<HttpReq> request = new HttpReq(url, HttpClient::Get);
    request->Start();
    ASSERT_TRUE(m_server.WaitForHeld(1, std::chrono::seconds(10)));
    request = nullptr;
    m_server.Release();
    ASSERT_TRUE(WaitUntil([] { return ThreadRegistry::Instance()->GetCount() == 0; }));

    m_server.SetBehaviour(LoopbackHttpServer::Behaviour::Answer);
    for (int i = 0; i < 20; ++i) {
        RCPtr<HttpReq> racing = new HttpReq(url, HttpClient::Get);
        racing->Start();
        std::this_thread::sleep_for(std::chrono::microseconds(i * 100));
    }
    ASSERT_TRUE(WaitUntil([] { return ThreadRegistry::Instance()->GetCount() == 0; }));
}

// At exit a request still waiting for its reply is stopped and its thread joined quickly,
// long before the reply's own time-out.
TEST_F(HttpReqTest, ExitStopsAndJoinsRunningRequests)
{
    m_server.SetBehaviour(LoopbackHttpServer::Behaviour::Hold);
    RCPtr<HttpReq> request =
        new HttpReq(m_server.GetBaseUrl() + "/vnx-online.pl?task=1", HttpClient::Get);
    request->Start();
    ASSERT_TRUE(m_server.WaitForHeld(1, std::chrono::seconds(10)));
    EXPECT_TRUE(ThreadRegistry::Instance()->StopAndJoin(std::chrono::seconds(5)));
    EXPECT_EQ(ThreadRegistry::Instance()->GetCount(), 0);
    // The stopped worker dropped its result.
    EXPECT_FALSE(request->IsFinished());
}

TEST_F(HttpReqTest, ThreadStartFailureFinishesAtOnce)
{
    RCPtr<HttpReq> request =
        new HttpReq(m_server.GetBaseUrl() + "/vnx-online.pl?task=1", HttpClient::Get);
    pthread_attr_t saved;
    pthread_attr_t huge;
    pthread_getattr_default_np(&saved);
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, std::size_t(1) << 50);
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
    request->Start();
    pthread_setattr_default_np(&saved);
    pthread_attr_destroy(&huge);
    pthread_attr_destroy(&saved);

    ASSERT_TRUE(request->IsFinished());
    const HttpResult result = request->GetResult();
    EXPECT_FALSE(result.GetSuccess());
    EXPECT_EQ(result.GetErrorText(),
              "Failed to start a thread for server 127.0.0.1:" + std::to_string(m_server.GetPort()));
    EXPECT_TRUE(m_server.GetRequests().empty());
}

} // namespace
