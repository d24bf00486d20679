#include "server/HttpServer.h"

#include "net/OnlineTasks.h"
#include "server/AccessLog.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Tovu
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
// A connection's own order of handlers, by its concrete type: handlers bound to it are not
// passed through a type-erased executor on each completion.
using Strand = asio::strand<asio::io_context::executor_type>;
using Socket = tcp::socket::rebind_executor<Strand>::other;
using Timer = asio::basic_waitable_timer<std::chrono::steady_clock, asio::wait_traits<std::chrono::steady_clock>, Strand>;

namespace
{

constexpr std::size_t kReadBytes = 16 * 1024;

// Each serving thread's store, and the service over it (made after it, so gone before it).
thread_local std::unique_ptr<OnlineStore> t_store;
thread_local std::unique_ptr<OnlineService> t_service;
thread_local bool t_serviceMade = false;

// What the access log names a request by: "task N" for the game's script, else the path, each
// without the query or anything else the request carried.
std::string LoggedName(const http::request<http::string_body>& request)
{
    const std::string target(request.target());
    const std::size_t mark = target.find('?');
    std::string path = target.substr(0, std::min<std::size_t>(mark, 80));
    const std::size_t scriptSize = std::strlen(OnlineProtocol::SCRIPT);
    if (path.size() >= scriptSize && path.compare(path.size() - scriptSize, scriptSize, OnlineProtocol::SCRIPT) == 0) {
        const std::string task = FormValue(request.method() == http::verb::post ? request.body()
                                           : mark == std::string::npos         ? std::string()
                                                                               : target.substr(mark + 1),
                                           OnlineProtocol::TASK);
        const bool number = !task.empty() && task.size() <= 3 && task.find_first_not_of("0123456789") == std::string::npos;
        return "task " + (number ? task : std::string("?"));
    }
    for (char& c : path) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '.' && c != '-' && c != '_') {
            c = '?';
        }
    }
    return path;
}

// The text copied to at, as much as fits before end; where it stops.
char* Append(char* at, char* const end, const char* text)
{
    while (at < end && *text != '\0') {
        *at++ = *text++;
    }
    return at;
}

// Now, as a log line starts, formatted once a second by each thread: a request's line has no
// time to spend on it.
const char* LoggedTime()
{
    thread_local std::time_t t_second = -1;
    thread_local char t_text[32] = "";
    const std::time_t now = std::time(nullptr);
    if (now != t_second) {
        std::tm utc{};
        gmtime_r(&now, &utc);
        std::strftime(t_text, sizeof(t_text), "%Y-%m-%dT%H:%M:%SZ", &utc);
        t_second = now;
    }
    return t_text;
}

// The method and the name, as the access log writes a request.
std::string LoggedRequest(const http::request<http::string_body>& request)
{
    return std::string(request.method_string().substr(0, 8)) + " " + LoggedName(request);
}

} // namespace

struct HttpServer::State
{
    HttpServerLimits limits;
    StoreMaker makeStore;
    RateLimiter rates;
    ListCache lists;
    ZooPetReadings readings;
    ServiceGuards guards;
    AccessLog log;
    std::atomic<int> open{0};
    std::mutex openMutex;
    std::unordered_map<std::string, int> openFrom;
    // After the counters, so gone before them: the connections still open when the serving
    // stopped end with the context and take themselves off the counters as they go.
    asio::io_context io;
    tcp::acceptor acceptor{io};

    State(const HttpServerLimits& l, StoreMaker maker)
        : limits(l), makeStore(std::move(maker)), rates(l.ratePerSecond, l.rateBurst), guards(l.storage)
    {
    }

    bool Trusted(const std::string& peer) const
    {
        return std::find(limits.trustedProxies.begin(), limits.trustedProxies.end(), peer) != limits.trustedProxies.end();
    }
    // The address a request is counted against: a trusted front names the client in
    // "X-Real-IP"; from any other peer the header is ignored, or anyone could name another.
    // What is not an address (it goes into log lines) counts as the front's own.
    std::string ClientAddress(const std::string& peer, const http::request<http::string_body>& request) const
    {
        const auto header = request.find("X-Real-IP");
        if (header == request.end() || !Trusted(peer)) {
            return peer;
        }
        beast::error_code bad;
        const asio::ip::address named = asio::ip::make_address(std::string(header->value().substr(0, 64)), bad);
        return bad ? peer : named.to_string();
    }
    // False when the peer has as many connections open as one may.
    bool Opened(const std::string& peer)
    {
        if (Trusted(peer)) {
            return true;
        }
        const std::lock_guard<std::mutex> lock(openMutex);
        int& count = openFrom[peer];
        if (count >= limits.connectionsPerAddress) {
            return false;
        }
        ++count;
        return true;
    }
    void Closed(const std::string& peer)
    {
        if (Trusted(peer)) {
            return;
        }
        const std::lock_guard<std::mutex> lock(openMutex);
        const auto found = openFrom.find(peer);
        if (found != openFrom.end() && --found->second <= 0) {
            openFrom.erase(found);
        }
    }

    void Accept();
};

namespace
{

class Session : public std::enable_shared_from_this<Session>
{
public:
    // peer: the connection's address, already counted as open (State::Opened).
    Session(Socket socket, HttpServer::State* state, const std::string& peer)
        : m_socket(std::move(socket)), m_timer(m_socket.get_executor()), m_state(state), m_peer(peer)
    {
        ++m_state->open;
        // Each read takes what fits in the buffer's free room, which Beast starts at 512
        // bytes: an uploaded zoo of 30 KB came in sixty reads.
        m_buffer.reserve(kReadBytes);
    }
    ~Session()
    {
        m_state->Closed(m_peer);
        --m_state->open;
    }

    void Read()
    {
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(m_state->limits.headerBytes));
        m_parser->body_limit(m_state->limits.bodyBytes);
        Arm();
        http::async_read_header(m_socket, m_buffer, *m_parser, [self = shared_from_this()](const beast::error_code& error, std::size_t) {
            self->OnHeader(error);
        });
    }

private:
    // From now, the time the request may take from its first byte to its last, or the reply
    // to be sent. The timer is armed once a connection and reads the deadline as it fires, so
    // that a request puts no timer of its own in the queue every serving thread shares.
    void Arm()
    {
        m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_state->limits.requestSeconds);
        if (!m_timing) {
            m_timing = true;
            WaitForDeadline();
        }
    }

    void WaitForDeadline()
    {
        m_timer.expires_at(m_deadline);
        // Weak, so that an idle timer keeps no connection.
        m_timer.async_wait([weak = weak_from_this()](const beast::error_code& error) {
            const std::shared_ptr<Session> self = weak.lock();
            if (error || !self) {
                return;
            }
            if (std::chrono::steady_clock::now() >= self->m_deadline) {
                self->Close();
                return;
            }
            self->WaitForDeadline();
        });
    }

    void OnHeader(const beast::error_code& error)
    {
        if (error) {
            OnRead(error);
            return;
        }
        // A request without a body is answered now: another read would only pass through the
        // queue of every thread to find it done.
        if (m_parser->is_done()) {
            OnRead(error);
            return;
        }
        const auto expect = m_parser->get().find(http::field::expect);
        if (expect == m_parser->get().end() || !beast::iequals(expect->value(), "100-continue")) {
            ReadBody();
            return;
        }
        // A client that waits for this before it sends its body.
        m_continue.emplace(http::status::continue_, m_parser->get().version());
        http::async_write(m_socket, *m_continue, [self = shared_from_this()](const beast::error_code& failed, std::size_t) {
            if (failed) {
                self->Close();
                return;
            }
            self->ReadBody();
        });
    }

    void ReadBody()
    {
        http::async_read(m_socket, m_buffer, *m_parser,
                         [self = shared_from_this()](const beast::error_code& error, std::size_t) { self->OnRead(error); });
    }

    void OnRead(const beast::error_code& error)
    {
        if (error == http::error::body_limit) {
            // Refused on its headers: the body is never read.
            Refuse(413, "The request is larger than any the game sends.");
            return;
        }
        if (error == http::error::header_limit) {
            Refuse(431, "The request's headers are too long.");
            return;
        }
        if (error) {
            // A close, a time-out or a request that is not HTTP: nothing to answer.
            if (error != http::error::end_of_stream && error != asio::error::operation_aborted &&
                error != asio::error::connection_reset && error != http::error::partial_message) {
                Refuse(400, "Not a request this server reads.");
                return;
            }
            Close();
            return;
        }
        const http::request<http::string_body>& request = m_parser->get();
        m_started = std::chrono::steady_clock::now();
        m_logged = LoggedRequest(request);
        const std::string address = m_state->ClientAddress(m_peer, request);
        WebReply reply;
        if (!m_state->rates.Allow(address)) {
            reply = PlainReply(429, "Too many requests from this address; wait a little.");
        } else {
            reply = Serve(request, address);
        }
        const auto tag = request.find(http::field::if_none_match);
        if (!reply.etag.empty() && tag != request.end() && tag->value() == reply.etag) {
            reply.status = 304;
            reply.body.clear();
        }
        Send(std::move(reply), {.keepAlive = request.keep_alive(),
                                .headOnly = request.method() == http::verb::head,
                                .version = request.version()});
    }

    WebReply Serve(const http::request<http::string_body>& request, const std::string& address)
    {
        if (!t_serviceMade) {
            t_serviceMade = true;
            t_store = m_state->makeStore();
            if (t_store) {
                t_service = std::make_unique<OnlineService>(t_store.get(), &m_state->lists, &m_state->readings, &m_state->guards);
            }
        }
        if (!t_service) {
            return DatabaseFailureReply();
        }
        WebRequest web;
        web.method = std::string(request.method_string());
        web.target = std::string(request.target());
        web.body = request.body();
        web.address = address;
        return t_service->Answer(web);
    }

    void Refuse(const int status, const char* text)
    {
        m_started = std::chrono::steady_clock::now();
        // A body refused on its length, or headers cut short, came after a request line that
        // says what they were for.
        m_logged = m_parser && !m_parser->get().method_string().empty() ? LoggedRequest(m_parser->get()) : "- -";
        Send(PlainReply(status, text), {.keepAlive = false, .headOnly = false, .version = 11});
    }

    // How a reply goes out. version: the request's, so that an HTTP/1.0 client is told its
    // connection is kept.
    struct SendOptions {
        bool keepAlive;
        bool headOnly;
        unsigned version;
    };

    // The status line and fields as they go on the wire, ended by the blank line, written into
    // the connection's own buffer: a reply builds no field list of its own to write them from.
    void WriteHead(const WebReply& reply, const SendOptions options)
    {
        const auto field = [this](const beast::string_view name, const beast::string_view value) {
            m_head.append(name.data(), name.size()).append(": ").append(value.data(), value.size()).append("\r\n");
        };
        const beast::string_view reason = http::obsolete_reason(static_cast<http::status>(reply.status));
        char number[24];
        m_head.assign(options.version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ");
        m_head.append(number, std::to_chars(number, number + sizeof(number), reply.status).ptr);
        m_head.append(" ").append(reason.data(), reason.size()).append("\r\n");
        field("Server", "tovu-online-server");
        field("Content-Type", reply.contentType);
        field("X-Content-Type-Options", "nosniff");
        if (reply.contentType.rfind("text/html", 0) == 0) {
            field("Content-Security-Policy", "default-src 'self'; style-src 'unsafe-inline'; frame-ancestors 'none'");
            field("Referrer-Policy", "same-origin");
        }
        if (!reply.etag.empty()) {
            field("ETag", reply.etag);
            field("Cache-Control", "public, max-age=31536000, immutable");
        }
        // Said only where it is not what the version takes as said.
        if (options.version == 10 && options.keepAlive) {
            field("Connection", "keep-alive");
        } else if (options.version != 10 && !options.keepAlive) {
            field("Connection", "close");
        }
        if (reply.status != 304) {
            const std::size_t length = reply.kept ? reply.kept->Bytes().size() : reply.body.size();
            field("Content-Length", beast::string_view(number, static_cast<std::size_t>(
                                                                   std::to_chars(number, number + sizeof(number), length).ptr - number)));
        }
        m_head.append("\r\n");
    }

    void Send(WebReply reply, const SendOptions options)
    {
        const bool keepAlive = options.keepAlive;
        WriteHead(reply, options);
        const bool bodyless = options.headOnly || reply.status == 304;
        m_status = reply.status;
        Arm();
        if (!bodyless && reply.kept && reply.kept->File() >= 0) {
            SendKept(*reply.kept, keepAlive, options.version != 10);
            return;
        }
        m_body = bodyless ? std::string() : reply.kept ? reply.kept->Bytes() : std::move(reply.body);
        const std::array<asio::const_buffer, 2> bytes{asio::buffer(m_head), asio::buffer(m_body)};
        asio::async_write(m_socket, bytes, [self = shared_from_this(), keepAlive](const beast::error_code& error, std::size_t sent) {
            self->LogRequest(sent);
            if (error || !keepAlive) {
                self->Close();
                return;
            }
            self->Read();
        });
    }

    // The headers written here, the kept body sent by the kernel from its file's pages.
    void SendKept(const KeptReply& kept, const bool keepAlive, const bool http11)
    {
        beast::error_code error;
        if (!m_socket.non_blocking()) {
            m_socket.non_blocking(true, error);
        }
        if (error) {
            LogRequest(0);
            Close();
            return;
        }
        m_headSent = 0;
        m_file = kept.File();
        m_fileBytes = kept.Bytes().size();
        m_fileSent = 0;
        // The usual reply, HTTP/1.1 kept alive, goes headers and all from one file.
        const int withHead = http11 && keepAlive ? kept.FileWithHead(m_head) : -1;
        if (withHead >= 0) {
            m_file = withHead;
            m_fileBytes += m_head.size();
            m_head.clear();
        }
        SendMoreKept(kept, keepAlive);
    }

    // As much as the socket takes now; the rest once it takes more, the reply held meanwhile.
    void SendMoreKept(const KeptReply& kept, const bool keepAlive)
    {
        const int socket = m_socket.native_handle();
        // The error that stopped the sending; -1 for a socket that took nothing.
        int failed = 0;
        while (failed == 0 && m_headSent < m_head.size()) {
            const ssize_t n = send(socket, m_head.data() + m_headSent, m_head.size() - m_headSent, MSG_NOSIGNAL | MSG_MORE);
            if (n > 0) {
                m_headSent += static_cast<std::size_t>(n);
            } else if (n < 0 && errno != EINTR) {
                failed = errno;
            } else if (n == 0) {
                failed = -1;
            }
        }
        while (failed == 0 && m_fileSent < static_cast<off_t>(m_fileBytes)) {
            // It moves m_fileSent on by what it sent.
            const ssize_t n = sendfile(socket, m_file, &m_fileSent, m_fileBytes - static_cast<std::size_t>(m_fileSent));
            if (n < 0 && errno != EINTR) {
                failed = errno;
            } else if (n == 0) {
                failed = -1;
            }
        }
        if (failed == EAGAIN || failed == EWOULDBLOCK) {
            m_sending = kept.shared_from_this();
            m_socket.async_wait(tcp::socket::wait_write, [self = shared_from_this(), keepAlive](const beast::error_code& error) {
                const std::shared_ptr<const KeptReply> sending = std::move(self->m_sending);
                if (error) {
                    self->LogRequest(self->m_headSent + static_cast<std::size_t>(self->m_fileSent));
                    self->Close();
                    return;
                }
                self->SendMoreKept(*sending, keepAlive);
            });
            return;
        }
        LogRequest(m_headSent + static_cast<std::size_t>(m_fileSent));
        if (failed != 0 || !keepAlive) {
            Close();
            return;
        }
        Read();
    }

    // One line a request: when, what (never the query or the body), the status, the bytes
    // sent and how long it took from the request's last byte to the reply's, in tenths of a
    // millisecond.
    void LogRequest(const std::size_t bytes) const
    {
        const long long tenths =
            (std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_started).count() + 50) / 100;
        char line[256];
        char* const end = line + sizeof(line) - 1;
        char* at = Append(line, end, LoggedTime());
        at = Append(at, end, " ");
        at = Append(at, end, m_logged.c_str());
        at = std::to_chars(Append(at, end, " "), end, m_status).ptr;
        at = std::to_chars(Append(at, end, " "), end, bytes).ptr;
        at = std::to_chars(Append(at, end, " "), end, tenths / 10).ptr;
        at = std::to_chars(Append(at, end, "."), end, tenths % 10).ptr;
        at = Append(at, end, "ms\n");
        m_state->log.Add(line, static_cast<std::size_t>(at - line));
    }

    void Close()
    {
        beast::error_code ignored;
        m_timer.cancel();
        m_socket.shutdown(tcp::socket::shutdown_send, ignored);
        m_socket.close(ignored);
    }

    Socket m_socket;
    Timer m_timer;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_timing = false;
    HttpServer::State* m_state;
    const std::string m_peer;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    std::optional<http::response<http::empty_body>> m_continue;
    // The reply's headers and, unless it is kept, its body, while the socket takes them; a kept
    // reply's headers are sent apart (none when its file holds them) from its file, with how
    // much of each the socket has taken, and the reply itself held while the socket waits for room.
    std::string m_body;
    std::string m_head;
    std::size_t m_headSent = 0;
    int m_file = -1;
    std::size_t m_fileBytes = 0;
    off_t m_fileSent = 0;
    std::shared_ptr<const KeptReply> m_sending;
    std::chrono::steady_clock::time_point m_started;
    std::string m_logged;
    int m_status = 0;
};

} // namespace

void HttpServer::State::Accept()
{
    acceptor.async_accept(asio::make_strand(io.get_executor()), [this](const beast::error_code& error, Socket socket) {
        if (error) {
            if (error == asio::error::operation_aborted) {
                return;
            }
        } else {
            beast::error_code ignored;
            const std::string peer = socket.remote_endpoint(ignored).address().to_string();
            if (open.load() >= limits.connections || ignored || !Opened(peer)) {
                socket.close(ignored);
            } else {
                std::make_shared<Session>(std::move(socket), this, peer)->Read();
            }
        }
        Accept();
    });
}

HttpServer::HttpServer(const HttpServerLimits& limits, StoreMaker makeStore)
    : m_state(std::make_unique<State>(limits, std::move(makeStore)))
{
}

HttpServer::~HttpServer() = default;

bool HttpServer::Listen(const std::string& hostAndPort)
{
    const std::size_t colon = hostAndPort.rfind(':');
    const std::string host = colon == std::string::npos ? std::string() : hostAndPort.substr(0, colon);
    const std::string port = colon == std::string::npos ? hostAndPort : hostAndPort.substr(colon + 1);
    if (host.empty() || port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(port) > 65535) {
        std::fprintf(stderr, "Not an address to listen on (want host:port): %s\n", hostAndPort.c_str());
        return false;
    }
    beast::error_code error;
    // A bracket left open is a typing slip, not the address it would cut down to ("[::1" to "::",
    // every address there is).
    const bool bracketed = host.front() == '[';
    const asio::ip::address address =
        asio::ip::make_address(host == "localhost" ? "127.0.0.1" : bracketed ? host.substr(1, host.size() - 2) : host, error);
    if (error || (bracketed && host.back() != ']')) {
        std::fprintf(stderr, "Not an address to listen on: %s\n", host.c_str());
        return false;
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(std::stoi(port)));
    m_state->acceptor.open(endpoint.protocol(), error);
    if (!error) {
        m_state->acceptor.set_option(asio::socket_base::reuse_address(true), error);
        m_state->acceptor.bind(endpoint, error);
    }
    if (!error) {
        m_state->acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        std::fprintf(stderr, "Could not listen on %s: %s\n", hostAndPort.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

int HttpServer::GetPort() const
{
    beast::error_code error;
    return m_state->acceptor.local_endpoint(error).port();
}

void HttpServer::Run(const int threads)
{
    m_state->Accept();
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) {
        pool.emplace_back([this] { m_state->io.run(); });
    }
    m_state->io.run();
    for (std::thread& thread : pool) {
        thread.join();
    }
}

void HttpServer::Stop() { m_state->io.stop(); }

} // namespace Tovu
