/*
 * Tests run from the pure helpers outwards: URL splitting, request bytes and percent-encoding are
 * compared as strings, then real requests go over a loopback socket to a small scripted server.
 * Each exchange test first sets the server's behaviour or reply, makes the request with a client,
 * and then checks both sides: the success flag, text and error text handed back, and the requests
 * the server logged. A failed request must give an empty text and one error sentence, which for
 * network failures ends in the server's name and port. Limits on time and size are set per client,
 * so the failure cases can end quickly.
 */
#include "online/LoopbackHttpServer.h"

#include "net/HttpClient.h"
#include "net/UrlEncode.h"
#include "net/XmlReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace
{

using Tovu::HttpClient;
using Tovu::HttpLimits;
using Tovu::HttpResult;
using TovuTest::LoopbackHttpServer;

// The path is expected with its query still attached, since the query is split off in a separate
// step.
struct UrlCase
{
    const char* url;
    const char* server;
    const char* path;
    // 80 when the URL gives no port, and 0 when the text after the colon cannot be read as one.
    int port;
};

TEST(HttpClientTest, SplitsUrls)
{
    // The port is read but not checked against the range of real ports: 99999 comes back as it
    // stands, while an empty port, "80x" and a number of eleven digits all give 0. Refusing a port
    // is left to Request. A URL without a path still yields "/", because a request line needs one.
    const UrlCase cases[] = {
        {"host/dir/x.pl?task=2&playerid=7", "host", "/dir/x.pl?task=2&playerid=7", 80},
        {"http://host:8080/a", "host", "/a", 8080},
        {"http://host", "host", "/", 80},
        {"http://host:/a", "host", "/a", 0},
        {"http://host:80x/a", "host", "/a", 0},
        {"http://host:99999/a", "host", "/a", 99999},
        {"http://host:12345678901/a", "host", "/a", 0},
        // Only the leading scheme is taken off: one inside the query stays part of it.
        {"http://host/a?u=http://b", "host", "/a?u=http://b", 80},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(HttpClient::GetServer(c.url), c.server);
        EXPECT_EQ(HttpClient::GetPath(c.url), c.path);
        EXPECT_EQ(HttpClient::GetPort(c.url), c.port);
    }
    // These two take a path, not a whole URL. The question mark goes with the query, so joining
    // the two results gives the path back; with no query the first is empty and the second is the
    // path unchanged.
    EXPECT_EQ(HttpClient::GetQuery("/x.pl?task=3&a=b"), "?task=3&a=b");
    EXPECT_EQ(HttpClient::GetPathNoQuery("/x.pl?task=3&a=b"), "/x.pl");
    EXPECT_EQ(HttpClient::GetQuery("/x.pl"), "");
    EXPECT_EQ(HttpClient::GetPathNoQuery("/x.pl"), "/x.pl");
}

TEST(HttpClientTest, BuildsRequestBytes)
{
    struct Case
    {
        int method;
        const char* path;
        const char* expected;
    };
    // GET leaves the query in the request line. POST moves it to the body without its question
    // mark, so "task=3&level=abc" gives a length of 6 + 1 + 9 = 16. A POST without a query still
    // sends a length of 0, which tells the server that no body follows.
    const Case cases[] = {
        {HttpClient::Get, "/dir/x.pl?task=2&playerid=7",
         "GET /dir/x.pl?task=2&playerid=7 HTTP/1.0\r\nHost: host\r\n\r\n"},
        {HttpClient::Post, "/x.pl?task=3&level=abc",
         "POST /x.pl HTTP/1.0\r\nHost: host\r\nContent-Length: 16\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\n\r\ntask=3&level=abc"},
        {HttpClient::Post, "/x.pl",
         "POST /x.pl HTTP/1.0\r\nHost: host\r\nContent-Length: 0\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(HttpClient::BuildRequest(c.method, c.path, "host"), c.expected);
    }
}

TEST(HttpClientTest, EncodesBytes)
{
    struct Case
    {
        // A std::string rather than a char pointer, because one input holds a NUL byte that would
        // end a C string.
        std::string input;
        const char* expected;
    };
    // Letters, digits and "-._~" pass through and other bytes become "%" with two lower-case hex
    // digits. A blank becomes "%20", not "+", and a real plus becomes "%2b", so the two stay
    // distinct after decoding. The last row gives its length of 2 explicitly to keep the NUL.
    const Case cases[] = {
        {"a b&c=d+e/f?g\\h", "a%20b%26c%3dd%2be%2ff%3fg%5ch"},
        {"azAZ09-._~", "azAZ09-._~"},
        {std::string("\xe9\0", 2), "%e9%00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Tovu::UrlEncodeValue(c.input), c.expected);
    }
    // This variant encodes letters too, and takes the byte count from its second argument: "a" is
    // 0x61, so "ab" becomes "%61%62".
    EXPECT_EQ(Tovu::UrlEncodeAll("ab", 2), "%61%62");
    EXPECT_EQ(Tovu::UrlEncodeAll("\xff/", 2), "%ff%2f");
}

// Gives each test its own running server. GoogleTest builds a new fixture object for every test,
// so the request log starts empty and a behaviour set in one test does not reach the next; the
// checks on the number of requests depend on that.
class HttpExchangeTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to make
    // requests to a server that did not start.
    void SetUp() override { ASSERT_TRUE(m_server.Start()); }

    std::string Url(const std::string& pathAndQuery) const
    {
        return m_server.GetBaseUrl() + pathAndQuery;
    }
    // The "host:port" ending of the network error texts. The port is asked of the server rather
    // than written down, so expected texts are built at run time.
    std::string Where() const { return "127.0.0.1:" + std::to_string(m_server.GetPort()); }

    LoopbackHttpServer m_server;
};

TEST_F(HttpExchangeTest, GetHandsBackTheWholeReply)
{
    m_server.SetPlayerId(77);
    const HttpResult result = HttpClient().Request(Url("/vnx-online.pl?task=2&playername=Ann"),
                                                   HttpClient::Get);
    ASSERT_TRUE(result.GetSuccess()) << result.GetErrorText();
    EXPECT_EQ(result.GetErrorText(), "");
    // The id comes back twice: in decimal, and as a key of 32 hex digits, where 77 is 4 * 16 + 13,
    // so 4d.
    const std::string body =
        "<?xml version=\"1.0\"?>\n<reply><status>ok</status><id>77</id><key>0000000000000000000000000000004d</key></reply>\n";
    // The text is the raw reply, status line and headers included, not just the body. Code that
    // wants the body has to look past the blank line, as the chunked test below does.
    EXPECT_EQ(result.GetText(), "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body);

    const auto requests = m_server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/vnx-online.pl?task=2&playername=Ann");
    EXPECT_EQ(requests[0].version, "HTTP/1.0");
    // The Host header carries the name alone, although the URL that was asked for has a port.
    EXPECT_EQ(LoopbackHttpServer::HeaderValue(requests[0], "Host"), "127.0.0.1");
}

TEST_F(HttpExchangeTest, PostSendsTheQueryAsAFormBody)
{
    // The level holds line ends, blanks, "&", "=" and "+", each of which would change the form's
    // meaning if sent raw. The "&" alone would split the level and make a fourth parameter.
    const std::string level = "// File version\n11\nroom a & b = c+d\n";
    const std::string query = "task=3&playerid=7&level=" + Tovu::UrlEncodeValue(level);
    const HttpResult result = HttpClient().Request(Url("/vnx-online.pl?" + query), HttpClient::Post);
    ASSERT_TRUE(result.GetSuccess()) << result.GetErrorText();
    EXPECT_NE(result.GetText().find("<status>ok</status>"), std::string::npos);

    const auto requests = m_server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/vnx-online.pl");
    // The length counts the encoded bytes that travel, not the shorter level text before encoding.
    EXPECT_EQ(LoopbackHttpServer::HeaderValue(requests[0], "Content-Length"),
              std::to_string(query.size()));
    EXPECT_EQ(LoopbackHttpServer::HeaderValue(requests[0], "Content-Type"),
              "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].body, query);
    const auto parameters = LoopbackHttpServer::Parameters(requests[0]);
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[2].first, "level");
    EXPECT_EQ(parameters[2].second, level);
}

// A value with "&", "=", "+" and non-ASCII bytes reaches the server as one parameter, intact,
// in a query and in a form body alike.
TEST_F(HttpExchangeTest, EncodedValuesArriveWhole)
{
    const std::string name = "Ann & Bob=1+2 \xc3\xbc?/";
    // Both methods run against the same server, so its log holds the GET first and the POST
    // second. The server's parameter list must come out the same whether it was read from the
    // target or from the body.
    for (const int method : {HttpClient::Get, HttpClient::Post}) {
        const HttpResult result = HttpClient().Request(
            Url("/vnx-online.pl?task=2&playername=" + Tovu::UrlEncodeValue(name)), method);
        ASSERT_TRUE(result.GetSuccess()) << result.GetErrorText();
    }
    const auto requests = m_server.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        const auto parameters = LoopbackHttpServer::Parameters(request);
        ASSERT_EQ(parameters.size(), 2u) << request.method;
        EXPECT_EQ(parameters[1].first, "playername");
        EXPECT_EQ(parameters[1].second, name);
    }
}

TEST_F(HttpExchangeTest, SlowAndBinaryRepliesArriveWhole)
{
    const std::string url = Url("/vnx-online.pl?task=1");
    // Fetched before the behaviour changes, to serve as the reference: the slow reply must match
    // it byte for byte, however many reads it took to collect.
    const HttpResult quick = HttpClient().Request(url, HttpClient::Get);
    m_server.SetBehaviour(LoopbackHttpServer::Behaviour::Trickle);
    const HttpResult slow = HttpClient().Request(url, HttpClient::Get);
    ASSERT_TRUE(slow.GetSuccess()) << slow.GetErrorText();
    EXPECT_EQ(slow.GetText(), quick.GetText());

    // NUL and control bytes are kept: the text is exactly what was sent.
    m_server.SetBehaviour(LoopbackHttpServer::Behaviour::Garbage);
    const HttpResult garbage = HttpClient().Request(url, HttpClient::Get);
    ASSERT_TRUE(garbage.GetSuccess()) << garbage.GetErrorText();
    // The 19 is the size of "HTTP/1.0 200 OK" with two line ends, 15 + 4; the 2000 bytes after it
    // are the body. An exact size shows that nothing was dropped or added.
    EXPECT_EQ(garbage.GetText().size(), 19u + 2000u);
    // Finding a NUL inside the text shows that the reply was kept by length and not cut at the
    // first zero byte.
    EXPECT_NE(garbage.GetText().find('\0'), std::string::npos);
}

// The server's replies have the shapes the game's handlers walk: the id and the download
// at child 1 of child 0 of the document, the zoo list at child 1 of child 1.
TEST_F(HttpExchangeTest, RepliesHaveTheShapesTheGameReads)
{
    const std::string level = "// File version\n11\na < b & c\n";
    m_server.SetZooData(level);
    m_server.SetPlayerId(9);
    // Fetches one task's reply and parses it. The check inside is an EXPECT because GoogleTest's
    // ASSERT macros return without a value and so cannot be used in a lambda that returns one.
    // After a failed request the parser is given an empty text, and the checks that follow report
    // the rest.
    const auto document = [&](const char* task) {
        const HttpResult result =
            HttpClient().Request(Url(std::string("/vnx-online.pl?task=") + task), HttpClient::Get);
        EXPECT_TRUE(result.GetSuccess()) << result.GetErrorText();
        return Tovu::ParseXml(result.GetText());
    };

    const Tovu::XmlNode id = document("2").GetChild(0).GetChild(1);
    EXPECT_TRUE(Tovu::StringsEqual(id.GetName(), "id"));
    // GetText gives a pointer that can be null, so the test must stop here before the next line
    // follows it. The same guard stands before each dereference below.
    ASSERT_NE(id.GetText(0), nullptr);
    EXPECT_EQ(*id.GetText(0), "9");

    const Tovu::XmlNode data = document("5").GetChild(0).GetChild(1);
    EXPECT_TRUE(Tovu::StringsEqual(data.GetName(), "data"));
    ASSERT_NE(data.GetText(0), nullptr);
    // Leading and trailing blanks of a text are trimmed; the rest comes back decoded.
    EXPECT_EQ(*data.GetText(0), "// File version\n11\na < b & c");

    const Tovu::XmlNode zoos = document("1").GetChild(1).GetChild(1);
    EXPECT_TRUE(Tovu::StringsEqual(zoos.GetName(), "zoos"));
    ASSERT_EQ(zoos.GetChildCount(), 2);
    ASSERT_NE(zoos.GetChild(1).GetChild(0).GetText(0), nullptr);
    EXPECT_EQ(*zoos.GetChild(1).GetChild(0).GetText(0), "8");
    ASSERT_NE(zoos.GetChild(1).GetChild(1).GetText(0), nullptr);
    EXPECT_EQ(*zoos.GetChild(1).GetChild(1).GetText(0), "Big & small");
}

// Hostile replies arrive as successes and then parse safely.
TEST_F(HttpExchangeTest, HostileRepliesParseSafely)
{
    const std::string url = Url("/vnx-online.pl?task=1");
    m_server.SetBehaviour(LoopbackHttpServer::Behaviour::DeepNesting);
    const HttpResult deep = HttpClient().Request(url, HttpClient::Get);
    ASSERT_TRUE(deep.GetSuccess()) << deep.GetErrorText();
    // The request itself succeeds, since nesting is no concern of the client. The parser gives up
    // on such a document as a whole and returns an empty node, not the part of the tree read so
    // far.
    EXPECT_TRUE(Tovu::ParseXml(deep.GetText()).IsEmpty());

    m_server.SetBehaviour(LoopbackHttpServer::Behaviour::Garbage);
    const HttpResult garbage = HttpClient().Request(url, HttpClient::Get);
    ASSERT_TRUE(garbage.GetSuccess()) << garbage.GetErrorText();
    testing::internal::CaptureStdout();
    // The returned node is ignored here: what matters is the one line the parser prints, which is
    // why only this call runs under the capture.
    Tovu::ParseXml(garbage.GetText());
    const std::string line = testing::internal::GetCapturedStdout();
    // A search from the back limited to position 0 is a "starts with" test; a result of 0 means
    // the prefix is there.
    EXPECT_EQ(line.rfind("XML has no <xml> declaration: ", 0), 0u);
    // The reply is 2019 bytes long, so a line under 1000 shows that the message quotes only part
    // of it.
    EXPECT_LT(line.size(), 1000u);
    // The last character is left out because it may be the line end. Writing the bound as i + 1
    // also keeps an empty line from wrapping the unsigned size. The cast matters where char is
    // signed: bytes from 0x80 up would otherwise be negative and fail the comparison.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        EXPECT_GE(static_cast<unsigned char>(line[i]), 0x20u) << i;
    }
}

TEST_F(HttpExchangeTest, FailuresNameTheServer)
{
    HttpLimits limits;
    // Short, so that the held reply costs the test half a second; the ten-second bound below
    // leaves room for a slow machine.
    limits.timeoutMs = 500;
    limits.maxReplyBytes = 64 * 1024;
    const HttpClient client(limits);
    const std::string url = Url("/vnx-online.pl?task=1");

    struct Case
    {
        LoopbackHttpServer::Behaviour behaviour;
        const char* expected;
    };
    const Case cases[] = {
        {LoopbackHttpServer::Behaviour::Hold, "Failed to receive reply from server "},
        {LoopbackHttpServer::Behaviour::CloseWithoutReply, "Failed to receive reply from server "},
        {LoopbackHttpServer::Behaviour::Oversized, "Reply too large from server "},
        // Shorter than its "Content-Length", closed cleanly: cut, not a shorter document.
        {LoopbackHttpServer::Behaviour::CutShort, "Failed to receive reply from server "},
    };
    // 204800 bytes against the client's limit of 65536, so the oversized case must be stopped by
    // the limit. Set before the loop because that case relies on it.
    m_server.SetOversizedBytes(200 * 1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        m_server.SetBehaviour(c.behaviour);
        const auto start = std::chrono::steady_clock::now();
        const HttpResult result = client.Request(url, HttpClient::Get);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(result.GetSuccess());
        EXPECT_EQ(result.GetText(), "");
        EXPECT_EQ(result.GetErrorText(), c.expected + Where());
        // The held reply ends with the time-out, not with the server.
        EXPECT_LT(elapsed, std::chrono::seconds(10));
    }
    m_server.Release();

    // Whole replies that must not be acted on: an error page holding XML, a page without a
    // status line, a body longer than its length.
    const std::string xml = "<?xml version=\"1.0\"?>\n<r><s/><id>8</id></r>";
    // The document is 43 bytes and the header says 39, so the final "</r>" lies beyond the stated
    // length. The client must refuse the reply rather than cut it to fit.
    const std::string length = "Content-Length: " + std::to_string(xml.size() - 4) + "\r\n";
    struct Reply
    {
        std::string bytes;
        const char* expected;
    };
    // A status outside 2xx fails with its code in the text, and a redirect is reported, not
    // followed. "2000" has one digit too many for a status code, so that line counts as no status
    // line at all.
    const Reply replies[] = {
        {"HTTP/1.0 500 Internal Server Error\r\n\r\n" + xml, "Server replied 500 for "},
        {"HTTP/1.1 404 Not Found\r\nContent-Type: text/xml\r\n\r\n" + xml, "Server replied 404 for "},
        {"HTTP/1.0 302 Found\r\n\r\n" + xml, "Server replied 302 for "},
        {xml, "No status line in the reply from server "},
        {"HTTP/1.0 2000 OK\r\n\r\n" + xml, "No status line in the reply from server "},
        {"HTTP/1.0 200 OK\r\n" + length + "\r\n" + xml, "Failed to receive reply from server "},
    };
    m_server.SetBehaviour(LoopbackHttpServer::Behaviour::Fixed);
    for (const Reply& r : replies) {
        SCOPED_TRACE(r.bytes);
        m_server.SetFixedReply(r.bytes);
        const HttpResult result = client.Request(url, HttpClient::Get);
        EXPECT_FALSE(result.GetSuccess());
        EXPECT_EQ(result.GetText(), "");
        EXPECT_EQ(result.GetErrorText(), r.expected + Where());
    }
    // A 2xx status with a length that fits is a success, whatever its reason text.
    m_server.SetFixedReply("HTTP/1.1 204\r\nContent-Length: " + std::to_string(xml.size()) + "\r\n\r\n" + xml);
    EXPECT_TRUE(client.Request(url, HttpClient::Get).GetSuccess());

    // Kept for the end, since from here on the connection itself fails. The text then names the
    // connecting step, which tells it apart from a server that accepts and sends nothing.
    m_server.Refuse();
    const HttpResult refused = client.Request(url, HttpClient::Get);
    EXPECT_FALSE(refused.GetSuccess());
    EXPECT_EQ(refused.GetErrorText(), "Failed to connect to server " + Where());
}

// A chunked body is handed over joined, as the reply's own text; a chunked body whose chunks do
// not add up, or a body in a coding the game never asks for, is no reply.
TEST_F(HttpExchangeTest, AChunkedBodyIsJoinedAndACodedOneRefused)
{
    const std::string url = Url("/vnx-online.pl?task=2");
    m_server.SetPlayerId(9);
    m_server.SetBehaviour(LoopbackHttpServer::Behaviour::Chunked);
    const HttpResult chunked = HttpClient().Request(url, HttpClient::Get);
    ASSERT_TRUE(chunked.GetSuccess()) << chunked.GetErrorText();
    const std::string body =
        "<?xml version=\"1.0\"?>\n<reply><status>ok</status><id>9</id><key>00000000000000000000000000000009</key></reply>\n";
    // The 4 steps over the blank line's two line ends. Should that separator be missing, npos + 4
    // wraps round to 3 and the comparison fails rather than throwing.
    EXPECT_EQ(chunked.GetText().substr(chunked.GetText().find("\r\n\r\n") + 4), body);

    // Stops after its last header's line end, so that each row can add one more header and then
    // the blank line.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";
    const std::string gzip = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xb3\xb1\xaf\xc8\xcd";
    struct Reply
    {
        const char* what;
        std::string bytes;
        const char* expected;  // the error text's start; "" for a success
        const char* text;      // a success's body
    };
    // Chunk sizes are hex: "40" promises 64 bytes where 14 are left. In the first row 3 + 4 bytes
    // join to "<a></a>", and the coding's name is matched whatever its case. A full chunk of 7
    // without the closing 0 chunk still fails, as the end was not announced. In the "3" row the
    // bytes after "<a>" are "</a>" where a line end has to stand.
    const Reply replies[] = {
        {"chunks with extensions and LF ends", head + "Transfer-Encoding: Chunked\r\n\r\n3;x=1\n<a>\n4\r\n</a>\r\n0\r\n\r\n", "", "<a></a>"},
        {"a chunk longer than the bytes left", head + "Transfer-Encoding: chunked\r\n\r\n40\r\n<a></a>\r\n0\r\n\r\n",
         "Failed to receive reply from server ", ""},
        {"no last chunk", head + "Transfer-Encoding: chunked\r\n\r\n7\r\n<a></a>\r\n", "Failed to receive reply from server ", ""},
        {"a size that is no number", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n<a></a>\r\n0\r\n\r\n",
         "Failed to receive reply from server ", ""},
        {"a chunk without its line end", head + "Transfer-Encoding: chunked\r\n\r\n3\r\n<a></a>\r\n0\r\n\r\n",
         "Failed to receive reply from server ", ""},
        {"a gzip body sent unasked", head + "Content-Encoding: gzip\r\n\r\n" + gzip,
         "Reply in a coding that was not asked for from server ", ""},
        {"a gzip transfer coding", head + "Transfer-Encoding: gzip\r\n\r\n" + gzip,
         "Reply in a coding that was not asked for from server ", ""},
        {"an identity coding", head + "Content-Encoding: identity\r\n\r\n<a></a>", "", "<a></a>"},
    };
    m_server.SetBehaviour(LoopbackHttpServer::Behaviour::Fixed);
    for (const Reply& r : replies) {
        SCOPED_TRACE(r.what);
        m_server.SetFixedReply(r.bytes);
        const HttpResult result = HttpClient().Request(url, HttpClient::Get);
        // An empty expected text marks a success row, so this one comparison checks the flag in
        // both directions.
        EXPECT_EQ(result.GetSuccess(), *r.expected == '\0');
        if (*r.expected != '\0') {
            EXPECT_EQ(result.GetErrorText(), r.expected + Where());
            EXPECT_EQ(result.GetText(), "");
        } else {
            EXPECT_EQ(result.GetText().substr(result.GetText().find("\r\n\r\n") + 4), r.text);
        }
    }
}

// Each byte comes well inside the per-step time-out, but the whole reply would take seconds.
TEST_F(HttpExchangeTest, DeadlineEndsAReplyThatTrickles)
{
    // The two limits are set far apart to show which one acts. A pause of 50 ms never reaches the
    // 5000 ms allowed per step, while the 300 ms for the whole reply are used up after about six
    // pauses.
    HttpLimits limits;
    limits.timeoutMs = 5000;
    limits.deadlineMs = 300;
    m_server.SetBehaviour(LoopbackHttpServer::Behaviour::Trickle);
    m_server.SetTricklePause(std::chrono::milliseconds(50));
    const HttpResult result = HttpClient(limits).Request(Url("/vnx-online.pl?task=1"), HttpClient::Get);
    EXPECT_FALSE(result.GetSuccess());
    EXPECT_EQ(result.GetText(), "");
    EXPECT_EQ(result.GetErrorText(), "Failed to receive reply from server " + Where());
    // Pins the default for the whole reply at one minute, for clients made without limits of their
    // own.
    EXPECT_EQ(HttpLimits().deadlineMs, 60000);
}

// A line end or other control byte in the address would split the request or add headers of
// the caller's choosing: nothing reaches the server.
TEST_F(HttpExchangeTest, ControlBytesInTheAddressAreRefusedBeforeSending)
{
    // Needed for the row with control bytes in the host name, which Url cannot build because it
    // only appends to a finished base address.
    const std::string port = std::to_string(m_server.GetPort());
    const struct
    {
        // A std::string so that the row with a NUL can hold it: its length of 14 counts the NUL
        // and the "b" after it.
        std::string url;
        // The name as it appears in the error text. It is repeated unchanged, so the last row
        // expects its line end there too.
        std::string server;
    } cases[] = {
        {Url("/x.pl?task=1 HTTP/1.0\r\nX-Added: 1\r\n\r\nGET /"), "127.0.0.1"},
        {Url("/x.pl?name=a\nb"), "127.0.0.1"},
        {Url("/x.pl?name=a\rb"), "127.0.0.1"},
        {Url("/x.pl?name=\x1b[2J"), "127.0.0.1"},
        {Url("/x.pl?name=a\tb"), "127.0.0.1"},
        {Url("/x.pl?name=a\x7f"), "127.0.0.1"},
        {Url(std::string("/x.pl?name=a\0b", 14)), "127.0.0.1"},
        {"http://127.0.0.1\r\n:" + port + "/x.pl", "127.0.0.1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        for (const int method : {HttpClient::Get, HttpClient::Post}) {
            const HttpResult result = HttpClient().Request(c.url, method);
            EXPECT_FALSE(result.GetSuccess());
            EXPECT_EQ(result.GetText(), "");
            // The port is read back from the same URL because the server's port is not known in
            // advance.
            EXPECT_EQ(result.GetErrorText(), "Control byte in the address for server " + c.server +
                                                 ":" + std::to_string(HttpClient::GetPort(c.url)));
        }
    }
    // The server was not asked at all; a plain request right after is its first.
    ASSERT_TRUE(HttpClient().Request(Url("/x.pl?task=1"), HttpClient::Get).GetSuccess());
    // Sixteen refused requests came before, eight addresses with two methods each, and none may
    // show in the log.
    ASSERT_EQ(m_server.GetRequests().size(), 1u);
    EXPECT_EQ(m_server.GetRequests()[0].target, "/x.pl?task=1");
}

// Needs no server, hence no fixture: each address must fail before a connection is made.
TEST(HttpClientAddressTest, BadAddressesFailClearly)
{
    struct Case
    {
        const char* url;
        const char* expected;
    };
    // The scheme is checked first and named alone in the message. Ports must lie in 1 to 65535, so
    // 0 and 65536 are both refused. "8o" is no number and reads as 0, which is why its message
    // shows 0 and not the text typed. The empty host still gets the default port 80 in its
    // message.
    const Case cases[] = {
        {"https://127.0.0.1/x", "Only http:// addresses are supported, not https://"},
        {"ftp://127.0.0.1/x", "Only http:// addresses are supported, not ftp://"},
        {"http://127.0.0.1:0/x", "Invalid port for server 127.0.0.1:0"},
        {"http://127.0.0.1:65536/x", "Invalid port for server 127.0.0.1:65536"},
        {"http://127.0.0.1:8o/x", "Invalid port for server 127.0.0.1:0"},
        // An empty host name is refused by the resolver without asking any name server.
        {"http:///x", "Failed to find server :80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const HttpResult result = HttpClient().Request(c.url, HttpClient::Get);
        EXPECT_FALSE(result.GetSuccess());
        EXPECT_EQ(result.GetText(), "");
        EXPECT_EQ(result.GetErrorText(), c.expected);
    }
}

} // namespace
