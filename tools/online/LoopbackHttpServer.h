#pragma once

#include "platform/Socket.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TovuTest
{

// A small HTTP/1.0 server on 127.0.0.1, run on threads of its process (a test, or the by-hand
// test server). It reads the request line, the headers and a body of Content-Length bytes,
// logs the request, and answers by the query's task number in the shapes the game reads,
// unless told to misbehave. It keeps what the game sends in memory: task 2 hands out the next
// id for the name; task 3 or 4 holds an upload for its player id until task 6 or 7 keeps it;
// a kept zoo is listed by task 1 as "<name>'s zoo" under the player's id and served by task 5;
// task 10 keeps the statistics text.
class LoopbackHttpServer
{
public:
    enum class Behaviour
    {
        Answer,             // the reply for the task
        Hold,               // the reply waits until Release (or Stop)
        CloseWithoutReply,  // the connection is closed once the request is read
        Oversized,          // a reply of SetOversizedBytes bytes
        Garbage,            // a 200 status line, then fixed pseudo-random bytes, control bytes and NULs included
        DeepNesting,        // a declaration, then SetNestingDepth start tags
        Trickle,            // the reply for the task, one byte per SetTricklePause
        CutShort,           // the reply for the task without its last bytes, then a clean close
        Fixed,              // SetFixedReply's bytes, whatever the task
        Chunked,            // the reply for the task, its body in chunks of 7 bytes with no length
        NotOk,              // the reply for the task, but uploads and their copies get a 200 without "ok"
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

    // Listens on the port; 0 lets the system choose one.
    bool Start(int port = 0);
    // Ends every connection (held ones included) and joins the server's threads.
    void Stop();
    int GetPort() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string GetBaseUrl() const;

    // Hold holds again after an earlier Release.
    void SetBehaviour(Behaviour behaviour);
    void SetOversizedBytes(std::size_t bytes);
    void SetNestingDepth(int depth);
    void SetTricklePause(std::chrono::milliseconds pause);
    // The whole reply, status line and headers included, for Behaviour::Fixed.
    void SetFixedReply(const std::string& reply);
    // The id the next task 2 hands out; each one hands out the next.
    void SetPlayerId(int id);
    // Zoos listed ahead of the uploaded ones, as (id, label); task 5 for any id that no kept
    // upload has serves SetZooData's text.
    void SetZoos(const std::vector<std::pair<int, std::string>>& zoos);
    void SetZooData(const std::string& levelText);
    // Called on a server thread with each request once it is read.
    void SetRequestListener(std::function<void(const Request&)> listener);

    // Closes the listener but keeps the port number: later connections are refused.
    void Refuse();
    // Lets every held reply, and every later one, go.
    void Release();

    // Waits (bounded) until this many requests have been read; false on time-out.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout);
    // Waits (bounded) until this many replies are being held.
    bool WaitForHeld(int count, std::chrono::milliseconds timeout);
    std::vector<Request> GetRequests() const;
    // The statistics text task 10 last sent for the player id; "" when none came.
    std::string GetStats(int playerId) const;
    // The pictures kept for the player id, oldest first.
    std::vector<std::string> GetPictures(int playerId) const;

    // The value of a header of a logged request ("" when absent; names compared exactly).
    static std::string HeaderValue(const Request& request, const std::string& name);
    // Splits "a=1&b=2" and percent-decodes names and values ("+" is a blank).
    static std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& form);
    static std::string PercentDecode(const std::string& text);
    // The parameters of a logged request: its query for a GET, its body for a POST.
    static std::vector<std::pair<std::string, std::string>> Parameters(const Request& request);
    // The value of one parameter of a logged request; "" when absent.
    static std::string Parameter(const Request& request, const std::string& name);
    // "task <n> <method> <bytes> bytes": what the request was, without what it carried.
    static std::string Summary(const Request& request);

private:
    void AcceptLoop();
    void Serve(std::unique_ptr<Tovu::Os::Socket> client);
    bool ReadRequest(Tovu::Os::Socket& client, Request& request);
    // givenId: the id Remember handed out for a task 2.
    std::string ReplyFor(const Request& request, int givenId);
    // Keeps what the request sent, under the mutex; the id handed out for a task 2, else 0.
    int Remember(const Request& request);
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
    std::string m_fixedReply;
    int m_playerId = 42;
    std::vector<std::pair<int, std::string>> m_zoos = {{3, "Ann's zoo"}, {8, "Big & small"}};
    std::string m_zooData = "// File version\n11\n";
    std::function<void(const Request&)> m_requestListener;
    std::map<int, std::string> m_names;
    std::map<int, std::string> m_pendingZoos;
    std::map<int, std::string> m_keptZoos;
    std::map<int, std::string> m_pendingPictures;
    std::map<int, std::vector<std::string>> m_keptPictures;
    std::map<int, std::string> m_stats;
};

} // namespace TovuTest
