// HTTP reply framing fuzz target: the input is a whole reply as a server's bytes arrive (status
// line, headers, "Content-Length" or chunks, body). Only a reply the framing accepts is parsed as the
// handlers' XML, and an accepted one must begin with a 2xx status line.
// Seeds: tests/fixtures/http/*
#include "net/HttpClient.h"
#include "net/XmlReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string reply(reinterpret_cast<const char*>(data), size);
    if (!Tovu::HttpClient::ReplyFault(reply).empty()) {
        return 0;
    }
    const std::size_t space = reply.find(' ');
    if (reply.compare(0, 5, "HTTP/") != 0 || space == std::string::npos || reply[space + 1] != '2') {
        std::abort();
    }
    // Joining a chunked body only ever drops framing.
    const std::string text = Tovu::HttpClient::ReplyText(reply);
    if (text.size() > reply.size()) {
        std::abort();
    }
    Tovu::ParseXml(text);
    return 0;
}
