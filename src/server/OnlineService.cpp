#include "server/OnlineService.h"

#include "game/online/EsPetListOnlineZoos.h"
#include "game/online/OnlineManager.h"
#include "runtime/PlayerNames.h"
#include "server/Gallery.h"
#include "server/GallerySummaries.h"
#include "server/Markup.h"
#include "server/GameReaders.h"
#include "server/UploadChecks.h"

#include <cstdio>

namespace Tovu
{

namespace
{

constexpr const char* kScript = "vnx-online.pl";
constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>\n";

int HexDigit(const char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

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

WebReply XmlReply(const std::string& body)
{
    WebReply reply;
    reply.contentType = "text/xml; charset=utf-8";
    reply.body = kDeclaration + body;
    return reply;
}

// The reply to a call that names a player, a zoo or a picture: 404 when it named none.
WebReply Outcome(const bool ran, const OnlineStore::Found found, const char* missing)
{
    if (!ran) {
        return DatabaseFailureReply();
    }
    return found == OnlineStore::FOUND ? XmlReply("<reply><status>ok</status></reply>\n") : PlainReply(404, missing);
}

} // namespace

std::string FormValue(const std::string& form, const std::string& name)
{
    std::size_t start = 0;
    while (start < form.size()) {
        std::size_t end = form.find('&', start);
        if (end == std::string::npos) {
            end = form.size();
        }
        const std::size_t equals = form.find('=', start);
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

OnlineService::OnlineService(OnlineStore* store, ListCache* lists) : m_store(store), m_lists(lists) {}

WebReply OnlineService::Answer(const WebRequest& request)
{
    const std::size_t mark = request.target.find('?');
    const std::string path = request.target.substr(0, mark);
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && path.compare(slash + 1, std::string::npos, kScript) == 0) {
        return AnswerTask(request);
    }
    if (request.method != "GET" && request.method != "HEAD") {
        return PlainReply(405, "Only GET is answered here.");
    }
    return AnswerGalleryPage(m_store, m_lists, path, mark == std::string::npos ? std::string() : request.target.substr(mark + 1));
}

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
    const std::string task = FormValue(form, "task");
    const long long playerId = ParseOnlineId(FormValue(form, "playerid"));

    if (task == "1") {
        long long version = 0;
        if (!m_store->ListVersion(&version)) {
            return DatabaseFailureReply();
        }
        std::shared_ptr<const std::string> kept = m_lists->Find(version);
        if (!kept) {
            std::vector<ZooSummary> zoos;
            if (!m_store->ListZoos(0, EsPetListOnlineZoos::MAX_ZOOS, &zoos)) {
                return DatabaseFailureReply();
            }
            std::string list;
            for (const ZooSummary& zoo : zoos) {
                list += "<zoo><id>" + std::to_string(zoo.zooId) + "</id><name>" + EscapeMarkup(zoo.playerName + "'s zoo") +
                        "</name></zoo>";
            }
            kept = std::make_shared<const std::string>("<status>ok</status>\n<reply><count>" + std::to_string(zoos.size()) +
                                                       "</count><zoos>" + list + "</zoos></reply>\n");
            m_lists->Keep(version, kept);
        }
        return XmlReply(*kept);
    }
    if (task == "2") {
        const std::string name = FormValue(form, "playername");
        if (!IsValidPlayerName(name)) {
            return PlainReply(400, "A player name is 1 to 32 letters, digits and blanks.");
        }
        long long id = 0;
        if (!m_store->AddPlayer(name, &id)) {
            return DatabaseFailureReply();
        }
        return XmlReply("<reply><status>ok</status><id>" + std::to_string(id) + "</id></reply>\n");
    }
    if (task == "3" || task == "4") {
        if (request.method != "POST") {
            return PlainReply(405, "An upload comes as a POST.");
        }
        const bool zoo = task == "3";
        const std::string data = FormValue(form, zoo ? "level" : "image");
        if (zoo ? !IsZooTheGameLoads(data) : !IsPictureTheGameWrites(data)) {
            return PlainReply(422, zoo ? "The zoo is not one the game loads." : "The picture is not one the game writes.");
        }
        if (playerId == -1) {
            return PlainReply(404, "No such player.");
        }
        const OnlineStore::UploadKind kind = zoo ? OnlineStore::ZOO : OnlineStore::PICTURE;
        // Made here, outside the store's transactions; one that cannot be made is made at the next start.
        std::string summary;
        const bool summarised = MakeSummary(kind, data, &summary);
        OnlineStore::Found found = OnlineStore::NOT_FOUND;
        const bool ran = m_store->StageUpload(playerId, kind, data, &found, summarised ? &summary : nullptr);
        return Outcome(ran, found, "No such player.");
    }
    if (task == "6" || task == "7") {
        OnlineStore::Found found = OnlineStore::NOT_FOUND;
        const bool ran = playerId != -1 &&
                         m_store->KeepUpload(playerId, task == "6" ? OnlineStore::ZOO : OnlineStore::PICTURE, &found);
        return playerId == -1 ? PlainReply(404, "No upload waits for that player.")
                              : Outcome(ran, found, "No upload waits for that player.");
    }
    if (task == "5") {
        const long long zooId = ParseOnlineId(FormValue(form, "id"));
        ZooRecord zoo;
        OnlineStore::Found found = OnlineStore::NOT_FOUND;
        if (zooId != -1 && !m_store->GetZoo(zooId, &zoo, &found)) {
            return DatabaseFailureReply();
        }
        if (found != OnlineStore::FOUND) {
            return PlainReply(404, "No such zoo.");
        }
        return XmlReply("<reply><status>ok</status><data>" + EscapeMarkup(zoo.level) + "</data></reply>\n");
    }
    if (task == "10") {
        const std::string stats = FormValue(form, "stats");
        if (!IsStatsText(stats)) {
            return PlainReply(422, "The statistics are not as the game sends them.");
        }
        OnlineStore::Found found = OnlineStore::NOT_FOUND;
        const bool ran = playerId != -1 && m_store->SetStats(playerId, stats, &found);
        return playerId == -1 ? PlainReply(404, "No such player.") : Outcome(ran, found, "No such player.");
    }
    return PlainReply(400, "No such task.");
}

} // namespace Tovu
