#include "server/HttpServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

namespace Tovu
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace
{

constexpr std::size_t kReadBytes = 16 * 1024;

// Each serving thread's store, and the service over it (made after it, so gone before it).
thread_local std::unique_ptr<OnlineStore> t_store;
thread_local std::unique_ptr<OnlineService> t_service;
thread_local bool t_serviceMade = false;

// The address a request is counted against: a front on this machine (nginx) names the client
// in "X-Real-IP"; from anywhere else the header is ignored, or anyone could name another.
std::string ClientAddress(const tcp::endpoint& peer, const http::request<http::string_body>& request)
{
    const auto header = request.find("X-Real-IP");
    if (peer.address().is_loopback() && header != request.end() && !header->value().empty()) {
        return std::string(header->value().substr(0, 64));
    }
    return peer.address().to_string();
}

} // namespace

struct HttpServer::State
{
    HttpServerLimits limits;
    StoreMaker makeStore;
    RateLimiter rates;
    ListCache lists;
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::atomic<int> open{0};

    State(const HttpServerLimits& l, StoreMaker maker)
        : limits(l), makeStore(std::move(maker)), rates(l.ratePerSecond, l.rateBurst)
    {
    }

    void Accept();
};

namespace
{

class Session : public std::enable_shared_from_this<Session>
{
public:
    Session(tcp::socket socket, HttpServer::State* state) : m_stream(std::move(socket)), m_state(state)
    {
        ++m_state->open;
        // Each read takes what fits in the buffer's free room, which Beast starts at 512
        // bytes: an uploaded zoo of 30 KB came in sixty reads.
        m_buffer.reserve(kReadBytes);
    }
    ~Session() { --m_state->open; }

    void Read()
    {
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(m_state->limits.headerBytes));
        m_parser->body_limit(m_state->limits.bodyBytes);
        m_stream.expires_after(std::chrono::seconds(m_state->limits.requestSeconds));
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = shared_from_this()](const beast::error_code& error, std::size_t) { self->OnRead(error); });
    }

private:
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
            if (error != http::error::end_of_stream && error != beast::error::timeout &&
                error != asio::error::connection_reset && error != http::error::partial_message) {
                Refuse(400, "Not a request this server reads.");
                return;
            }
            Close();
            return;
        }
        const http::request<http::string_body>& request = m_parser->get();
        beast::error_code ignored;
        const tcp::endpoint peer = m_stream.socket().remote_endpoint(ignored);
        WebReply reply;
        if (!m_state->rates.Allow(ClientAddress(peer, request))) {
            reply = PlainReply(429, "Too many requests from this address; wait a little.");
        } else {
            reply = Serve(request);
        }
        Send(reply, request.keep_alive(), request.method() == http::verb::head);
    }

    WebReply Serve(const http::request<http::string_body>& request)
    {
        if (!t_serviceMade) {
            t_serviceMade = true;
            t_store = m_state->makeStore();
            if (t_store) {
                t_service = std::make_unique<OnlineService>(t_store.get(), &m_state->lists);
            }
        }
        if (!t_service) {
            return DatabaseFailureReply();
        }
        WebRequest web;
        web.method = std::string(request.method_string());
        web.target = std::string(request.target());
        web.body = request.body();
        return t_service->Answer(web);
    }

    void Refuse(const int status, const char* text)
    {
        Send(PlainReply(status, text), false, false);
    }

    void Send(const WebReply& reply, const bool keepAlive, const bool headOnly)
    {
        m_reply.emplace(static_cast<http::status>(reply.status), 11);
        m_reply->set(http::field::server, "tovu-online-server");
        m_reply->set(http::field::content_type, reply.contentType);
        m_reply->set("X-Content-Type-Options", "nosniff");
        if (reply.contentType.rfind("text/html", 0) == 0) {
            m_reply->set("Content-Security-Policy", "default-src 'self'; style-src 'unsafe-inline'");
        }
        m_reply->keep_alive(keepAlive);
        m_reply->body() = headOnly ? std::string() : reply.body;
        m_reply->content_length(reply.body.size());
        m_stream.expires_after(std::chrono::seconds(m_state->limits.requestSeconds));
        http::async_write(m_stream, *m_reply, [self = shared_from_this(), keepAlive](const beast::error_code& error, std::size_t) {
            if (error || !keepAlive) {
                self->Close();
                return;
            }
            self->Read();
        });
    }

    void Close()
    {
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_stream.close();
    }

    beast::tcp_stream m_stream;
    HttpServer::State* m_state;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    std::optional<http::response<http::string_body>> m_reply;
};

} // namespace

void HttpServer::State::Accept()
{
    acceptor.async_accept(asio::make_strand(io), [this](const beast::error_code& error, tcp::socket socket) {
        if (error) {
            if (error == asio::error::operation_aborted) {
                return;
            }
        } else if (open.load() >= limits.connections) {
            beast::error_code ignored;
            socket.close(ignored);
        } else {
            std::make_shared<Session>(std::move(socket), this)->Read();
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
    const asio::ip::address address =
        asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host.front() == '[' ? host.substr(1, host.size() - 2) : host, error);
    if (error) {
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
