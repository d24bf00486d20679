/*
 * Answers HTTP requests on the loopback interface with canned or deliberately broken replies.
 * Start opens the listener and runs AcceptLoop on its own thread, which gives each accepted socket
 * a further thread running Serve. Serve reads one request, logs it and stores its data through
 * Remember under m_mutex, copies the current settings, then builds and sends one reply with the
 * mutex released. The setters and getters take the same mutex, so they can be called while
 * requests are being served. m_changed wakes threads waiting for a logged request, a held reply, a
 * release or the stop; m_stop is also handed to the socket calls.
 */
#include "online/LoopbackHttpServer.h"

#include <cstdio>
#include <cstdlib>

namespace TovuTest
{

using Tovu::Os::Socket;

namespace
{

// Applies to each single Receive or SendAll call, not to a whole request or reply.
constexpr int kIoTimeoutMs = 5000;
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
constexpr std::size_t kMaxBodyBytes = 64 * 1024 * 1024;

// Each input character is looked at once, so an ampersand written as part of an entity is not
// escaped again. Quotes stay as they are: the result is fit for text between tags, not for
// attribute values.
std::string XmlEscape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// ChunkedReply relies on the Content-Length header written here, and on the blank line that ends
// the head.
std::string HttpReply(const std::string& body)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The reply with its body sent chunked, as an HTTP/1.1 server may answer.
std::string ChunkedReply(const std::string& reply)
{
    const std::size_t headEnd = reply.find("\r\n\r\n");
    std::string head = reply.substr(0, headEnd);
    const std::size_t length = head.find("\r\nContent-Length:");
    // Removes the whole Content-Length line with the line break before it. HttpReply writes that
    // line last, so the second find returns npos; the count is then larger than what is left, and
    // erase stops at the end of the head.
    head.erase(length, head.find("\r\n", length + 2) - length);
    const std::string body = reply.substr(headEnd + 4);
    std::string chunked = head + "\r\nTransfer-Encoding: chunked\r\n\r\n";
    constexpr std::size_t kChunk = 7;
    // A body of 20 bytes goes out as pieces of 7, 7 and 6, each behind its size in hex; the
    // zero-sized chunk after the loop marks the end.
    for (std::size_t at = 0; at < body.size(); at += kChunk) {
        const std::string piece = body.substr(at, kChunk);
        char size[16];
        std::snprintf(size, sizeof size, "%zx", piece.size());
        chunked += size + std::string("\r\n") + piece + "\r\n";
    }
    return chunked + "0\r\n\r\n";
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// A std::thread destroyed while still joinable ends the program, so the threads are joined here.
// Calling Stop a second time is harmless: no thread is joinable and the connection list is empty.
LoopbackHttpServer::~LoopbackHttpServer()
{
    Stop();
}

bool LoopbackHttpServer::Start(const int port)
{
    if (!m_listener.ListenLoopback(port)) {
        return false;
    }
    // Read back from the listener because a requested port of 0 gets its real number only now.
    m_port = m_listener.GetLocalPort();
    m_acceptThread = std::thread(&LoopbackHttpServer::AcceptLoop, this);
    return m_port != 0;
}

void LoopbackHttpServer::Stop()
{
    {
        // m_stop is atomic, yet it is set under the mutex: a held Serve thread that has just
        // tested its condition and is about to sleep would otherwise miss the notification and
        // never wake.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    // Joined before the connections, because the accept thread is what adds to m_connections;
    // after this the list can't grow.
    if (m_acceptThread.joinable()) {
        m_acceptThread.join();
    }
    // The threads are moved out and joined without the mutex. Serve needs m_mutex to finish, so
    // joining under the lock would deadlock.
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        connections.swap(m_connections);
    }
    for (std::thread& connection : connections) {
        connection.join();
    }
    m_listener.Close();
}

std::string LoopbackHttpServer::GetBaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

// Changes only requests not yet logged; Serve works on the copy it took when it logged its
// request.
void LoopbackHttpServer::SetBehaviour(Behaviour behaviour)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_behaviour = behaviour;
    if (behaviour == Behaviour::Hold) {
        m_released = false;
    }
}

void LoopbackHttpServer::SetOversizedBytes(std::size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_oversizedBytes = bytes;
}

void LoopbackHttpServer::SetNestingDepth(int depth)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nestingDepth = depth;
}

void LoopbackHttpServer::SetTricklePause(std::chrono::milliseconds pause)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tricklePause = pause;
}

void LoopbackHttpServer::SetFixedReply(const std::string& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fixedReply = reply;
}

void LoopbackHttpServer::SetPlayerId(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playerId = id;
}

void LoopbackHttpServer::SetZoos(const std::vector<std::pair<int, std::string>>& zoos)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_zoos = zoos;
}

void LoopbackHttpServer::SetZooData(const std::string& levelText)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_zooData = levelText;
}

void LoopbackHttpServer::SetRequestListener(std::function<void(const Request&)> listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requestListener = std::move(listener);
}

void LoopbackHttpServer::Refuse()
{
    // The accept loop owns the listener; stop it first, then close.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    // The flag may be cleared only after this join, or the loop could miss it and go on accepting.
    // Connection threads already started stay in m_connections for Stop to join.
    if (m_acceptThread.joinable()) {
        m_acceptThread.join();
    }
    m_listener.Close();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = false;
}

void LoopbackHttpServer::Release()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
    }
    m_changed.notify_all();
}

// The log is never emptied, so count is a total since the server was made, not a number of new
// requests. A request counts once it is logged, before its reply is sent.
bool LoopbackHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

// The number falls again as replies are let go, so wait for it before calling Release.
bool LoopbackHttpServer::WaitForHeld(int count, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_held >= count; });
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::GetRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::string LoopbackHttpServer::GetStats(const int playerId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_stats.find(playerId);
    return found == m_stats.end() ? "" : found->second;
}

std::vector<std::string> LoopbackHttpServer::GetPictures(const int playerId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_keptPictures.find(playerId);
    return found == m_keptPictures.end() ? std::vector<std::string>() : found->second;
}

std::string LoopbackHttpServer::HeaderValue(const Request& request, const std::string& name)
{
    for (const auto& [key, value] : request.headers) {
        if (key == name) {
            return value;
        }
    }
    return "";
}

// Decodes in one pass, so a plus sign that came from an escape is not turned into a blank:
// "a%2Bb+c" gives "a+b c". An incomplete or non-hex escape such as "%4" or "%zz" is kept as
// written.
std::string LoopbackHttpServer::PercentDecode(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // For "%2B" this is 2 * 16 + 11 = 43, the plus sign.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> LoopbackHttpServer::DecodeForm(
    const std::string& form)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t start = 0;
    // An empty form gives no pairs, but an empty piece gives a pair of empty strings: "a=1&" has
    // size 4, start becomes 4 after the first piece, and one more round runs.
    while (start <= form.size() && !form.empty()) {
        std::size_t end = form.find('&', start);
        if (end == std::string::npos) {
            end = form.size();
        }
        // Splitting comes before decoding, so an escaped "&" or "=" stays inside its name or
        // value. Only the first "=" separates: "a=b=c" is the name "a" with the value "b=c".
        const std::string piece = form.substr(start, end - start);
        const std::size_t equals = piece.find('=');
        if (equals == std::string::npos) {
            out.emplace_back(PercentDecode(piece), "");
        } else {
            out.emplace_back(PercentDecode(piece.substr(0, equals)),
                             PercentDecode(piece.substr(equals + 1)));
        }
        start = end + 1;
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> LoopbackHttpServer::Parameters(
    const Request& request)
{
    if (request.method == "POST") {
        return DecodeForm(request.body);
    }
    const std::size_t mark = request.target.find('?');
    return DecodeForm(mark == std::string::npos ? "" : request.target.substr(mark + 1));
}

// When a name occurs more than once, the first value wins.
std::string LoopbackHttpServer::Parameter(const Request& request, const std::string& name)
{
    for (const auto& [key, value] : Parameters(request)) {
        if (key == name) {
            return value;
        }
    }
    return "";
}

std::string LoopbackHttpServer::Summary(const Request& request)
{
    const std::size_t mark = request.target.find('?');
    // Counts the bytes as sent, before decoding and without the question mark: "/x?task=1" has 9
    // characters with the mark at 2, so 9 - 2 - 1 = 6. Task and method are cut to 8 characters to
    // bound the line.
    const std::size_t bytes = request.method == "POST"
                                  ? request.body.size()
                                  : (mark == std::string::npos ? 0 : request.target.size() - mark - 1);
    const std::string task = Parameter(request, "task");
    return "task " + (task.empty() ? std::string("-") : task.substr(0, 8)) + " " +
           request.method.substr(0, 8) + " " + std::to_string(bytes) + " bytes";
}

// The caller must hold m_mutex, since nothing here locks it. A missing or non-numeric player id
// becomes 0 through atoi, so such requests share one entry.
int LoopbackHttpServer::Remember(const Request& request)
{
    const std::string task = Parameter(request, "task");
    const int playerId = std::atoi(Parameter(request, "playerid").c_str());
    if (task == "2") {
        const int id = m_playerId++;
        m_names[id] = Parameter(request, "playername");
        return id;
    }
    // A second upload before the matching task 6 or 7 replaces the pending one.
    if (task == "3") {
        m_pendingZoos[playerId] = Parameter(request, "level");
    } else if (task == "4") {
        m_pendingPictures[playerId] = Parameter(request, "image");
    } else if (task == "6" && m_pendingZoos.count(playerId) != 0) {
        m_keptZoos[playerId] = m_pendingZoos[playerId];
        m_pendingZoos.erase(playerId);
    } else if (task == "7" && m_pendingPictures.count(playerId) != 0) {
        // Erasing the pending picture afterwards keeps a repeated task 7 from storing it twice.
        m_keptPictures[playerId].push_back(m_pendingPictures[playerId]);
        m_pendingPictures.erase(playerId);
    } else if (task == "10") {
        m_stats[playerId] = Parameter(request, "stats");
    }
    return 0;
}

void LoopbackHttpServer::AcceptLoop()
{
    while (!m_stop) {
        auto client = std::make_unique<Socket>();
        const Socket::Wait wait = m_listener.Accept(*client, 100, &m_stop);
        if (wait == Socket::Wait::Failed) {
            return;
        }
        // No client within this wait: go round again, so that m_stop is tested regularly.
        if (wait != Socket::Wait::Ready) {
            continue;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // The socket's ownership passes to the new thread. A finished thread stays in the list
        // until Stop joins it.
        m_connections.emplace_back(&LoopbackHttpServer::Serve, this, std::move(client));
    }
}

bool LoopbackHttpServer::ReadRequest(Socket& client, Request& request)
{
    std::string data;
    char block[4096];
    std::size_t headerEnd;
    // The whole buffer is searched each time, as the blank line may be split between two blocks.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        Socket::Wait wait;
        const long n = client.Receive(block, sizeof(block), kIoTimeoutMs, &m_stop, wait);
        // The size is tested before the new block is added, so the buffer can reach 65536 + 4096
        // bytes before the request is given up.
        if (n <= 0 || data.size() > kMaxHeaderBytes) {
            return false;
        }
        data.append(block, static_cast<std::size_t>(n));
    }
    const std::string head = data.substr(0, headerEnd);
    // The last block may already hold the start of the body.
    std::string body = data.substr(headerEnd + 4);

    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const std::size_t firstBlank = requestLine.find(' ');
    const std::size_t secondBlank = requestLine.find(' ', firstBlank + 1);
    if (firstBlank == std::string::npos || secondBlank == std::string::npos) {
        return false;
    }
    request.method = requestLine.substr(0, firstBlank);
    request.target = requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1);
    request.version = requestLine.substr(secondBlank + 1);
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos
                                                                                  : lineEnd - start);
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos) {
            request.headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        }
    }
    const std::string lengthText = HeaderValue(request, "Content-Length");
    // A missing or non-numeric length counts as 0, which leaves the body empty.
    const std::size_t length = lengthText.empty() ? 0 : std::strtoull(lengthText.c_str(), nullptr, 10);
    if (length > kMaxBodyBytes) {
        return false;
    }
    while (body.size() < length) {
        Socket::Wait wait;
        const long n = client.Receive(block, sizeof(block), kIoTimeoutMs, &m_stop, wait);
        if (n <= 0) {
            return false;
        }
        body.append(block, static_cast<std::size_t>(n));
    }
    request.body = body.substr(0, length);
    return true;
}

// Takes m_mutex itself, and the mutex is not recursive, so it must be called with the lock
// released.
std::string LoopbackHttpServer::ReplyFor(const Request& request, const int givenId)
{
    const std::string task = Parameter(request, "task");
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string declaration = "<?xml version=\"1.0\"?>\n";
    if (task == "2") {
        // The stand-in checks no key; each id's is its own all the same.
        char key[33];
        // Id 42 gives thirty zeros and then "2a": 32 digits, and the array's 33rd byte holds the
        // terminator.
        std::snprintf(key, sizeof(key), "%032x", givenId);
        return HttpReply(declaration + "<reply><status>ok</status><id>" + std::to_string(givenId) + "</id><key>" + key +
                         "</key></reply>\n");
    }
    if (task == "1") {
        std::vector<std::pair<int, std::string>> listed = m_zoos;
        for (const auto& [id, level] : m_keptZoos) {
            // A zoo can be kept for an id that task 2 never handed out; it is then listed as, say,
            // "Player 7's zoo".
            const auto name = m_names.find(id);
            listed.emplace_back(id, (name == m_names.end() ? "Player " + std::to_string(id)
                                                           : name->second) + "'s zoo");
        }
        std::string zoos;
        for (const auto& [id, name] : listed) {
            zoos += "<zoo><id>" + std::to_string(id) + "</id><name>" + XmlEscape(name) +
                    "</name></zoo>";
        }
        return HttpReply(declaration + "<status>ok</status>\n<reply><count>" +
                         std::to_string(listed.size()) + "</count><zoos>" + zoos +
                         "</zoos></reply>\n");
    }
    if (task == "5") {
        const auto kept = m_keptZoos.find(std::atoi(Parameter(request, "id").c_str()));
        // Refers to the stored text without copying it, which holds because the lock is kept until
        // the reply is built.
        const std::string& level = kept == m_keptZoos.end() ? m_zooData : kept->second;
        return HttpReply(declaration + "<reply><status>ok</status><data>" + XmlEscape(level) +
                         "</data></reply>\n");
    }
    return HttpReply(declaration + "<reply><status>ok</status></reply>\n");
}

std::string LoopbackHttpServer::GarbageBytes() const
{
    std::string bytes;
    unsigned int state = 12345;
    for (int i = 0; i < 2000; ++i) {
        // The fixed seed gives the same bytes on every call. Unsigned arithmetic wraps by
        // definition, and bits 16 to 23 are used because the low bits of such a generator repeat
        // in short cycles.
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>((state >> 16) & 0xff);
    }
    return bytes;
}

void LoopbackHttpServer::Serve(std::unique_ptr<Socket> client)
{
    Request request;
    if (!ReadRequest(*client, request)) {
        return;
    }
    Behaviour behaviour;
    std::size_t oversizedBytes;
    int nestingDepth;
    std::chrono::milliseconds tricklePause;
    std::string fixedReply;
    std::function<void(const Request&)> listener;
    int givenId;
    {
        // Logging, storing and copying the settings happen under one lock, so a setter can't
        // change the behaviour halfway through a request.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
        givenId = Remember(request);
        listener = m_requestListener;
        behaviour = m_behaviour;
        oversizedBytes = m_oversizedBytes;
        nestingDepth = m_nestingDepth;
        tricklePause = m_tricklePause;
        fixedReply = m_fixedReply;
    }
    m_changed.notify_all();
    if (listener) {
        // Runs without the mutex, so the listener may call the setters and getters, but not Stop,
        // which would join the very thread it runs on. Several connections may be in it at once.
        listener(request);
    }

    std::string reply;
    switch (behaviour) {
    case Behaviour::CloseWithoutReply:
        return;
    case Behaviour::Hold: {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_held;
        m_changed.notify_all();
        // Waiting gives up the mutex, so Release, Stop and other connections can go on.
        m_changed.wait(lock, [this] { return m_released || m_stop; });
        --m_held;
        if (m_stop) {
            return;
        }
        // ReplyFor locks m_mutex again.
        lock.unlock();
        reply = ReplyFor(request, givenId);
        break;
    }
    case Behaviour::Oversized:
        // The set size counts the filler only; the markup and the headers come on top.
        reply = HttpReply("<?xml version=\"1.0\"?>\n<reply><data>" +
                          std::string(oversizedBytes, 'a') + "</data></reply>\n");
        break;
    case Behaviour::Garbage:
        reply = "HTTP/1.0 200 OK\r\n\r\n" + GarbageBytes();
        break;
    case Behaviour::DeepNesting: {
        std::string body = "<?xml version=\"1.0\"?>\n";
        for (int i = 0; i < nestingDepth; ++i) {
            body += "<a>";
        }
        reply = HttpReply(body);
        break;
    }
    case Behaviour::Answer:
    case Behaviour::Trickle:
        reply = ReplyFor(request, givenId);
        break;
    case Behaviour::Fixed:
        reply = fixedReply;
        break;
    case Behaviour::NotOk: {
        const std::string task = Parameter(request, "task");
        // Remember has already stored the upload by now; only the reply reports a failure.
        reply = task == "3" || task == "4" || task == "6" || task == "7"
                    ? HttpReply("<?xml version=\"1.0\"?>\n<reply><status>full</status></reply>\n")
                    : ReplyFor(request, givenId);
        break;
    }
    case Behaviour::Chunked:
        reply = ChunkedReply(ReplyFor(request, givenId));
        break;
    case Behaviour::CutShort:
        reply = ReplyFor(request, givenId);
        // Content-Length still states the full size. Each reply from ReplyFor ends with the
        // closing reply tag and a line break, so the 10 lost bytes take that tag with them.
        reply.resize(reply.size() - 10);
        break;
    }

    if (behaviour == Behaviour::Trickle) {
        // The headers trickle too: 200 bytes with a pause of 10 ms take at least 2 seconds. m_stop
        // is tested before each byte, so Stop need not wait for the rest.
        for (const char byte : reply) {
            if (m_stop || !client->SendAll(&byte, 1, kIoTimeoutMs, &m_stop)) {
                return;
            }
            std::this_thread::sleep_for(tricklePause);
        }
        return;
    }
    client->SendAll(reply.data(), reply.size(), kIoTimeoutMs, &m_stop);
}

} // namespace TovuTest
