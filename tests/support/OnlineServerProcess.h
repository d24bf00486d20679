#pragma once

#include <string>
#include <vector>
#include <sys/types.h>

namespace TovuTest
{

// The built tovu-online-server as a child process on a free loopback port, over a data folder
// (and a database URL) of the test's own, the build's game data (or the folder given) and no
// rate limit. The port
// stays the same across a kill and a start, so a client keeps its address.
class OnlineServerProcess
{
public:
    // database: "sqlite:" or the URL in TOVU_TEST_POSTGRES_URL.
    // extraArgs: more options, after the tests' own (whose limits are off).
    OnlineServerProcess(const std::string& dataDir, const std::string& database,
                        const std::string& gameData = TOVU_BUILD_DATA_DIR,
                        const std::vector<std::string>& extraArgs = {});
    ~OnlineServerProcess();
    OnlineServerProcess(const OnlineServerProcess&) = delete;
    OnlineServerProcess& operator=(const OnlineServerProcess&) = delete;

    // Starts it and waits (bounded) until it listens; false when it did not.
    bool Start();
    // SIGKILL, then waits for it: nothing of its own shutdown runs.
    void Kill();
    // SIGTERM, then waits for it; its exit status.
    int Stop();

    int GetPort() const { return m_port; }
    pid_t GetPid() const { return m_pid; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    // All it wrote to its standard output and error, over each of its starts.
    std::string Log() const;
    // Runs "tovu-online-server admin" with the arguments over the same data; its standard output.
    std::string Admin(const std::vector<std::string>& arguments) const;

private:
    std::string m_dataDir;
    std::string m_database;
    std::string m_gameData;
    std::vector<std::string> m_extraArgs;
    std::string m_logPath;
    int m_port = 0;
    pid_t m_pid = -1;
};

// Runs the program argv[0] with the rest as its arguments (no shell) and waits for it; its
// standard output.
std::string RunForOutput(const std::vector<std::string>& argv);
// Runs it the same way; its exit status (-1 when it did not exit), its standard error in errors.
int RunForStatus(const std::vector<std::string>& argv, std::string* errors);

// The built tovu-online-server.
std::string OnlineServerProgram();

// The database URL of the PostgreSQL cluster the test run started, "" when none.
std::string TestPostgresUrl();
// The same URL with a schema of its own, made empty for the caller, first in its search path:
// tests that run side by side on the one cluster never see each other's rows. "" when there
// is no cluster or the schema could not be made.
std::string FreshPostgresUrl();

} // namespace TovuTest
