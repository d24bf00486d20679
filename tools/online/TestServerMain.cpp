// tovu-online-test-server [port [fault]]: the game's online server, for trying the online
// screens by hand. It listens on 127.0.0.1 only (port 8088 unless given; 0 lets the system
// choose), keeps everything in memory and prints one line per request, never what the request
// carried. A fault makes it misbehave as a broken or hostile server would (see kFaults).
// Ctrl+C stops it.

#include "online/LoopbackHttpServer.h"

#include <chrono>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

constexpr int kDefaultPort = 8088;

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int)
{
    g_stop = 1;
}

using Behaviour = TovuTest::LoopbackHttpServer::Behaviour;

constexpr const char* kOk = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n";

struct Fault
{
    const char* name;
    Behaviour behaviour;
    const char* fixedBody;  // after kOk, for Behaviour::Fixed; a whole reply when it starts "HTTP/"
};

// What each fault answers: every request alike, except "refused-zoo", which lists one zoo and
// serves a level that names a file outside the data folder, and "not-ok", which answers only
// the uploads amiss.
const Fault kFaults[] = {
    {"refused-zoo", Behaviour::Answer, ""},
    {"not-xml", Behaviour::Garbage, ""},
    {"not-a-list", Behaviour::Fixed, "<html><body>Welcome</body></html>"},
    {"no-content", Behaviour::Fixed, "HTTP/1.1 204 No Content\r\n\r\n"},
    {"chunked", Behaviour::Chunked, ""},
    {"gzip", Behaviour::Fixed, "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03"},
    {"entity-bomb", Behaviour::Fixed,
     "<?xml version=\"1.0\"?>\n<!DOCTYPE z [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n<z>&b;&b;</z>\n"},
    {"not-ok", Behaviour::NotOk, ""},
};

const Fault* FindFault(const char* name)
{
    for (const Fault& fault : kFaults) {
        if (std::strcmp(fault.name, name) == 0) {
            return &fault;
        }
    }
    return nullptr;
}

void Misbehave(TovuTest::LoopbackHttpServer* server, const Fault& fault)
{
    server->SetBehaviour(fault.behaviour);
    const std::string body = fault.fixedBody;
    server->SetFixedReply(body.compare(0, 5, "HTTP/") == 0 ? body : kOk + body);
    if (std::strcmp(fault.name, "refused-zoo") == 0) {
        server->SetZoos({{1, "A hostile zoo"}});
        server->SetZooData("// File version\n11\n2\nadd_room\n1\n../../outside.room\nadd-pet-player\n1\nplayer\n");
    }
}

// The port argument: a whole number from 0 to 65535, else -1.
int ParsePort(const std::string& text)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    const int port = std::atoi(text.c_str());
    return port <= 65535 ? port : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const int port = argc > 1 ? ParsePort(argv[1]) : kDefaultPort;
    const Fault* fault = argc > 2 ? FindFault(argv[2]) : nullptr;
    if (argc > 3 || port < 0 || (argc > 2 && !fault)) {
        std::fprintf(stderr, "Usage: tovu-online-test-server [port [fault]], the fault one of:");
        for (const Fault& f : kFaults) {
            std::fprintf(stderr, " %s", f.name);
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    TovuTest::LoopbackHttpServer server;
    server.SetZoos({});
    server.SetRequestListener([](const TovuTest::LoopbackHttpServer::Request& request) {
        std::printf("%s\n", TovuTest::LoopbackHttpServer::Summary(request).c_str());
        std::fflush(stdout);
    });
    if (fault) {
        Misbehave(&server, *fault);
    }
    if (!server.Start(port)) {
        std::fprintf(stderr, "Could not listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("Listening on %s/cgi-bin (server %s/cgi-bin in gs.cfg); Ctrl+C stops.\n",
                server.GetBaseUrl().c_str(), server.GetBaseUrl().c_str());
    std::fflush(stdout);
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    server.Stop();
    std::printf("Stopped.\n");
    return 0;
}
