#pragma once

#include "net/HttpResult.h"

#include <atomic>
#include <cstddef>
#include <string>

namespace Tovu
{

// Limits of one exchange; each request may give its own.
struct HttpLimits
{
    // Longest wait for the connection and for each send and receive.
    int timeoutMs = 20000;
    // Longest time for the whole exchange, from the connection to the server's close: a
    // server that sends a byte now and then fails here. The name look-up is not counted.
    int deadlineMs = 60000;
    // A reply longer than this fails.
    std::size_t maxReplyBytes = 4 * 1024 * 1024;
};

// One HTTP/1.0 exchange: sends a GET or a POST and reads the whole reply until the server
// closes the connection. Only a whole reply with a 2xx status succeeds: one whose body differs
// from its "Content-Length" fails as cut, one with another status or none names it. Stateless;
// made on the stack of the worker thread.
class HttpClient
{
public:
    enum Method { Get = 0, Post = 1 };

    explicit HttpClient(const HttpLimits& limits = HttpLimits());

    // Splits the URL and runs the exchange. Only "http://" URLs (or URLs without a scheme)
    // with a port in 1..65535 are accepted. When stop is given and becomes true, the waits
    // end early and the exchange fails.
    HttpResult Request(const std::string& url, int method,
                       const std::atomic<bool>* stop = nullptr) const;
    // A path or server holding a control byte (CR and LF among them) is refused before
    // anything is sent: it would split the request.
    HttpResult SendRequest(int method, const std::string& path, const std::string& server,
                           int port, const std::atomic<bool>* stop = nullptr) const;

    // Parts of a URL; a leading "http://" is ignored.
    // The host name without the port.
    static std::string GetServer(const std::string& url);
    // Path and query from the first "/", or "/".
    static std::string GetPath(const std::string& url);
    // The number after ":" in the host part (0 when that is empty or not a number), else 80.
    static int GetPort(const std::string& url);
    // From the first "?" on, "?" included; "" when there is none.
    static std::string GetQuery(const std::string& path);
    // Up to the first "?".
    static std::string GetPathNoQuery(const std::string& path);

    // What fails a whole received reply, as the start of the error text that the server and
    // port complete: "" for a reply with a 2xx status line and a body as long as any
    // "Content-Length" announces, or whole chunks when it is chunked; "Server replied <code>
    // for " for another status; a body in a coding the game never asks for (compressed) fails.
    static std::string ReplyFault(const std::string& reply);
    // The reply as its handler reads it, for one ReplyFault accepts: a chunked body joined,
    // the header block as received.
    static std::string ReplyText(const std::string& reply);

    // The request text: for a POST the query (without "?") becomes a form body.
    static std::string BuildRequest(int method, const std::string& path, const std::string& server);

private:
    HttpLimits m_limits;
};

} // namespace Tovu
