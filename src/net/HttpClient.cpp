#include "net/HttpClient.h"

#include "core/base/StringUtils.h"
#include "platform/Socket.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

namespace Tovu
{

namespace
{

constexpr std::string_view kScheme = "http://";
constexpr std::size_t kBlockSize = 32767;

std::string WithoutScheme(const std::string& url)
{
    if (url.compare(0, kScheme.size(), kScheme) == 0) {
        return url.substr(kScheme.size());
    }
    return url;
}

// The scheme of a URL that names one other than "http" ("https", "ftp", ...), else "".
std::string OtherScheme(const std::string& url)
{
    if (url.compare(0, kScheme.size(), kScheme) == 0) {
        return "";
    }
    const std::size_t slash = url.find('/');
    if (slash != std::string::npos && slash > 0 && url[slash - 1] == ':' &&
        slash + 1 < url.size() && url[slash + 1] == '/') {
        return url.substr(0, slash - 1);
    }
    return "";
}

std::string HostPart(const std::string& url)
{
    const std::string rest = WithoutScheme(url);
    return rest.substr(0, rest.find('/'));
}

bool HasControlByte(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), IsControlByte);
}

// The status code of the reply's first line ("HTTP/1.x 200 OK"), or -1 when it has none.
int StatusCode(const std::string& reply)
{
    if (reply.compare(0, 5, "HTTP/") != 0) {
        return -1;
    }
    const std::size_t space = reply.find(' ');
    const std::size_t lineEnd = reply.find('\n');
    if (space == std::string::npos || space > lineEnd || space + 4 > reply.size()) {
        return -1;
    }
    int code = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i) {
        if (reply[i] < '0' || reply[i] > '9') {
            return -1;
        }
        code = code * 10 + (reply[i] - '0');
    }
    const char after = space + 4 < reply.size() ? reply[space + 4] : ' ';
    return after == ' ' || after == '\r' || after == '\n' ? code : -1;
}

// Where a reply's header block ends and its body begins; npos for both when the block never
// ends.
struct Framing
{
    std::size_t headEnd = std::string::npos;
    std::size_t bodyStart = std::string::npos;
};

Framing FramingOf(const std::string& reply)
{
    const std::size_t crlf = reply.find("\r\n\r\n");
    const std::size_t lf = reply.find("\n\n");
    const std::size_t headEnd = std::min(crlf, lf);
    if (headEnd == std::string::npos) {
        return Framing();
    }
    return Framing{headEnd, headEnd + (crlf < lf ? 4 : 2)};
}

// The trimmed value of the first header of that name (lower case, colon included); false when
// the header block has none.
bool HeaderValue(const std::string& reply, const Framing& framing, const std::string_view name,
                 std::string* value)
{
    if (framing.headEnd == std::string::npos) {
        return false;
    }
    for (std::string line : Split(reply.substr(0, framing.headEnd), '\n')) {
        if (ToLower(line.substr(0, name.size())) != name) {
            continue;
        }
        line.erase(0, name.size());
        Trim(&line);
        *value = ToLower(line);
        return true;
    }
    return false;
}

// True when the header block announces a "Content-Length" (a plain number) other than the
// body's: a shorter body was cut, a longer one holds bytes the server did not mean to send.
bool LengthDiffers(const std::string& reply, const Framing& framing)
{
    std::string length;
    if (!HeaderValue(reply, framing, "content-length:", &length)) {
        return false;
    }
    // More digits than a size can hold announce no length a reply could have.
    if (length.empty() || length.size() > 18 || length.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    return reply.size() - framing.bodyStart != std::strtoull(length.c_str(), nullptr, 10);
}

bool IsChunked(const std::string& reply, const Framing& framing)
{
    std::string coding;
    return HeaderValue(reply, framing, "transfer-encoding:", &coding) && coding == "chunked";
}

// A body sent in a coding the game never asks for (compressed, or framed in some other way)
// cannot be read as the reply's text.
bool IsCodedUnasked(const std::string& reply, const Framing& framing)
{
    std::string coding;
    if (HeaderValue(reply, framing, "content-encoding:", &coding) && coding != "identity") {
        return true;
    }
    return HeaderValue(reply, framing, "transfer-encoding:", &coding) && coding != "chunked" &&
           coding != "identity";
}

// The chunks of a chunked body, from `at`, joined into `joined`: each a hexadecimal size line
// (extensions after ";" ignored), that many bytes and a line end, up to the chunk of size 0,
// whose trailers are not read. False when the framing breaks off or does not add up.
bool JoinChunks(const std::string& reply, std::size_t at, std::string* joined)
{
    for (;;) {
        const std::size_t lineEnd = reply.find('\n', at);
        if (lineEnd == std::string::npos) {
            return false;
        }
        std::string size = reply.substr(at, lineEnd - at);
        size.erase(std::min(size.find(';'), size.size()));
        Trim(&size);
        // Eight digits hold every size a reply under the caps can have.
        if (size.empty() || size.size() > 8 || size.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            return false;
        }
        const std::size_t bytes = std::strtoul(size.c_str(), nullptr, 16);
        at = lineEnd + 1;
        if (bytes == 0) {
            return true;
        }
        if (bytes > reply.size() - at) {
            return false;
        }
        joined->append(reply, at, bytes);
        at += bytes;
        if (reply.compare(at, 2, "\r\n") == 0) {
            at += 2;
        } else if (at < reply.size() && reply[at] == '\n') {
            ++at;
        } else {
            return false;
        }
    }
}

HttpResult Failure(const std::string& message, const std::string& server, int port)
{
    HttpResult result;
    result.SetSuccess(false);
    result.SetErrorText(message + server + ":" + std::to_string(port));
    return result;
}

} // namespace

std::string HttpClient::ReplyFault(const std::string& reply)
{
    const Framing framing = FramingOf(reply);
    const bool chunked = IsChunked(reply, framing);
    std::string joined;
    // A chunked body has no length of its own to compare: its chunks must add up instead.
    if (reply.empty() || (chunked ? !JoinChunks(reply, framing.bodyStart, &joined) : LengthDiffers(reply, framing))) {
        return "Failed to receive reply from server ";
    }
    const int status = StatusCode(reply);
    if (status < 0) {
        return "No status line in the reply from server ";
    }
    if (status < 200 || status > 299) {
        return "Server replied " + std::to_string(status) + " for ";
    }
    if (IsCodedUnasked(reply, framing)) {
        return "Reply in a coding that was not asked for from server ";
    }
    return "";
}

std::string HttpClient::ReplyText(const std::string& reply)
{
    const Framing framing = FramingOf(reply);
    std::string joined;
    if (!IsChunked(reply, framing) || !JoinChunks(reply, framing.bodyStart, &joined)) {
        return reply;
    }
    return reply.substr(0, framing.bodyStart) + joined;
}

HttpClient::HttpClient(const HttpLimits& limits) : m_limits(limits) {}

std::string HttpClient::GetServer(const std::string& url)
{
    const std::string host = HostPart(url);
    return host.substr(0, host.find(':'));
}

std::string HttpClient::GetPath(const std::string& url)
{
    const std::string rest = WithoutScheme(url);
    const std::size_t slash = rest.find('/');
    return slash == std::string::npos ? "/" : rest.substr(slash);
}

int HttpClient::GetPort(const std::string& url)
{
    const std::string host = HostPart(url);
    const std::size_t colon = host.find(':');
    if (colon == std::string::npos) {
        return 80;
    }
    const std::string digits = host.substr(colon + 1);
    // More than six digits can only be out of range; stopping there keeps the sum in an int.
    if (digits.empty() || digits.size() > 6) {
        return 0;
    }
    int port = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return 0;
        }
        port = port * 10 + (c - '0');
    }
    return port;
}

std::string HttpClient::GetQuery(const std::string& path)
{
    const std::size_t mark = path.find('?');
    return mark == std::string::npos ? "" : path.substr(mark);
}

std::string HttpClient::GetPathNoQuery(const std::string& path)
{
    return path.substr(0, path.find('?'));
}

std::string HttpClient::BuildRequest(int method, const std::string& path, const std::string& server)
{
    if (method != Post) {
        return "GET " + path + " HTTP/1.0\r\nHost: " + server + "\r\n\r\n";
    }
    const std::string query = GetQuery(path);
    const std::string body = query.empty() ? "" : query.substr(1);
    return "POST " + GetPathNoQuery(path) + " HTTP/1.0\r\nHost: " + server + "\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n" +
           "Content-Type: application/x-www-form-urlencoded" + "\r\n\r\n" + body;
}

HttpResult HttpClient::Request(const std::string& url, int method,
                               const std::atomic<bool>* stop) const
{
    const std::string scheme = OtherScheme(url);
    const std::string server = GetServer(url);
    const int port = GetPort(url);
    if (!scheme.empty()) {
        HttpResult result;
        result.SetErrorText("Only http:// addresses are supported, not " + scheme + "://");
        return result;
    }
    if (port < 1 || port > 65535) {
        return Failure("Invalid port for server ", server, port);
    }
    return SendRequest(method, GetPath(url), server, port, stop);
}

HttpResult HttpClient::SendRequest(int method, const std::string& path, const std::string& server,
                                   int port, const std::atomic<bool>* stop) const
{
    if (HasControlByte(path) || HasControlByte(server)) {
        return Failure("Control byte in the address for server ", server, port);
    }
    Os::Socket socket;
    if (!socket.LookUp(server, port)) {
        return Failure("Failed to find server ", server, port);
    }
    if (!socket.Create()) {
        return Failure("Failed to create socket, connecting to server ", server, port);
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_limits.deadlineMs);
    // Each wait is the step's own time-out, cut to what is left of the whole exchange's; none
    // is left once the deadline has passed.
    const auto stepMs = [&]() {
        const long long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return static_cast<int>(std::max(0LL, std::min<long long>(left, m_limits.timeoutMs)));
    };
    if (!socket.Connect(stepMs(), stop)) {
        return Failure("Failed to connect to server ", server, port);
    }
    const std::string request = BuildRequest(method, path, server);
    if (!socket.SendAll(request.data(), request.size(), stepMs(), stop)) {
        return Failure("Failed to send request to server ", server, port);
    }

    // The reply ends when the server closes the connection. Every byte is kept as received;
    // an error, a time-out or the deadline before the close fails the whole exchange, and so
    // does a close before the announced length: a cut reply would still parse as a shorter
    // document.
    std::string reply;
    std::string block(kBlockSize, '\0');
    for (;;) {
        const int waitMs = stepMs();
        Os::Socket::Wait wait;
        const long n = waitMs > 0 ? socket.Receive(block.data(), block.size(), waitMs, stop, wait) : -1;
        if (n < 0) {
            return Failure("Failed to receive reply from server ", server, port);
        }
        if (n == 0) {
            break;
        }
        if (reply.size() + static_cast<std::size_t>(n) > m_limits.maxReplyBytes) {
            return Failure("Reply too large from server ", server, port);
        }
        reply.append(block.data(), static_cast<std::size_t>(n));
    }
    const std::string fault = ReplyFault(reply);
    if (!fault.empty()) {
        return Failure(fault, server, port);
    }
    HttpResult result;
    result.SetSuccess(true);
    result.SetText(ReplyText(reply));
    return result;
}

} // namespace Tovu
