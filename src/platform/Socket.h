#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace Tovu::Os
{

// One TCP stream socket over IPv4: the client side of an HTTP exchange and, for the tests'
// loopback server, a listener on 127.0.0.1. Every wait has a time-out and, when a stop flag
// is given, ends early once the flag is set. Sends never raise SIGPIPE. Closed on destruction.
// Nothing else in the program includes the system's socket headers.
class Socket
{
public:
    enum class Wait { Ready, TimedOut, Stopped, Failed };

    Socket() = default;
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Looks the host up (first IPv4 address) and keeps it with the port for Connect.
    bool LookUp(const std::string& host, int port);
    bool Create();
    // Connects to the looked-up address within the time-out.
    bool Connect(int timeoutMs, const std::atomic<bool>* stop);

    // Creates, binds to 127.0.0.1 on the port (0: one the system chooses), and listens.
    bool ListenLoopback(int port = 0);
    // The port bound; 0 when there is none.
    int GetLocalPort() const;
    // Waits for the next connection and gives it to client.
    Wait Accept(Socket& client, int timeoutMs, const std::atomic<bool>* stop);

    // Sends every byte, waiting at most the time-out for the peer to take each part.
    bool SendAll(const char* data, std::size_t size, int timeoutMs,
                 const std::atomic<bool>* stop);
    // Receives up to size bytes into buffer: the count (0 when the peer has closed), or -1
    // with the reason in wait.
    long Receive(char* buffer, std::size_t size, int timeoutMs, const std::atomic<bool>* stop,
                 Wait& wait);

    void Close();
    bool IsOpen() const { return m_fd >= 0; }

private:
    // Waits until the socket can be read (or written) within the time-out, in short slices so
    // that a stop flag is seen quickly.
    Wait WaitFor(bool forWrite, int timeoutMs, const std::atomic<bool>* stop) const;

    int m_fd = -1;
    unsigned int m_address = 0;  // IPv4, network byte order
    int m_port = 0;
};

} // namespace Tovu::Os
