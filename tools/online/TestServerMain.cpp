// tovu-online-test-server [port]: the game's online server, for trying the online screens by
// hand. It listens on 127.0.0.1 only (port 8088 unless given; 0 lets the system choose), keeps
// everything in memory and prints one line per request, never what the request carried.
// Ctrl+C stops it.

#include "online/LoopbackHttpServer.h"

#include <chrono>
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
    if (argc > 2 || port < 0) {
        std::fprintf(stderr, "Usage: tovu-online-test-server [port]\n");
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
