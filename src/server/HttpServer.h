#pragma once

#include "server/OnlineService.h"
#include "server/OnlineStore.h"
#include "server/RateLimiter.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovu
{

// The limits every connection runs under.
struct HttpServerLimits
{
    // The request line and headers.
    std::size_t headerBytes = 16 * 1024;
    // A picture's upload, every byte percent-encoded, with room for the rest of the form.
    std::size_t bodyBytes = 3 * 2 * 1024 * 1024 + 64 * 1024;
    // From the first byte of a request to its last, and for the reply: a client that sends a
    // byte now and then is cut off here.
    int requestSeconds = 10;
    // Open connections; one more is closed at once.
    int connections = 1024;
    // Open connections from one address (a trusted front's excepted), so that one cannot take
    // those the others need.
    int connectionsPerAddress = 64;
    // The fronts (nginx) whose "X-Real-IP" names the client; from any other peer it is ignored.
    std::vector<std::string> trustedProxies;
    StorageLimits storage;
    // Requests a second for each address, and the burst allowed (0: no limit).
    double ratePerSecond = 50.0;
    double rateBurst = 200.0;
};

// The HTTP side of the server, on Boost.Beast over Asio: connections are served by a few
// threads without one blocking another, each request read whole (within the limits) before it
// is answered by the thread's OnlineService.
class HttpServer
{
public:
    // makeStore: called once on each serving thread, for the store (its own database
    // connection) that thread's service answers from; null fails the thread's requests with a 503.
    using StoreMaker = std::function<std::unique_ptr<OnlineStore>()>;

    HttpServer(const HttpServerLimits& limits, StoreMaker makeStore);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // "host:port" (port 0: one the system picks); false, reported, when it cannot listen.
    bool Listen(const std::string& hostAndPort);
    int GetPort() const;
    // Serves on that many threads until Stop (from any thread or a signal's handler thread).
    void Run(int threads);
    void Stop();

    // The listener, the connections' shared limits and counters.
    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace Tovu
