/*
 * Runs one IPv4 TCP socket in non-blocking mode, so that waiting for the peer happens in WaitFor,
 * which polls in short slices and looks at the stop flag before each one. A client calls LookUp,
 * Create and Connect before SendAll and Receive; a listener calls ListenLoopback, then Accept,
 * which puts each new connection into another Socket. The descriptor m_fd is what the methods
 * share: it is -1 while closed, and Close is the one place that gives it up.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Tovu::Os
{

namespace
{

// How often a wait looks at its stop flag.
constexpr int kSliceMs = 50;

bool SetNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

int OpenStreamSocket()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A socket left blocking would hold connect, send or recv past the caller's time-out, so it is
    // given up instead.
    if (fd >= 0 && !SetNonBlocking(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

Socket::~Socket()
{
    Close();
}

bool Socket::LookUp(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
        return false;
    }
    bool ok = false;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        // The length check keeps the copy below inside the address that getaddrinfo returned.
        if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
            sockaddr_in address;
            std::memcpy(&address, a->ai_addr, sizeof(address));
            // Stays in network byte order, as Connect copies it back unchanged; the port is in
            // host order until Connect converts it.
            m_address = address.sin_addr.s_addr;
            m_port = port;
            ok = true;
            break;
        }
    }
    freeaddrinfo(found);
    return ok;
}

bool Socket::Create()
{
    // Frees a descriptor from earlier use. The looked-up address and port stay, so a reconnect
    // needs no new LookUp.
    Close();
    m_fd = OpenStreamSocket();
    return m_fd >= 0;
}

bool Socket::Connect(int timeoutMs, const std::atomic<bool>* stop)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    address.sin_addr.s_addr = m_address;
    if (connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        return true;
    }
    // EINPROGRESS means that the connection is still being made; another error is final.
    if (errno != EINPROGRESS) {
        return false;
    }
    if (WaitFor(true, timeoutMs, stop) != Wait::Ready) {
        return false;
    }
    // A refused connection makes the socket writable too, so only SO_ERROR tells success from
    // failure.
    int error = 0;
    socklen_t length = sizeof(error);
    return getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool Socket::ListenLoopback(const int port)
{
    Close();
    m_fd = OpenStreamSocket();
    if (m_fd < 0 || port < 0 || port > 65535) {
        Close();
        return false;
    }
    // A fixed port is taken again at once after a restart, not after the old connections'
    // wait.
    const int reuse = 1;
    if (port != 0) {
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_fd, 16) != 0) {
        Close();
        return false;
    }
    return true;
}

int Socket::GetLocalPort() const
{
    if (m_fd < 0) {
        return 0;
    }
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

Socket::Wait Socket::Accept(Socket& client, int timeoutMs, const std::atomic<bool>* stop)
{
    const Wait wait = WaitFor(false, timeoutMs, stop);
    if (wait != Wait::Ready) {
        return wait;
    }
    // On Linux the new socket does not inherit O_NONBLOCK from the listener, so both flags are
    // asked for here.
    const int fd = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        // A connection can vanish between the poll and the accept; that counts as TimedOut,
        // possibly before the full time has passed.
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? Wait::TimedOut : Wait::Failed;
    }
    client.Close();
    client.m_fd = fd;
    return Wait::Ready;
}

bool Socket::SendAll(const char* data, std::size_t size, int timeoutMs,
                     const std::atomic<bool>* stop)
{
    // Counts the bytes taken so far: if send takes 4000 of 10000, the next call starts at offset
    // 4000 with 6000 left. Each wait gets the whole time-out anew, so a slow but steady peer can
    // take longer in total.
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t n = send(m_fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (WaitFor(true, timeoutMs, stop) != Wait::Ready) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

long Socket::Receive(char* buffer, std::size_t size, int timeoutMs, const std::atomic<bool>* stop,
                     Wait& wait)
{
    for (;;) {
        // Reading comes before waiting, so data already there is returned even when the stop flag
        // is set.
        const ssize_t n = recv(m_fd, buffer, size, 0);
        if (n >= 0) {
            wait = Wait::Ready;
            return static_cast<long>(n);
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            wait = Wait::Failed;
            return -1;
        }
        wait = WaitFor(false, timeoutMs, stop);
        if (wait != Wait::Ready) {
            return -1;
        }
    }
}

void Socket::Close()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}

Socket::Wait Socket::WaitFor(bool forWrite, int timeoutMs, const std::atomic<bool>* stop) const
{
    using Clock = std::chrono::steady_clock;
    // The end is fixed once, so slices and interrupted polls do not lengthen the wait. A time-out
    // of 120 ms gives slices of 50, 50 and about 20 ms; one of 0 ends as TimedOut without a poll.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (stop && stop->load()) {
            return Wait::Stopped;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) {
            return Wait::TimedOut;
        }
        pollfd entry{};
        entry.fd = m_fd;
        entry.events = forWrite ? POLLOUT : POLLIN;
        const int slice = static_cast<int>(left < kSliceMs ? left : kSliceMs);
        const int result = poll(&entry, 1, slice);
        if (result > 0) {
            // Errors and hang-ups count as ready: the next call reports them.
            return Wait::Ready;
        }
        if (result < 0 && errno != EINTR) {
            return Wait::Failed;
        }
    }
}

} // namespace Tovu::Os
