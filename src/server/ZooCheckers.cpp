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

} // namespace

bool StartZooCheckers(const int count, const int answerSeconds)
{
    CheckerPool& pool = Pool();
    const pid_t server = getpid();
    for (int i = 0; i < count; ++i) {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            std::fprintf(stderr, "Could not make a zoo checker: %s\n", std::strerror(errno));
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(ends[0]);
            for (const Checker& sibling : pool.idle) {
                close(sibling.socket);
            }
            // Killed with the server, however it ends; it may have gone before this ran.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != server) {
                _exit(0);
            }
            ServeChecks(ends[1]);
        }
        close(ends[1]);
        if (pid < 0) {
            close(ends[0]);
            std::fprintf(stderr, "Could not make a zoo checker: %s\n", std::strerror(errno));
            break;
        }
        const timeval deadline{answerSeconds, 0};
        setsockopt(ends[0], SOL_SOCKET, SO_RCVTIMEO, &deadline, sizeof(deadline));
        setsockopt(ends[0], SOL_SOCKET, SO_SNDTIMEO, &deadline, sizeof(deadline));
        pool.idle.push_back(Checker{ends[0], pid});
        ++pool.alive;
    }
    return pool.alive > 0;
}

bool CheckInZooChecker(const std::string& level, bool* loads)
{
    CheckerPool& pool = Pool();
    Checker checker;
    {
        std::unique_lock<std::mutex> lock(pool.mutex);
        pool.freed.wait(lock, [&] { return !pool.idle.empty() || pool.alive == 0; });
        if (pool.alive == 0) {
            return false;
        }
        checker = pool.idle.back();
        pool.idle.pop_back();
    }
    const std::uint32_t size = static_cast<std::uint32_t>(level.size());
    char answer = 0;
    const bool answered = WriteAll(checker.socket, &size, sizeof(size)) &&
                          WriteAll(checker.socket, level.data(), level.size()) && ReadAll(checker.socket, &answer, 1);
    *loads = answered && answer == 1;
    if (!answered) {
        close(checker.socket);
        // Gone already, or past saving.
        kill(checker.pid, SIGKILL);
        int status = 0;
        waitpid(checker.pid, &status, 0);
        std::fprintf(stderr, "A zoo checker stopped on an upload (%s %d); the upload is refused\n",
                     WIFSIGNALED(status) ? "signal" : "exit", WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    }
    const std::lock_guard<std::mutex> lock(pool.mutex);
    if (answered) {
        pool.idle.push_back(checker);
    } else {
        --pool.alive;
    }
    pool.freed.notify_all();
    return true;
}

} // namespace Tovu
