/*
 * Turns an HTTP request into a reply. A path ending in the game's script name goes to the task
 * branches, other paths to the gallery. A task's fields come from a form, which is the body of a
 * POST or the query of a GET. Uploads, their copy tasks and statistics first have the player
 * proven by id and key. An upload takes two requests: one checks the data and stages it, then a
 * copy task keeps what was staged. The helpers that can refuse return false with the refusal
 * filled in, and the caller returns it at once.
 */
#include "server/OnlineService.h"

#include "game/online/EsPetListOnlineZoos.h"
#include "game/online/OnlineManager.h"
#include "net/OnlineTasks.h"
#include "runtime/PlayerNames.h"
#include "server/Gallery.h"
#include "server/GallerySummaries.h"
#include "server/Markup.h"
#include "server/GameReaders.h"
#include "server/PlayerKeys.h"
#include "server/UploadChecks.h"
#include "zoo/record/PetPlayerInfo.h"

#include <cstdio>

namespace Tovu
{

namespace
{

constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>\n";

// The value of a hexadecimal digit in either case, or -1 for any other character, which
// PercentDecode uses to tell a real escape from a stray percent sign.
int HexDigit(const char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes a form's text: "a+b%21" becomes "a b!". A percent sign without two hexadecimal digits
// after it is kept as it stands, so "50%" and "%zz" come through unchanged and decoding cannot
// fail.
std::string PercentDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "<name>content</name>"
std::string Element(const char* name, const std::string& content)
{
    return std::string("<") + name + ">" + content + "</" + name + ">";
}

// The first element of every reply that took its request.
std::string StatusOk() { return Element(OnlineProtocol::STATUS, OnlineProtocol::OK); }

constexpr const char* kXmlType = "text/xml; charset=utf-8";

WebReply XmlReply(const std::string& body)
{
    WebReply reply;
    reply.contentType = kXmlType;
    reply.body = kDeclaration + body;
    return reply;
}

// Every failed proof of a player gets this, whether the id, the key or both were wrong.
WebReply UnprovenReply() { return PlainReply(403, "The server holds no player with that id and key."); }

// The reply to a call about a proven player: notFound when it found nothing to change.
WebReply Outcome(const bool ran, const OnlineStore::Found found, const WebReply& notFound)
{
    // found means something only when the store's call ran, so a failed call is answered before it
    // is looked at.
    if (!ran) {
        return DatabaseFailureReply();
    }
    return found == OnlineStore::FOUND ? XmlReply(Element(OnlineProtocol::REPLY, StatusOk()) + "\n") : notFound;
}

} // namespace

// The decoded value of the first field of that name. The form is split before anything is decoded,
// so that an encoded "&" or "=" inside a value does not end it. A missing field and an empty one
// both give an empty string, and callers cannot tell them apart.
std::string FormValue(const std::string& form, const std::string& name)
{
    std::size_t start = 0;
    while (start < form.size()) {
        std::size_t end = form.find('&', start);
        if (end == std::string::npos) {
            end = form.size();
        }
        const std::size_t equals = form.find('=', start);
        // The "=" found may belong to a later field. In "a&b=1" the first field ends at 1 and the
        // "=" is at 3, so the name is cut at 1 and "a" has an empty value.
        const std::size_t nameEnd = equals < end ? equals : end;
        if (PercentDecode(form.substr(start, nameEnd - start)) == name) {
            return nameEnd < end ? PercentDecode(form.substr(nameEnd + 1, end - nameEnd - 1)) : std::string();
        }
        start = end + 1;
    }
    return std::string();
}

WebReply PlainReply(const int status, const std::string& text)
{
    WebReply reply;
    reply.status = status;
    reply.body = text + "\n";
    return reply;
}

WebReply DatabaseFailureReply() { return PlainReply(503, "The server's database did not answer; try again later."); }

// The shared cache is wrapped in this service's own view, so a service must not be used by two
// threads at once: the view's held replies have no lock.
OnlineService::OnlineService(OnlineStore* store, ListCache* lists, ZooPetReadings* readings, ServiceGuards* guards)
    : m_store(store), m_lists(lists), m_readings(readings), m_guards(guards)
{
}

// Chooses by the last segment of the path, so the script is found under any directory. The query
// is cut off first, since a slash in it would otherwise be taken for the path's last.
WebReply OnlineService::Answer(const WebRequest& request)
{
    const std::size_t mark = request.target.find('?');
    const std::string path = request.target.substr(0, mark);
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && path.compare(slash + 1, std::string::npos, OnlineProtocol::SCRIPT) == 0) {
        return AnswerTask(request);
    }
    if (request.method != "GET" && request.method != "HEAD") {
        return PlainReply(405, "Only GET is answered here.");
    }
    return AnswerGalleryPage(m_store, &m_lists, m_readings, path, mark == std::string::npos ? std::string() : request.target.substr(mark + 1));
}

// Each branch returns its own reply, and a task that matches none falls through to the 400 at the
// end.
WebReply OnlineService::AnswerTask(const WebRequest& request)
{
    const std::size_t mark = request.target.find('?');
    std::string form;
    if (request.method == "POST") {
        form = request.body;
    } else if (request.method == "GET") {
        form = mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
    } else {
        return PlainReply(405, "The game's tasks come as GET or POST.");
    }
    const OnlineTask task = OnlineTaskOf(FormValue(form, OnlineProtocol::TASK));

    if (task == OnlineTask::ZOO_LIST) {
        long long version = 0;
        // The version is read before the cache is asked and before the rows are. Reading it after
        // the rows could file an old list under a new version, which would then be served until
        // the next change.
        if (!m_store->ListVersion(&version)) {
            return DatabaseFailureReply();
        }
        const KeptReply* kept = m_lists.Find(version);
        if (!kept) {
            std::vector<ZooSummary> zoos;
            if (!m_store->ListZoos(0, EsPetListOnlineZoos::MAX_ZOOS, &zoos)) {
                return DatabaseFailureReply();
            }
            std::string list;
            for (const ZooSummary& zoo : zoos) {
                // The name is escaped with its ending already joined on, so the apostrophe of "'s
                // zoo" goes out as a reference too.
                list += Element(OnlineProtocol::ZOO, Element(OnlineProtocol::ID, std::to_string(zoo.zooId)) +
                                                         Element(OnlineProtocol::NAME, EscapeMarkup(zoo.playerName + "'s zoo")));
            }
            // The status stands before the reply element here, not inside it as in the other
            // tasks' replies. The count is that of the zoos listed, at most MAX_ZOOS, not of all
            // those stored.
            kept = m_lists.Keep(version, kDeclaration + StatusOk() + "\n" +
                                             Element(OnlineProtocol::REPLY, Element(OnlineProtocol::COUNT, std::to_string(zoos.size())) +
                                                                                Element(OnlineProtocol::ZOOS, list)) +
                                             "\n");
        }
        WebReply reply;
        reply.contentType = kXmlType;
        // A plain pointer into this service's view, good until the view's next call for that kind
        // of reply; whoever sends it for longer needs a shared reference of its own.
        reply.kept = kept;
        return reply;
    }
    if (task == OnlineTask::PLAYER_ID) {
        const std::string name = FormValue(form, OnlineProtocol::PLAYER_NAME);
        if (!IsValidPlayerName(name)) {
            return PlainReply(400, "A player name is 1 to 32 letters, digits and blanks.");
        }
        WebReply refusal;
        // With nothing to add, this refuses only when the database already holds more than the
        // budget. It comes before the hourly count, so that such a refusal does not use up the
        // address's allowance.
        if (!UnderBudget(0, &refusal)) {
            return refusal;
        }
        if (!m_guards->newPlayers.Take(request.address, request.address)) {
            return PlainReply(429, "This address has had as many new players as it may this hour; try again later.");
        }
        // The key itself goes out in this reply alone, while the store is given its hash. Later
        // requests are proven by hashing the key they bring.
        const std::string key = NewPlayerKey();
        long long id = 0;
        if (!m_store->AddPlayer(name, HashOfPlayerKey(key), &id)) {
            return DatabaseFailureReply();
        }
        return XmlReply(Element(OnlineProtocol::REPLY, StatusOk() + Element(OnlineProtocol::ID, std::to_string(id)) +
                                                           Element(OnlineProtocol::PLAYER_KEY, key)) +
                        "\n");
    }
    if (task == OnlineTask::UPLOAD_ZOO || task == OnlineTask::UPLOAD_PICTURE || task == OnlineTask::COPY_UPLOADED_ZOO ||
        task == OnlineTask::COPY_UPLOADED_PICTURE || task == OnlineTask::STATS) {
        long long playerId = -1;
        WebReply refusal;
        if (!Proves(request, form, &playerId, &refusal)) {
            return refusal;
        }
        if (task == OnlineTask::UPLOAD_ZOO || task == OnlineTask::UPLOAD_PICTURE) {
            const bool zoo = task == OnlineTask::UPLOAD_ZOO;
            const OnlineStore::UploadKind kind = zoo ? OnlineStore::ZOO : OnlineStore::PICTURE;
            const std::string data = FormValue(form, zoo ? OnlineProtocol::LEVEL : OnlineProtocol::IMAGE);
            // The game sends a picture again with the zoo: held as any upload, so that its copy
            // task answers as ever, but it costs no quota and is not kept twice.
            long long storedPicture = 0;
            // An id of 0 means the picture is not stored yet. A zoo skips the question and keeps
            // the 0, so it always goes on to the checks below.
            if (!zoo && !m_store->StoredPictureId(playerId, data, &storedPicture)) {
                return DatabaseFailureReply();
            }
            OnlineStore::Found found = OnlineStore::NOT_FOUND;
            if (storedPicture != 0) {
                const bool held = m_store->StageUpload(playerId, kind, data, &found);
                return Outcome(held, found, UnprovenReply());
            }
            // Counted before the picture is checked: a player sending pictures the game never
            // wrote uses its hour up as well.
            if (!zoo && !m_guards->pictures.Take(std::to_string(playerId), request.address)) {
                return PlainReply(429, "This player has uploaded as many pictures as it may this hour; try again later.");
            }
            // A picture is given ZOO_LOADS merely to pass the next test; its own check follows. An
            // unchecked zoo gets a 503 rather than a 422, since nothing is known against it and
            // the same upload may be taken later.
            const ZooVerdict verdict = zoo ? IsZooTheGameLoads(data) : ZOO_LOADS;
            if (verdict == ZOO_UNCHECKED) {
                return PlainReply(503, "The server could not read the zoo this time; try again later.");
            }
            if (zoo ? verdict != ZOO_LOADS : !IsPictureTheGameWrites(data)) {
                std::fprintf(stderr, "Refused an uploaded %s: not one the game %s\n", zoo ? "zoo" : "picture",
                             zoo ? "loads" : "writes");
                return PlainReply(422, zoo ? "The zoo is not one the game loads." : "The picture is not one the game writes.");
            }
            // The limits are asked about after the content, so data that fails its check is
            // answered 422 even when there is no room for it.
            if (!Fits(playerId, kind, data.size(), &refusal)) {
                return refusal;
            }
            // Made here, outside the store's transactions; one that cannot be made is made at the next start.
            std::string summary;
            const bool summarised = MakeSummary(kind, data, &summary);
            // A null summary tells the store that none was made; the upload is staged all the
            // same.
            const bool ran = m_store->StageUpload(playerId, kind, data, &found, summarised ? &summary : nullptr);
            return Outcome(ran, found, UnprovenReply());
        }
        if (task == OnlineTask::STATS) {
            const std::string stats = FormValue(form, OnlineProtocol::STATS);
            if (!IsStatsText(stats)) {
                return PlainReply(422, "The statistics are not as the game sends them.");
            }
            OnlineStore::Found found = OnlineStore::NOT_FOUND;
            const bool ran = m_store->SetStats(playerId, stats, &found);
            return Outcome(ran, found, UnprovenReply());
        }
        OnlineStore::Found found = OnlineStore::NOT_FOUND;
        // The second step of an upload: what was staged earlier for this player and kind is kept.
        // Finding nothing means no upload waits, hence a 404 and not the reply for a failed proof.
        const bool ran = m_store->KeepUpload(playerId, task == OnlineTask::COPY_UPLOADED_ZOO ? OnlineStore::ZOO : OnlineStore::PICTURE, &found);
        return Outcome(ran, found, PlainReply(404, "No upload waits for that player."));
    }
    if (task == OnlineTask::DOWNLOAD_ZOO) {
        const long long zooId = ParseOnlineId(FormValue(form, OnlineProtocol::ZOO_ID));
        ZooRecord zoo;
        OnlineStore::Found found = OnlineStore::NOT_FOUND;
        // An id that does not parse is -1 and never reaches the store; found then stays NOT_FOUND,
        // and the reply is the same 404 as for an unknown zoo.
        if (zooId != -1 && !m_store->GetZoo(zooId, &zoo, &found)) {
            return DatabaseFailureReply();
        }
        if (found != OnlineStore::FOUND) {
            return PlainReply(404, "No such zoo.");
        }
        return XmlReply(Element(OnlineProtocol::REPLY, StatusOk() + Element(OnlineProtocol::DATA, EscapeMarkup(zoo.level))) + "\n");
    }
    return PlainReply(400, "No such task.");
}

// True when the form's id and key belong to a player, with playerId set; otherwise refusal holds
// the reply to send. The address's count of failures is consulted before the store, so an address
// past its limit costs no query.
bool OnlineService::Proves(const WebRequest& request, const std::string& form, long long* playerId, WebReply* refusal)
{
    // In a form body, so that no front's log keeps the id or the key.
    if (request.method != "POST") {
        *refusal = PlainReply(405, "A change to a player's data comes as a POST.");
        return false;
    }
    if (!m_guards->proofs.MayTry(request.address)) {
        *refusal = PlainReply(429, "Too many failed proofs of a player from this address; try again later.");
        return false;
    }
    *playerId = ParseOnlineId(FormValue(form, OnlineProtocol::PLAYER_ID));
    const std::string key = FormValue(form, OnlineProtocol::KEY);
    const std::string hash = HashOfPlayerKey(key);
    bool proven = false;
    // A malformed id or key skips the query and leaves proven false, so it counts as a failed
    // proof below. A database failure returns here instead, and is not held against the address.
    if (*playerId != -1 && IsOnlineKeyText(key) && !m_store->ProvesPlayer(*playerId, hash, &proven)) {
        *refusal = DatabaseFailureReply();
        return false;
    }
    if (!proven) {
        m_guards->proofs.Failed(request.address);
        *refusal = UnprovenReply();
    }
    return proven;
}

// Whether the database may grow by that many bytes; a budget of 0 or less means no limit, and the
// store is then not asked.
bool OnlineService::UnderBudget(const std::size_t adding, WebReply* refusal)
{
    const long long budget = m_guards->limits.serviceBytes;
    long long stored = 0;
    if (budget <= 0) {
        return true;
    }
    if (!m_store->StoredBytes(&stored)) {
        *refusal = DatabaseFailureReply();
        return false;
    }
    // Reaching the budget exactly is allowed: with 1000 allowed and 900 stored, 100 more fit and
    // 101 do not.
    if (stored + static_cast<long long>(adding) <= budget) {
        return true;
    }
    std::fprintf(stderr, "Refused to store more: the database holds %lld bytes of the %lld allowed (--max-storage)\n",
                 stored, budget);
    *refusal = PlainReply(507, "The server keeps all it may for now; try again later.");
    return false;
}

// Whether an upload fits both the service's budget and the player's own allowance. The service's
// comes first, so an upload over both gets the 507 and not the 413.
bool OnlineService::Fits(const long long playerId, const OnlineStore::UploadKind kind, const std::size_t bytes,
                         WebReply* refusal)
{
    if (!UnderBudget(bytes, refusal)) {
        return false;
    }
    const long long allowed = m_guards->limits.playerBytes;
    long long kept = 0;
    // As with the service's budget, 0 or less means a player has no limit.
    if (allowed <= 0) {
        return true;
    }
    if (!m_store->PlayerBytes(playerId, kind, &kept)) {
        *refusal = DatabaseFailureReply();
        return false;
    }
    if (kept + static_cast<long long>(bytes) <= allowed) {
        return true;
    }
    std::fprintf(stderr, "Refused an upload: the player would keep more than the %lld bytes a player may\n", allowed);
    *refusal = PlainReply(413, "This player keeps as much as the server allows a player.");
    return false;
}

} // namespace Tovu
