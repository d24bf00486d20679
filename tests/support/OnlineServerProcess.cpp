/*
 * Runs the server and other programs as children of the test process, and makes PostgreSQL schemas
 * for tests. Start sends the server's output to a log file made by the constructor and polls that
 * file to learn when it listens. A positive m_pid means a started child that has not been waited
 * for yet; Start, Stop, Kill and the destructor all go by it. RunForOutput and RunForStatus read a
 * pipe to its end instead, and only then wait for the child.
 */
#include "support/OnlineServerProcess.h"

#include <libpq-fe.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

extern char** environ;

namespace TovuTest
{

namespace
{

// This is the wait for one attempt; Start makes up to five, so a server that stays silent can hold
// a test for about 100 s.
constexpr int kStartWaitMs = 20000;

// A loopback port no one listens on now.
int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port in address is still 0, so the kernel picks a free one, and getsockname reads back
    // which. Closing the socket frees it for the server, but another process can take it first;
    // Start then tries again.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Starts argv[0] with the rest of argv, each of its descriptors in targets (1, 2) writing to
// fd; -1 when it could not start. The child is killed when the test process ends, however it
// ends (a time-out's kill included), so no server outlives it.
pid_t SpawnInto(const std::vector<std::string>& args, const int fd, const std::vector<int>& targets)
{
    // Built before the fork: allocating in the child could hang on a lock that another thread held
    // at that moment. The pointers lead into args, which outlives the call.
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    // Taken before the fork so the child can tell whether its parent died before prctl took
    // effect, in which case the death signal would never come.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls safe between fork and exec in a process with threads.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
            _exit(127);
        }
        for (const int target : targets) {
            // The copy made by dup2 stays open across execve, while fd itself, opened
            // close-on-exec by the callers here, does not.
            if (dup2(fd, target) < 0) {
                _exit(127);
            }
        }
        // No PATH search is done, so argv[0] must be a path. execve returns only on failure, and
        // the parent then sees exit status 127, not a pid of -1.
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    return pid;
}

// SpawnInto with descriptor `target` (1 or 2) writing into a new pipe whose reading end goes to
// *readFd.
pid_t Spawn(const std::vector<std::string>& args, const int target, int* readFd)
{
    int pipeFds[2];
    // Close-on-exec keeps the writing end out of children that other threads start meanwhile; one
    // holding it would delay the reader's end of file.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return -1;
    }
    const pid_t pid = SpawnInto(args, pipeFds[1], {target});
    // The parent must drop its own writing end, or read would never report the end and the callers
    // would hang.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return -1;
    }
    *readFd = pipeFds[0];
    return pid;
}

} // namespace

std::string OnlineServerProgram() { return TOVU_ONLINE_SERVER; }

std::string TestPostgresUrl()
{
    const char* url = std::getenv("TOVU_TEST_POSTGRES_URL");
    return url ? url : "";
}

std::string FreshPostgresUrl()
{
    const std::string url = TestPostgresUrl();
    if (url.empty()) {
        return "";
    }
    static int made = 0;
    // The process id keeps test processes apart and the counter keeps calls within one apart:
    // process 4321 makes test_4321_1, then test_4321_2.
    const std::string schema = "test_" + std::to_string(getpid()) + "_" + std::to_string(++made);
    // A failed connection needs no check of its own: the command on it does not give
    // PGRES_COMMAND_OK, and PQfinish is due either way.
    PGconn* connection = PQconnectdb(url.c_str());
    PGresult* result = PQexec(connection, ("CREATE SCHEMA " + schema).c_str());
    const bool madeIt = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    PQfinish(connection);
    // "%3D" is an encoded "=", as it stands inside a parameter's value. A URL without a query gets
    // "?options=-csearch_path%3Dtest_4321_1"; one that has a query gets "&" instead.
    return madeIt ? url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema : "";
}

OnlineServerProcess::OnlineServerProcess(const std::string& dataDir, const std::string& database,
                                         const std::string& gameData, const std::vector<std::string>& extraArgs)
    : m_dataDir(dataDir), m_database(database), m_gameData(gameData), m_extraArgs(extraArgs)
{
    // mkstemp writes the final name over the X's, so this must be a writable array. It also
    // creates the file, which Start opens without O_CREAT.
    char name[] = "/tmp/tovu-server-log-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) {
        close(fd);
        m_logPath = name;
    }
}

OnlineServerProcess::~OnlineServerProcess()
{
    if (m_pid > 0) {
        Stop();
    }
    unlink(m_logPath.c_str());
}

bool OnlineServerProcess::Start()
{
    // With a server already running the loop is skipped and the answer is true.
    for (int attempt = 0; attempt < 5 && m_pid <= 0; ++attempt) {
        if (m_port == 0) {
            m_port = FreePort();
        }
        const std::string listen = "127.0.0.1:" + std::to_string(m_port);
        std::vector<std::string> args = {TOVU_ONLINE_SERVER, "--data", m_dataDir, "--listen", listen, "--database", m_database,
                                         "--game-data", m_gameData, "--rate-limit", "0", "--threads", "4",
                                         "--connections-per-address", "4096", "--new-players-per-hour", "0",
                                         "--pictures-per-hour", "0"};
        args.insert(args.end(), m_extraArgs.begin(), m_extraArgs.end());
        // The log grows over all starts, so only text after this point counts; otherwise an
        // earlier start's "listening on" would pass for this one's.
        const std::size_t before = Log().size();
        const int logFd = open(m_logPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        const pid_t pid = SpawnInto(args, logFd, {1, 2});
        close(logFd);
        if (pid < 0) {
            return false;
        }
        // It says "listening" on stderr once its socket is bound.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartWaitMs);
        bool listening = false;
        bool ended = false;
        while (!listening && !ended && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            listening = Log().find("listening on", before) != std::string::npos;
            // With WNOHANG waitpid gives 0 while the child runs. Once it gives the pid the child
            // is reaped, so it must not be killed or waited for again below.
            ended = !listening && waitpid(pid, nullptr, WNOHANG) == pid;
        }
        if (listening) {
            m_pid = pid;
            return true;
        }
        std::fprintf(stderr, "%s", Log().substr(before).c_str());
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        // The port was taken meanwhile: another.
        m_port = 0;
    }
    return m_pid > 0;
}

std::string OnlineServerProcess::Log() const
{
    std::ifstream in(m_logPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void OnlineServerProcess::Kill()
{
    // The check matters beyond saving work: kill with a pid of -1 would signal every process the
    // test may signal.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

int OnlineServerProcess::Stop()
{
    if (m_pid <= 0) {
        return -1;
    }
    kill(m_pid, SIGTERM);
    int status = 0;
    // There is no time limit here: a server that ignores SIGTERM blocks the caller.
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string OnlineServerProcess::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

std::string OnlineServerProcess::Admin(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> args = {TOVU_ONLINE_SERVER, "admin", "--data", m_dataDir, "--database", m_database};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return RunForOutput(args);
}

int RunForStatus(const std::vector<std::string>& argv, std::string* errors)
{
    int readFd = -1;
    const pid_t pid = Spawn(argv, 2, &readFd);
    if (pid < 0) {
        return -1;
    }
    std::array<char, 4096> block;
    ssize_t n;
    // Read to the end before waiting: a child that fills the pipe blocks until someone reads, so
    // waiting first could deadlock. The text is added to what errors already holds.
    while ((n = read(readFd, block.data(), block.size())) > 0) {
        errors->append(block.data(), static_cast<std::size_t>(n));
    }
    close(readFd);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string RunForOutput(const std::vector<std::string>& argv)
{
    int readFd = -1;
    // Only standard output is caught; standard error stays the test's own. The exit status is
    // dropped, so use RunForStatus where failure matters.
    const pid_t pid = Spawn(argv, 1, &readFd);
    if (pid < 0) {
        return "";
    }
    std::string out;
    std::array<char, 4096> block;
    ssize_t n;
    while ((n = read(readFd, block.data(), block.size())) > 0) {
        out.append(block.data(), static_cast<std::size_t>(n));
    }
    close(readFd);
    waitpid(pid, nullptr, 0);
    return out;
}

} // namespace TovuTest
