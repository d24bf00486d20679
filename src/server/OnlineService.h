#pragma once

#include "server/ListCache.h"
#include "server/OnlineStore.h"

#include <string>

namespace Tovu
{

// One request as the HTTP layer hands it over, and the reply it sends back.
struct WebRequest
{
    std::string method;
    // Path and query as sent.
    std::string target;
    std::string body;
};

struct WebReply
{
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
};

// What the server answers: the game's tasks at ".../vnx-online.pl" (the task's number in the
// query of a GET or the form of a POST) with the XML replies the game reads, the gallery's
// pages under "/" and "/gallery", and a plain 4xx for anything else. A refusal never repeats
// what was sent.
class OnlineService
{
public:
    // lists: the zoo list replies kept for every service of the process.
    OnlineService(OnlineStore* store, ListCache* lists);

    WebReply Answer(const WebRequest& request);

private:
    WebReply AnswerTask(const WebRequest& request);

    OnlineStore* m_store;
    ListCache* m_lists;
};

// "a=1&b=2" split and percent-decoded ("+" a blank); the value of the first parameter of the
// name, "" when it is absent.
std::string FormValue(const std::string& form, const std::string& name);

// A plain reply with the status and its line of text.
WebReply PlainReply(int status, const std::string& text);
// The 503 of a request whose database call failed.
WebReply DatabaseFailureReply();

} // namespace Tovu
