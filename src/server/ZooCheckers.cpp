#include "server/ZooCheckers.h"

#include "game/online/ZooDownload.h"
#include "server/UploadChecks.h"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace Tovu
{

namespace
{

struct Checker
{
    int socket = -1;
    pid_t pid = -1;
};

struct CheckerPool
{
    std::mutex mutex;
    std::condition_variable freed;
    std::vector<Checker> idle;
    int alive = 0;
    // The spawner's end, and the lock of one exchange with it.
    int spawner = -1;
    std::mutex spawning;
    int answerSeconds = 0;
};

CheckerPool& Pool()
{
    static CheckerPool pool;
    return pool;
}

// Moves the bytes whole through move (send or recv), again after a signal; false once the
// other end has gone.
template <typename Byte, typename Move>
bool MoveAll(Byte* at, std::size_t size, const Move& move)
{
    while (size > 0) {
        const ssize_t moved = move(at, size);
        if (moved <= 0) {
            if (moved < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        at += moved;
        size -= static_cast<std::size_t>(moved);
    }
    return true;
}

bool WriteAll(const int socket, const void* data, const std::size_t size)
{
    return MoveAll(static_cast<const char*>(data), size,
                   [socket](const char* at, const std::size_t left) { return send(socket, at, left, MSG_NOSIGNAL); });
}

bool ReadAll(const int socket, void* data, const std::size_t size)
{
    return MoveAll(static_cast<char*>(data), size,
                   [socket](char* at, const std::size_t left) { return recv(socket, at, left, 0); });
}

// A checker's life: a zoo's length and bytes in, one byte out (1: the game loads it), until
// the server closes its end or goes.
[[noreturn]] void ServeChecks(const int socket)
{
    for (;;) {
        std::uint32_t size = 0;
        if (!ReadAll(socket, &size, sizeof(size)) || size > kMaxZooBytes) {
            _exit(0);
        }
        std::string level(size, '\0');
        if (!ReadAll(socket, level.data(), size)) {
            _exit(0);
        }
        const char answer = CheckDownloadedZoo(level) ? 1 : 0;
        if (!WriteAll(socket, &answer, 1)) {
            _exit(0);
        }
    }
}

// Forks a child that serves on ends[1] (ends[0] and alsoClose, when not -1, closed in it), killed
// when this process ends, however it ends; ends[1] is closed here. Its pid, -1 when none.
pid_t ForkChild(const int ends[2], const int alsoClose, void (*serve)(int))
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        if (alsoClose >= 0) {
            close(alsoClose);
        }
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Its parent may have gone before that.
        if (getppid() != parent) {
            _exit(0);
        }
        serve(ends[1]);
    }
    close(ends[1]);
    return pid;
}

// The spawner's life: for each byte from the server a new checker, whose end of its socket and
// process id go back to the server, until the server closes its end or goes.
[[noreturn]] void ServeSpawns(const int socket)
{
    // Checkers are reaped as they end.
    std::signal(SIGCHLD, SIG_IGN);
    for (;;) {
        char asked = 0;
        if (!ReadAll(socket, &asked, 1)) {
            _exit(0);
        }
        int ends[2];
        pid_t pid = socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0 ? ForkChild(ends, socket, &ServeChecks) : -1;
        // The pid goes as data, the checker's end (when there is one) beside it.
        char control[CMSG_SPACE(sizeof(int))] = {};
        iovec data{&pid, sizeof(pid)};
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        if (pid > 0) {
            message.msg_control = control;
            message.msg_controllen = sizeof(control);
            cmsghdr* header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = SOL_SOCKET;
            header->cmsg_type = SCM_RIGHTS;
            header->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(header), &ends[0], sizeof(int));
        }
        const bool sent = sendmsg(socket, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof(pid));
        if (pid > 0) {
            close(ends[0]);
        }
        if (!sent) {
            _exit(0);
        }
    }
}

// A new checker from the spawner; false, reported, when it made none or did not answer.
bool SpawnChecker(CheckerPool& pool, Checker* checker)
{
    const std::lock_guard<std::mutex> lock(pool.spawning);
    const char ask = 1;
    pid_t pid = -1;
    char control[CMSG_SPACE(sizeof(int))] = {};
    iovec data{&pid, sizeof(pid)};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    ssize_t got = -1;
    if (WriteAll(pool.spawner, &ask, 1)) {
        do {
            got = recvmsg(pool.spawner, &message, MSG_CMSG_CLOEXEC);
        } while (got < 0 && errno == EINTR);
    }
    const cmsghdr* header = got == static_cast<ssize_t>(sizeof(pid)) ? CMSG_FIRSTHDR(&message) : nullptr;
    if (!header || pid <= 0 || header->cmsg_type != SCM_RIGHTS) {
        std::fprintf(stderr, "Could not make a zoo checker\n");
        return false;
    }
    std::memcpy(&checker->socket, CMSG_DATA(header), sizeof(int));
    checker->pid = pid;
    const timeval deadline{pool.answerSeconds, 0};
    setsockopt(checker->socket, SOL_SOCKET, SO_RCVTIMEO, &deadline, sizeof(deadline));
    setsockopt(checker->socket, SOL_SOCKET, SO_SNDTIMEO, &deadline, sizeof(deadline));
    return true;
}

} // namespace

bool StartZooCheckers(const int count, const int answerSeconds)
{
    CheckerPool& pool = Pool();
    pool.answerSeconds = answerSeconds;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        std::fprintf(stderr, "Could not make the zoo checkers' spawner: %s\n", std::strerror(errno));
        return false;
    }
    const pid_t pid = ForkChild(ends, -1, &ServeSpawns);
    if (pid < 0) {
        close(ends[0]);
        std::fprintf(stderr, "Could not make the zoo checkers' spawner: %s\n", std::strerror(errno));
        return false;
    }
    // A spawner that stops answering fails the ask in time.
    const timeval deadline{answerSeconds, 0};
    setsockopt(ends[0], SOL_SOCKET, SO_RCVTIMEO, &deadline, sizeof(deadline));
    setsockopt(ends[0], SOL_SOCKET, SO_SNDTIMEO, &deadline, sizeof(deadline));
    pool.spawner = ends[0];
    for (int i = 0; i < count; ++i) {
        Checker checker;
        if (!SpawnChecker(pool, &checker)) {
            return false;
        }
        pool.idle.push_back(checker);
        ++pool.alive;
    }
    return true;
}

ZooVerdict CheckInZooChecker(const std::string& level)
{
    CheckerPool& pool = Pool();
    Checker checker;
    {
        std::unique_lock<std::mutex> lock(pool.mutex);
        pool.freed.wait(lock, [&] { return !pool.idle.empty() || pool.alive == 0; });
        if (pool.alive == 0) {
            return ZOO_UNCHECKED;
        }
        // The one idle longest: a checker that died while idle is found on its turn, not left
        // behind the ones in use.
        checker = pool.idle.front();
        pool.idle.erase(pool.idle.begin());
    }
    const std::uint32_t size = static_cast<std::uint32_t>(level.size());
    char answer = 0;
    const bool answered = WriteAll(checker.socket, &size, sizeof(size)) &&
                          WriteAll(checker.socket, level.data(), level.size()) && ReadAll(checker.socket, &answer, 1);
    bool replaced = answered;
    if (!answered) {
        close(checker.socket);
        // Gone already, or past saving; the spawner reaps it.
        kill(checker.pid, SIGKILL);
        replaced = SpawnChecker(pool, &checker);
        std::fprintf(stderr, "A zoo checker stopped on an upload, which is answered 503; %s\n",
                     replaced ? "another took its place" : "none took its place");
    }
    const std::lock_guard<std::mutex> lock(pool.mutex);
    if (replaced) {
        pool.idle.push_back(checker);
    } else {
        --pool.alive;
    }
    pool.freed.notify_all();
    return !answered ? ZOO_UNCHECKED : answer == 1 ? ZOO_LOADS : ZOO_REFUSED;
}

} // namespace Tovu
