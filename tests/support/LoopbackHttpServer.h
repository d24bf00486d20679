#pragma once

#include "platform/Socket.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TovuTest
{

// A small HTTP/1.0 server on 127.0.0.1 and a port the system chooses, run on threads of the
// test process. It reads the request line, the headers and a body of Content-Length bytes,
// logs the request, and answers by the query's task number in the shapes the game reads
// (2: an id reply, 1: a zoo list, 5: a download, others: a plain status), unless told to
// misbehave.
class LoopbackHttpServer
{
public:
    enum class Behaviour
    {
        Answer,             // the reply for the task
        Hold,               // the reply waits until Release (or Stop)
        CloseWithoutReply,  // the connection is closed once the request is read
        Oversized,          // a reply of SetOversizedBytes bytes
        Garbage,            // fixed pseudo-random bytes, control bytes and NULs included
        DeepNesting,        // a declaration, then SetNestingDepth start tags
        Trickle,            // the reply for the task, one byte per SetTricklePause
        CutShort,           // the reply for the task without its last bytes, then a clean close
    };

    struct Request
    {
        std::string method;
        std::string target;  // path and query as sent
        std::string version;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };

    LoopbackHttpServer() = default;
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool Start();
    // Ends every connection (held ones included) and joins the server's threads.
    void Stop();
    int GetPort() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string GetBaseUrl() const;

    void SetBehaviour(Behaviour behaviour);
    void SetOversizedBytes(std::size_t bytes);
    void SetNestingDepth(int depth);
    void SetTricklePause(std::chrono::milliseconds pause);
    void SetPlayerId(int id);
    void SetZoos(const std::vector<std::pair<int, std::string>>& zoos);
    void SetZooData(const std::string& levelText);

    // Closes the listener but keeps the port number: later connections are refused.
    void Refuse();
    // Lets every held reply, and every later one, go.
    void Release();

    // Waits (bounded) until this many requests have been read; false on time-out.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout);
    // Waits (bounded) until this many replies are being held.
    bool WaitForHeld(int count, std::chrono::milliseconds timeout);
    std::vector<Request> GetRequests() const;

    // The value of a header of a logged request ("" when absent; names compared exactly).
    static std::string HeaderValue(const Request& request, const std::string& name);
    // Splits "a=1&b=2" and percent-decodes names and values ("+" is a blank).
    static std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& form);
    static std::string PercentDecode(const std::string& text);
    // The parameters of a logged request: its query for a GET, its body for a POST.
    static std::vector<std::pair<std::string, std::string>> Parameters(const Request& request);

private:
    void AcceptLoop();
    void Serve(std::unique_ptr<Tovu::Os::Socket> client);
    bool ReadRequest(Tovu::Os::Socket& client, Request& request);
    std::string ReplyFor(const Request& request);
    std::string GarbageBytes() const;

    Tovu::Os::Socket m_listener;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptThread;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::thread> m_connections;
    std::vector<Request> m_requests;
    Behaviour m_behaviour = Behaviour::Answer;
    bool m_released = false;
    int m_held = 0;
    std::size_t m_oversizedBytes = 5 * 1024 * 1024;
    int m_nestingDepth = 100000;
    std::chrono::milliseconds m_tricklePause{1};
    int m_playerId = 42;
    std::vector<std::pair<int, std::string>> m_zoos = {{3, "Ann's zoo"}, {8, "Big & small"}};
    std::string m_zooData = "// File version\n11\n";
};

} // namespace TovuTest
