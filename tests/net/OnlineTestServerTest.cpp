// The by-hand online server, started as a person would start it: it must answer the game's
// first request, so that the README's instructions cannot rot.

#include "net/HttpClient.h"
#include "net/XmlReader.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using Tovu::HttpClient;

// The program in a child process with its standard output on a pipe.
class ServerProcess
{
public:
    explicit ServerProcess(const std::string& port)
    {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            std::string program = TOVU_ONLINE_TEST_SERVER;
            std::string argument = port;
            char* argv[] = {program.data(), argument.data(), nullptr};
            execv(argv[0], argv);
            _exit(127);
        }
        close(fds[1]);
        m_out = fds[0];
    }
    ~ServerProcess()
    {
        if (m_pid > 0) {
            Stop();
        }
        if (m_out >= 0) {
            close(m_out);
        }
    }

    // The next line of its output; "" when none comes within 10 s.
    std::string ReadLine()
    {
        std::string line;
        char c;
        while (true) {
            pollfd ready{m_out, POLLIN, 0};
            if (poll(&ready, 1, 10000) <= 0 || read(m_out, &c, 1) != 1) {
                return "";
            }
            if (c == '\n') {
                return line;
            }
            line += c;
        }
    }

    // Ctrl+C; its exit status (-1 when it did not exit by itself).
    int Stop()
    {
        kill(m_pid, SIGINT);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

TEST(OnlineTestServer, AnswersANewPlayerWithAnIdAndLogsTheRequestWithoutItsContents)
{
    ServerProcess server("0");
    const std::string listening = server.ReadLine();
    const std::string prefix = "Listening on http://127.0.0.1:";
    ASSERT_EQ(listening.rfind(prefix, 0), 0u) << listening;
    const std::size_t start = listening.find("http://");
    const std::string base = listening.substr(start, listening.find("/cgi-bin") - start);

    const Tovu::HttpResult result = HttpClient().Request(
        base + "/cgi-bin/vnx-online.pl?task=2&playername=ann", HttpClient::Get);
    ASSERT_TRUE(result.GetSuccess()) << result.GetErrorText();
    const Tovu::XmlNode id = Tovu::ParseXml(result.GetText()).GetChild(0).GetChild(1);
    ASSERT_TRUE(Tovu::StringsEqual(id.GetName(), "id"));
    ASSERT_NE(id.GetText(0), nullptr);
    EXPECT_EQ(*id.GetText(0), "42");

    const std::string logged = server.ReadLine();
    EXPECT_EQ(logged, "task 2 GET 21 bytes");
    EXPECT_EQ(logged.find("ann"), std::string::npos);
    EXPECT_EQ(server.Stop(), 0);
}

TEST(OnlineTestServer, RefusesAPortThatIsNotANumber)
{
    for (const char* port : {"x", "-1", "65536", "80a"}) {
        ServerProcess server(port);
        EXPECT_EQ(server.ReadLine(), "") << port;
        // Already gone with its usage line: the signal finds no one.
        EXPECT_EQ(server.Stop(), 2) << port;
    }
}

} // namespace
