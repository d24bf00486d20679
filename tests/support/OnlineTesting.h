#pragma once

#include "online/LoopbackHttpServer.h"

#include <functional>
#include <string>
#include <vector>

namespace TovuTest
{

// The program's online manager sent to a loopback server of the test's own for the test's
// lifetime; afterwards it is left without waiting requests, id or server.
class OnlineServerScope
{
public:
    OnlineServerScope();
    ~OnlineServerScope();
    OnlineServerScope(const OnlineServerScope&) = delete;
    OnlineServerScope& operator=(const OnlineServerScope&) = delete;

    LoopbackHttpServer& Server() { return m_server; }
    // "http://127.0.0.1:<port>/cgi-bin", the setting a player would write.
    std::string Base() const;

    // Runs poll (by default the manager's Update, as the screens call it) until done answers
    // true or 10 s have passed; false on time-out.
    static bool PumpUntil(const std::function<bool()>& done,
                          const std::function<void()>& poll = nullptr);
    // Pumps until no request of that name waits any more.
    static bool PumpUntilNoneWaits(const std::string& name);
    // The pictures the server kept for the player id once no upload or copy waits any more.
    std::vector<std::string> KeptPictures(int playerId) const;
    // The logged requests whose task parameter is task.
    std::vector<LoopbackHttpServer::Request> OfTask(const std::string& task) const;

private:
    LoopbackHttpServer m_server;
};

} // namespace TovuTest
