#include "server/Gallery.h"

#include "game/online/OnlineManager.h"
#include "server/GameReaders.h"
#include "server/Markup.h"

#include <cstdlib>
#include <map>

namespace Tovu
{

namespace
{

constexpr const char* kStyle =
    "body{font-family:sans-serif;background:#f4f1e8;color:#333;margin:2em}"
    "ul.zoos{list-style:none;padding:0;display:flex;flex-wrap:wrap;gap:1em}"
    "ul.zoos li{background:#fff;border:1px solid #ccb;padding:.6em;width:260px}"
    "img{max-width:100%;display:block}nav a{margin-right:1em}";
// The species of the statistics' 100 to 103, and the hearts' 200.
constexpr const char* kSpecies[] = {"rabbits", "cats", "squirrels", "dinosaurs"};
constexpr int kHeartsStat = 200;

std::string Page(const std::string& title, const std::string& body)
{
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + EscapeMarkup(title) +
           "</title><style>" + kStyle + "</style></head><body>\n<h1>" + EscapeMarkup(title) + "</h1>\n" + body +
           "</body></html>\n";
}

WebReply HtmlReply(const std::string& html)
{
    WebReply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = html;
    return reply;
}

// The statistics text ("i:v," pairs, checked when it came) as the gallery shows it.
std::string StatsHtml(const std::string& stats)
{
    std::map<int, long long> values;
    std::size_t start = 0;
    while (start < stats.size()) {
        std::size_t end = stats.find(',', start);
        if (end == std::string::npos) {
            end = stats.size();
        }
        const std::string pair = stats.substr(start, end - start);
        const std::size_t colon = pair.find(':');
        if (colon != std::string::npos) {
            values[std::atoi(pair.substr(0, colon).c_str())] = std::atoll(pair.substr(colon + 1).c_str());
        }
        start = end + 1;
    }
    if (values.empty()) {
        return "<p class=\"stats\">No statistics yet.</p>";
    }
    std::string html = "<p class=\"stats\">Hearts: " + std::to_string(values[kHeartsStat]);
    for (int i = 0; i < 4; ++i) {
        html += ", " + std::string(kSpecies[i]) + ": " + std::to_string(values[100 + i]);
    }
    return html + "</p>";
}

std::string PictureHtml(const long long pictureId, const std::string& alt)
{
    return pictureId == 0 ? "<p class=\"nopicture\">No picture yet.</p>"
                          : "<img src=\"/gallery/picture/" + std::to_string(pictureId) + ".png\" alt=\"" +
                                EscapeMarkup(alt) + "\">";
}

WebReply NewestZoos(OnlineStore* store, const std::string& query)
{
    const std::string pageText = FormValue(query, "page");
    const int page = pageText.empty() ? 1 : ParseOnlineId(pageText);
    int count = 0;
    std::vector<ZooSummary> zoos;
    if (page == -1) {
        return PlainReply(404, "No such page.");
    }
    const long long offset = static_cast<long long>(page - 1) * GALLERY_PAGE;
    if (!store->CountZoos(&count) ||
        (offset < count && !store->ListZoos(static_cast<int>(offset), GALLERY_PAGE, &zoos))) {
        return DatabaseFailureReply();
    }
    if (page > 1 && zoos.empty()) {
        return PlainReply(404, "No such page.");
    }
    std::string body = "<ul class=\"zoos\">\n";
    for (const ZooSummary& zoo : zoos) {
        const std::string label = zoo.playerName + "'s zoo";
        body += "<li class=\"zoo\"><a href=\"/gallery/zoo/" + std::to_string(zoo.zooId) + "\">" +
                PictureHtml(zoo.pictureId, label) + "<span class=\"name\">" + EscapeMarkup(label) + "</span></a>" +
                StatsHtml(zoo.stats) + "</li>\n";
    }
    if (zoos.empty()) {
        body += "<li class=\"empty\">No zoo has been uploaded yet.</li>\n";
    }
    body += "</ul>\n<nav>";
    if (page > 1) {
        body += "<a class=\"newer\" href=\"/gallery?page=" + std::to_string(page - 1) + "\">Newer zoos</a>";
    }
    if (offset + GALLERY_PAGE < count) {
        body += "<a class=\"older\" href=\"/gallery?page=" + std::to_string(page + 1) + "\">Older zoos</a>";
    }
    body += "<span class=\"page\">Page " + std::to_string(page) + "</span></nav>\n";
    return HtmlReply(Page("Online zoos", body));
}

WebReply OneZoo(OnlineStore* store, const std::string& idText)
{
    const long long zooId = ParseOnlineId(idText);
    ZooRecord zoo;
    OnlineStore::Found found = OnlineStore::NOT_FOUND;
    if (zooId != -1 && !store->GetZoo(zooId, &zoo, &found)) {
        return DatabaseFailureReply();
    }
    if (found != OnlineStore::FOUND) {
        return PlainReply(404, "No such zoo.");
    }
    const std::string label = zoo.summary.playerName + "'s zoo";
    std::string body = StatsHtml(zoo.summary.stats) + "\n<ul class=\"pets\">\n";
    for (const ZooPet& pet : ReadZooPets(zoo.level)) {
        body += "<li class=\"pet\">" +
                (pet.name.empty() ? EscapeMarkup("A " + pet.kind)
                                  : "<span class=\"petname\">" + EscapeMarkup(pet.name) + "</span>, a " + EscapeMarkup(pet.kind)) +
                "</li>\n";
    }
    body += "</ul>\n<ul class=\"zoos pictures\">\n";
    for (const long long pictureId : zoo.pictureIds) {
        body += "<li class=\"picture\">" + PictureHtml(pictureId, label) + "</li>\n";
    }
    if (zoo.pictureIds.empty()) {
        body += "<li class=\"empty\">No picture yet.</li>\n";
    }
    body += "</ul>\n<nav><a href=\"/gallery\">All zoos</a></nav>\n";
    return HtmlReply(Page(label, body));
}

WebReply Picture(OnlineStore* store, const std::string& name)
{
    const std::size_t dot = name.find(".png");
    const long long pictureId = dot != std::string::npos && dot + 4 == name.size() ? ParseOnlineId(name.substr(0, dot)) : -1;
    WebReply reply;
    OnlineStore::Found found = OnlineStore::NOT_FOUND;
    if (pictureId != -1 && !store->GetPicture(pictureId, &reply.body, &found)) {
        return DatabaseFailureReply();
    }
    if (found != OnlineStore::FOUND) {
        return PlainReply(404, "No such picture.");
    }
    reply.contentType = "image/png";
    // A picture id names one picture's bytes for good.
    reply.etag = "\"" + std::to_string(pictureId) + "\"";
    return reply;
}

} // namespace

WebReply AnswerGalleryPage(OnlineStore* store, const std::string& path, const std::string& query)
{
    const std::string zooPrefix = "/gallery/zoo/";
    const std::string picturePrefix = "/gallery/picture/";
    if (path == "/" || path == "/gallery" || path == "/gallery/") {
        return NewestZoos(store, query);
    }
    if (path.compare(0, zooPrefix.size(), zooPrefix) == 0) {
        return OneZoo(store, path.substr(zooPrefix.size()));
    }
    if (path.compare(0, picturePrefix.size(), picturePrefix) == 0) {
        return Picture(store, path.substr(picturePrefix.size()));
    }
    return PlainReply(404, "Nothing here.");
}

} // namespace Tovu
