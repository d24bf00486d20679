// The server's HTTP layer on a loopback port of its own, over a store in a fresh folder, spoken to
// byte for byte as a client (or a stranger) would: what each kind of request is answered, which
// answers keep the connection for the next request, and what is cut off unanswered.
#include "server/HttpServer.h"
#include "server/StoreOpening.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Both limits are small so that a short string can pass them. Most cases build their sizes from
// these constants, but the chunked one writes its own by hand (hex 1000 is 4096), so a new
// kBodyBytes means changing that case too.
constexpr std::size_t kHeaderBytes = 1024;
constexpr std::size_t kBodyBytes = 4096;

// One reply as read off the connection: its status line's code, its headers and its body.
struct Reply
{
    // Set last, once the body is complete: a reply cut off part way keeps its headers but still
    // has status 0.
    int status = 0;
    std::string headers;
    std::string body;
};

// A client's connection to the server, every wait bounded.
class Connection
{
public:
    explicit Connection(const int port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<unsigned short>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A constructor cannot hold a gtest ASSERT, so a failed connect is only recorded here, and
        // the tests assert IsConnected() before they send.
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~Connection() { close(m_fd); }
    // The destructor closes the descriptor, so a copy would close it a second time.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool IsConnected() const { return m_connected; }

    // False when the server has stopped taking the bytes (it closed the connection).
    bool Send(const std::string& bytes) const
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // One send may take only part of the bytes, so the loop goes on from where it stopped.
            // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise
            // SIGPIPE and end the whole test program.
            const ssize_t n = send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // The next whole reply (of a HEAD: without the body its length tells); status 0 when the
    // connection ended or stayed silent first.
    Reply Read(const bool head = false)
    {
        Reply reply;
        std::size_t end = std::string::npos;
        while ((end = m_read.find("\r\n\r\n")) == std::string::npos) {
            if (!Fill()) {
                return reply;
            }
        }
        // The headers keep their last line end, which HeaderValue needs to find where the last
        // value stops; the blank line is dropped. For "HTTP/1.1 200 OK\r\nContent-Length:
        // 2\r\n\r\nhi", end is 34: 36 bytes are kept, 38 erased, and "hi" is left as the body.
        reply.headers = m_read.substr(0, end + 2);
        m_read.erase(0, end + 4);
        // A reply without Content-Length counts as having no body, which is what a 100 Continue
        // needs.
        const std::size_t length = head || HeaderValue(reply.headers, "Content-Length").empty()
                                       ? 0
                                       : std::strtoul(HeaderValue(reply.headers, "Content-Length").c_str(), nullptr, 10);
        while (m_read.size() < length) {
            if (!Fill()) {
                return reply;
            }
        }
        reply.body = m_read.substr(0, length);
        // Bytes past this reply stay in m_read for the next call, so replies that arrive together
        // are still read one by one.
        m_read.erase(0, length);
        // The code starts after the nine characters of "HTTP/1.1 ", and the size check makes sure
        // its three digits are there: "HTTP/1.1 404 Not Found" gives 404.
        if (reply.headers.rfind("HTTP/1.", 0) == 0 && reply.headers.size() > 12) {
            reply.status = std::atoi(reply.headers.c_str() + 9);
        }
        return reply;
    }

    // Whether the server closes its end within the time, with nothing more sent.
    bool ClosesWithin(const std::chrono::milliseconds wait)
    {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            pollfd readable{m_fd, POLLIN, 0};
            // Waiting in slices of 50 ms lets the loop look at its deadline again while the
            // connection is silent.
            if (poll(&readable, 1, 50) == 1) {
                char byte[512];
                const ssize_t n = recv(m_fd, byte, sizeof(byte), 0);
                // Zero is an orderly end, a negative result an error such as a reset, which Linux
                // sends when a socket is closed with input still unread. Both count as closed.
                if (n <= 0) {
                    return true;
                }
                // Bytes that come before the close do not end the wait; they are kept for a later
                // Read.
                m_read.append(byte, static_cast<std::size_t>(n));
            }
        }
        return false;
    }

    // The header's value in the reply's headers; "" when it has none.
    static std::string HeaderValue(const std::string& headers, const std::string& name)
    {
        // Starting the search at a line end keeps the name from matching inside another header's
        // name or value. The match is exact in case and wants one space after the colon.
        const std::size_t at = headers.find("\r\n" + name + ": ");
        if (at == std::string::npos) {
            return std::string();
        }
        // The 4 covers the leading line end and the ": " after the name.
        const std::size_t start = at + name.size() + 4;
        return headers.substr(start, headers.find("\r\n", start) - start);
    }

private:
    bool Fill()
    {
        // The five seconds bound a single wait, not a whole reply: Read calls this again for as
        // long as bytes keep coming.
        pollfd readable{m_fd, POLLIN, 0};
        if (poll(&readable, 1, 5000) != 1) {
            return false;
        }
        char bytes[4096];
        const ssize_t n = recv(m_fd, bytes, sizeof(bytes), 0);
        if (n <= 0) {
            return false;
        }
        m_read.append(bytes, static_cast<std::size_t>(n));
        return true;
    }

    int m_fd = -1;
    bool m_connected = false;
    // Received but not yet handed out: Fill and ClosesWithin append at the end, Read takes whole
    // replies from the front.
    std::string m_read;
};

std::string Get(const std::string& path, const std::string& extra = std::string())
{
    // extra must be whole header lines, each with its own line end, because the "\r\n" after it is
    // the blank line that ends the headers.
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

// A POST whose body the gallery's pages refuse (405) once they have read it whole.
std::string Post(const std::string& body, const std::string& extra = std::string())
{
    return "POST /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n" + extra + "\r\n" + body;
}

class HttpServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HttpServerLimits limits;
        limits.headerBytes = kHeaderBytes;
        limits.bodyBytes = kBodyBytes;
        // The tests that wait for a cut-off choose their bounds around this one second; raising it
        // means raising those too.
        limits.requestSeconds = 1;
        const std::string folder = m_data.Path().string();
        ASSERT_TRUE(CheckSqliteData(folder, true));
        const std::unique_ptr<OnlineStore> store = OpenOnlineStore("sqlite:", folder, true);
        ASSERT_TRUE(store && store->CreateSchema());
        // The function copies folder, a local of SetUp, since the server may call it after SetUp
        // has returned. The store above serves only to make the schema.
        m_server = std::make_unique<HttpServer>(limits, [folder] { return OpenOnlineStore("sqlite:", folder, false); });
        // Port 0 lets the system pick a free port, which Port() then reports. Listening before the
        // thread starts means the port is known by the time a test connects.
        ASSERT_TRUE(m_server->Listen("127.0.0.1:0"));
        m_serving = std::thread([this] { m_server->Run(2); });
    }

    void TearDown() override
    {
        // There is nothing to stop when SetUp failed before starting the thread, or when the test
        // has already joined it. Otherwise Stop comes before join, which waits for Run to return.
        if (m_server && m_serving.joinable()) {
            m_server->Stop();
            m_serving.join();
        }
    }

    int Port() const { return m_server->GetPort(); }

    // Members are destroyed in reverse order, so the server is gone before the folder its stores
    // lie in.
    TempDir m_data;
    std::unique_ptr<HttpServer> m_server;
    std::thread m_serving;
};

struct OneRequest
{
    const char* what;
    std::string request;
    int status;
    // Whether the connection is kept for another request after the reply.
    bool kept;
};

TEST_F(HttpServerTest, EachRequestIsAnsweredAndTheConnectionKeptOrClosedAsItAsks)
{
    const std::string longHeader = "X-Filler: " + std::string(kHeaderBytes, 'a') + "\r\n";
    const std::string overBody = std::to_string(kBodyBytes + 1);
    // In the chunked case the first chunk of 4096 bytes just reaches the limit and the second, of
    // 16, takes the total to 4112: the sum is what gets refused, not one chunk.
    const OneRequest cases[] = {
        {"a page", Get("/"), 200, true},
        {"a page the gallery lacks", Get("/nowhere.html"), 404, true},
        {"a body within the limit, read whole", Post(std::string(kBodyBytes, 'b')), 405, true},
        {"a body over the limit, refused on its headers",
         "POST /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + overBody + "\r\n\r\n", 413, false},
        {"a body over the limit that waits to be asked for",
         "POST /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\nContent-Length: " + overBody +
             "\r\n\r\n",
         413, false},
        {"a chunked body that grows past the limit",
         "POST /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n1000\r\n" +
             std::string(0x1000, 'c') + "\r\n10\r\n" + std::string(0x10, 'c') + "\r\n0\r\n\r\n",
         413, false},
        {"headers longer than the limit", Get("/", longHeader), 431, false},
        {"a request line that is no HTTP", "HELLO THERE\r\n\r\n", 400, false},
        {"a version no client speaks", "GET / HTTP/9.9\r\nHost: 127.0.0.1\r\n\r\n", 400, false},
        {"a header line without its colon", "GET / HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n", 400, false},
        {"a length that is no number", "POST /index.html HTTP/1.1\r\nContent-Length: ten\r\n\r\n", 400, false},
        {"a close asked for", Get("/", "Connection: close\r\n"), 200, false},
        {"an HTTP/1.0 request that asks for nothing", "GET / HTTP/1.0\r\n\r\n", 200, false},
        {"an HTTP/1.0 request that asks to keep it", "GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", 200, true},
    };
    for (const OneRequest& one : cases) {
        SCOPED_TRACE(one.what);
        Connection connection(Port());
        ASSERT_TRUE(connection.IsConnected());
        ASSERT_TRUE(connection.Send(one.request));
        const Reply reply = connection.Read();
        EXPECT_EQ(reply.status, one.status) << reply.headers;
        if (one.kept) {
            // A second request on the same connection is answered as well.
            EXPECT_TRUE(connection.Send(Get("/")));
            EXPECT_EQ(connection.Read().status, 200);
        } else {
            EXPECT_TRUE(connection.ClosesWithin(std::chrono::milliseconds(2000)));
        }
    }
}

TEST_F(HttpServerTest, RequestsSentTogetherOnOneConnectionAreAnsweredInTurn)
{
    Connection connection(Port());
    ASSERT_TRUE(connection.IsConnected());
    // The three bytes of "x=1" must be consumed with their request, or the next request line would
    // begin with them.
    ASSERT_TRUE(connection.Send(Get("/") + Post("x=1") + Get("/nowhere.html")));
    EXPECT_EQ(connection.Read().status, 200);
    EXPECT_EQ(connection.Read().status, 405);
    EXPECT_EQ(connection.Read().status, 404);
}

TEST_F(HttpServerTest, AClientThatWaitsToSendItsBodyIsAskedForItThenAnswered)
{
    Connection connection(Port());
    ASSERT_TRUE(connection.IsConnected());
    const std::string body(kBodyBytes, 'w');
    ASSERT_TRUE(connection.Send("POST /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
                                "Content-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n"));
    EXPECT_EQ(connection.Read().status, 100);
    // The body is exactly kBodyBytes long, the largest size that is still accepted.
    ASSERT_TRUE(connection.Send(body));
    EXPECT_EQ(connection.Read().status, 405);
    ASSERT_TRUE(connection.Send(Get("/")));
    EXPECT_EQ(connection.Read().status, 200);
}

TEST_F(HttpServerTest, AHeadIsAnsweredWithTheLengthAndNoBody)
{
    Connection connection(Port());
    ASSERT_TRUE(connection.IsConnected());
    ASSERT_TRUE(connection.Send("HEAD / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + Get("/nowhere.html")));
    // Without true, Read would take the announced length as a body and swallow the reply that
    // follows.
    const Reply head = connection.Read(true);
    EXPECT_EQ(head.status, 200);
    EXPECT_NE(Connection::HeaderValue(head.headers, "Content-Length"), "0");
    // Had the body come after all, it would be read here as the next reply's status line.
    EXPECT_EQ(connection.Read().status, 404);
}

TEST_F(HttpServerTest, AClientThatStopsPartWayIsCutOffAtTheRequestsTime)
{
    Connection connection(Port());
    ASSERT_TRUE(connection.IsConnected());
    ASSERT_TRUE(connection.Send("GET / HTTP/1.1\r\nHost: 127.0"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(connection.ClosesWithin(std::chrono::milliseconds(4000)));
    // The server's time began before start was taken, so the bound lies below the full second; it
    // still shows that the connection was not dropped at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST_F(HttpServerTest, AClientThatSendsAByteNowAndThenIsCutOffAtTheRequestsTime)
{
    Connection connection(Port());
    ASSERT_TRUE(connection.IsConnected());
    // The request is 85 bytes, so at one byte each 100 ms it would take about 8.5 seconds. If each
    // byte renewed the server's time, the cut would not come within the 4 seconds allowed below.
    const std::string request = Get("/", "X-Slow: " + std::string(40, 's') + "\r\n");
    const auto start = std::chrono::steady_clock::now();
    bool cut = false;
    for (std::size_t i = 0; i < request.size() && !cut; ++i) {
        // ClosesWithin is also the pause between two bytes.
        cut = !connection.Send(request.substr(i, 1)) || connection.ClosesWithin(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(cut || connection.ClosesWithin(std::chrono::milliseconds(2000)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
}

TEST_F(HttpServerTest, AnIdleKeptConnectionIsClosedAfterTheRequestsTime)
{
    Connection connection(Port());
    ASSERT_TRUE(connection.IsConnected());
    ASSERT_TRUE(connection.Send(Get("/")));
    EXPECT_EQ(connection.Read().status, 200);
    EXPECT_TRUE(connection.ClosesWithin(std::chrono::milliseconds(4000)));
}

TEST_F(HttpServerTest, StoppingWithConnectionsOpenEndsThemAndLetsTheServerGo)
{
    Connection idle(Port());
    Connection partWay(Port());
    ASSERT_TRUE(idle.IsConnected());
    ASSERT_TRUE(partWay.IsConnected());
    ASSERT_TRUE(idle.Send(Get("/")));
    // Reading the reply first makes sure this connection is idle between requests, while the other
    // is still inside its headers.
    ASSERT_EQ(idle.Read().status, 200);
    ASSERT_TRUE(partWay.Send("GET / HTTP/1.1\r\n"));
    m_server->Stop();
    // Run is still using the server until the join returns, so the reset must come after it. Both
    // also leave TearDown with nothing to do.
    m_serving.join();
    m_server.reset();
    EXPECT_TRUE(idle.ClosesWithin(std::chrono::milliseconds(2000)));
    EXPECT_TRUE(partWay.ClosesWithin(std::chrono::milliseconds(2000)));
}

TEST(HttpServerListen, RefusesWhatIsNoAddressToListenOn)
{
    // Port 0 itself is accepted, as SetUp shows, so the entries ending in ":0" fail on their host
    // part. 65536 is one past the highest port, and names under .invalid are reserved never to
    // resolve.
    const char* const addresses[] = {"0", "127.0.0.1", "127.0.0.1:", ":0", "127.0.0.1:65536", "127.0.0.1:80a",
                                     "127.0.0.1:123456", "nowhere.invalid:0", "[::1:0", "[127.0.0.1:0"};
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        // Each address gets a new server, so no earlier attempt can affect it. Run is never
        // called, so a function that yields no store is enough.
        HttpServer server(HttpServerLimits(), [] { return std::unique_ptr<OnlineStore>(); });
        EXPECT_FALSE(server.Listen(address));
    }
}

} // namespace
