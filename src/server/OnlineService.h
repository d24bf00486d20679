#pragma once

#include "server/AddressLimits.h"
#include "server/ListCache.h"
#include "server/OnlineStore.h"
#include "server/ZooPetReadings.h"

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
    // The client's address, as its requests are counted.
    std::string address;
};

struct WebReply
{
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    // A reply kept for every serving thread, sent in place of body; it stays while the serving
    // thread that answered handles the request, so the connection sends it before that ends.
    const KeptReply* kept = nullptr;
    // Of a reply whose bytes never change under its address (a picture): its entity tag, and
    // it may be kept for ever.
    std::string etag;
};

// What one address and one player may store, and what the whole service may (0: no limit).
struct StorageLimits
{
    int newPlayersPerHour = 20;
    // Uploads of pictures by one player: each costs a check and a write, though only the
    // newest few are kept.
    int picturesPerHour = 30;
    // A player's zoo, pictures and held uploads together.
    long long playerBytes = 8LL * 1024 * 1024;
    long long serviceBytes = 0;
};

// The limits every serving thread's service counts against.
struct ServiceGuards
{
    explicit ServiceGuards(const StorageLimits& storage)
        : limits(storage), newPlayers(storage.newPlayersPerHour, "New players"),
          pictures(storage.picturesPerHour, "Pictures of one player")
    {
    }

    const StorageLimits limits;
    HourlyQuota newPlayers;
    // Counted by player.
    HourlyQuota pictures;
    ProofFailures proofs;
};

// What the server answers: the game's tasks at ".../vnx-online.pl" (the task's number in the
// query of a GET or the form of a POST) with the XML replies the game reads, the gallery's
// pages under "/" and "/gallery", and a plain 4xx for anything else. A refusal never repeats
// what was sent.
class OnlineService
{
public:
    // lists: the zoo list replies kept for every service of the process, readings the zoos'
    // pets they read; guards: the limits they all count against.
    OnlineService(OnlineStore* store, ListCache* lists, ZooPetReadings* readings, ServiceGuards* guards);

    WebReply Answer(const WebRequest& request);

private:
    WebReply AnswerTask(const WebRequest& request);
    // True when the form proves its player (id and key, by POST); else false with the one
    // refusal every failed proof gets, whatever failed in it.
    bool Proves(const WebRequest& request, const std::string& form, long long* playerId, WebReply* refusal);
    // True when the upload fits what the player and the service may keep; else the refusal.
    bool Fits(long long playerId, OnlineStore::UploadKind kind, std::size_t bytes, WebReply* refusal);
    // True while the whole service keeps less than its budget; else the refusal.
    bool UnderBudget(std::size_t adding, WebReply* refusal);

    OnlineStore* m_store;
    ListCacheView m_lists;
    ZooPetReadings* m_readings;
    ServiceGuards* m_guards;
};

// "a=1&b=2" split and percent-decoded ("+" a blank); the value of the first parameter of the
// name, "" when it is absent.
std::string FormValue(const std::string& form, const std::string& name);

// A plain reply with the status and its line of text.
WebReply PlainReply(int status, const std::string& text);
// The 503 of a request whose database call failed.
WebReply DatabaseFailureReply();

} // namespace Tovu
