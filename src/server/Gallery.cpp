/*
 * Answers the gallery's web pages: AnswerGalleryPage picks a handler by the path, and the handler
 * reads the store and returns HTML or a PNG. The list of zoos is paged by marks, the upload time
 * and id of the last zoo on the page before, and links carry the page number beside the mark. The
 * first page is kept in the list cache under the list's version, while later pages are built for
 * each request. Player and pet names are escaped where they enter the HTML; marks and numbers from
 * the query are checked to be digits before they are written back.
 */
#include "server/Gallery.h"

#include "game/online/OnlineManager.h"
#include "server/GallerySummaries.h"
#include "server/GameReaders.h"
#include "server/Markup.h"
#include "zoo/record/Statistics.h"

#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <map>

namespace Tovu
{

namespace
{

constexpr const char* kStyle =
    "body{font-family:sans-serif;background:#f4f1e8;color:#333;margin:1em auto;max-width:72em;padding:0 1em}"
    "ul.zoos{list-style:none;padding:0;display:grid;grid-template-columns:repeat(auto-fill,minmax(15em,1fr));gap:1em}"
    "ul.zoos li{background:#fff;border:1px solid #ccb;padding:.6em}"
    "ul.zoos a{color:inherit;text-decoration:none}.name{display:block;font-weight:bold;margin-top:.4em}"
    "img{max-width:100%;height:auto;display:block}.petcount,time{font-size:.9em;color:#665}"
    "li.zoo time,li.zoo .petcount{display:block}"
    "nav{margin:1em 0;display:flex;flex-wrap:wrap;gap:.5em 1em;align-items:baseline}"
    "nav a,nav span{padding:.2em .5em}nav .current{font-weight:bold;border:1px solid #ccb}";
// The numbered pages linked on each side of the one shown.
constexpr int kNearPages = 2;
// Indexed by tm_mon, which counts from 0. The names stay English whatever the locale.
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The title is escaped here but the body is not: callers pass finished HTML and escape the text
// they put in it.
std::string Page(const std::string& title, const std::string& body)
{
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
           EscapeMarkup(title) + "</title><style>" + kStyle + "</style></head><body>\n<h1>" + EscapeMarkup(title) +
           "</h1>\n" + body + "</body></html>\n";
}

WebReply HtmlReply(const std::string& html, const int status = 200)
{
    WebReply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = html;
    return reply;
}

// The body stays empty and the reply only points at the kept one, so that pointer must stay valid
// for as long as the reply is used.
WebReply KeptHtmlReply(const KeptReply* kept)
{
    WebReply reply = HtmlReply(std::string());
    reply.kept = kept;
    return reply;
}

// A refusal as a page of its own, with the way back to the gallery.
WebReply ErrorPage(const int status, const std::string& text)
{
    return HtmlReply(Page(text, "<p><a href=\"/gallery\">Back to the online zoos</a></p>\n"), status);
}

// For a store call that fails; one that works but finds nothing gets a 404 instead.
WebReply GalleryFailure() { return ErrorPage(503, "The gallery's database did not answer; try again later."); }

// A mark as the pages write it, "<upload time>-<zoo id>"; false for anything else.
bool ParseMark(const std::string& text, GalleryMark* mark)
{
    const std::size_t dash = text.find('-');
    // Each number needs 1 to 18 digits, which fit a long long, so atoll cannot overflow. "1700-42"
    // gives 1700 and 42; "-42" and "1700-" lack a number, and "1-2-3" fails because its second
    // dash is not a digit.
    if (dash == std::string::npos || dash == 0 || dash > 18 || text.size() - dash - 1 > 18 || dash + 1 == text.size() ||
        text.find_first_not_of("0123456789", 0) != dash ||
        text.find_first_not_of("0123456789", dash + 1) != std::string::npos) {
        return false;
    }
    mark->uploaded = std::atoll(text.substr(0, dash).c_str());
    mark->zooId = std::atoll(text.substr(dash + 1).c_str());
    return true;
}

GalleryMark MarkOf(const ZooSummary& zoo) { return GalleryMark{zoo.uploaded, zoo.zooId}; }

// Writes the form that ParseMark reads back.
std::string MarkText(const GalleryMark& mark) { return std::to_string(mark.uploaded) + "-" + std::to_string(mark.zooId); }

// The page of the zoos older than the mark, numbered; "" the first page. The number goes with the
// mark: counting the zoos before a page far from the first would cost more than the page.
std::string PageLink(const std::string& markText, const int number)
{
    // The ampersand is written as an entity because the link goes straight into an href attribute.
    // Without a mark the number is dropped, as the first page needs none.
    return markText.empty() ? "/gallery" : "/gallery?before=" + markText + "&amp;page=" + std::to_string(number);
}

// The page number a link gave; 0 for none a page could have.
int ParsePageNumber(const std::string& text)
{
    // At most nine digits, so the value fits an int: 999999999 is below 2147483647.
    const long long number = text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos
                                 ? 0
                                 : std::atoll(text.c_str());
    // 0 and 1 count as none, since a page reached by a mark is the second at the earliest.
    return number >= 2 ? static_cast<int>(number) : 0;
}

// The upload's day, in UTC, for people and for machines.
std::string DateHtml(const long long uploaded)
{
    // Upload times are in microseconds: 86400000000 becomes 86400 seconds, the start of the
    // epoch's second day.
    const std::time_t seconds = static_cast<std::time_t>(uploaded / 1000000);
    std::tm day{};
    gmtime_r(&seconds, &day);
    char machine[32];
    std::strftime(machine, sizeof(machine), "%Y-%m-%dT%H:%M:%SZ", &day);
    return "<time datetime=\"" + std::string(machine) + "\">" + std::to_string(day.tm_mday) + " " + kMonths[day.tm_mon] +
           " " + std::to_string(day.tm_year + 1900) + "</time>";
}

std::string PetsHtml(const std::string& pets)
{
    std::string text;
    for (const auto& [kind, count] : ReadPetCounts(pets)) {
        // Counts of 2 for "rabbit" and 1 for "egg" give "2 rabbits, 1 egg".
        text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + kind + (count == 1 ? "" : "s");
    }
    return "<span class=\"petcount\">" + (text.empty() ? std::string("No pets") : EscapeMarkup(text)) + "</span>";
}

// The statistics text ("i:v," pairs, checked when it came) as the gallery shows it.
std::string StatsHtml(const std::string& stats)
{
    std::map<int, long long> values;
    std::size_t start = 0;
    // Goes from comma to comma: "0:12,3:4," stores 12 under 0 and 4 under 3, and the last comma
    // moves start to the end of the text. A piece without a colon is skipped, and a key given
    // twice keeps its later value.
    while (start < stats.size()) {
        std::size_t end = stats.find(',', start);
        // A last pair without its comma runs to the end of the text.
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
    // Looking up a key the text did not have adds it with the value 0, so a species without an
    // entry is shown as 0.
    std::string html = "<p class=\"stats\">Hearts: " + std::to_string(values[STATS_KEY_HEARTS]);
    for (int i = 0; i < NUM_STATS_SPECIES; ++i) {
        html += ", " + std::string(STATS_SPECIES[i].shown) + ": " + std::to_string(values[STATS_KEY_FIRST_SPECIES + i]);
    }
    return html + "</p>";
}

// The picture's thumbnail at its size, the whole picture where it has none yet.
std::string ThumbnailHtml(const long long pictureId, const int width, const int height, const std::string& alt)
{
    // Id 0 stands for a zoo without a picture.
    if (pictureId == 0) {
        return "<p class=\"nopicture\">No picture yet.</p>";
    }
    const std::string id = std::to_string(pictureId);
    // The size in the tag lets a browser keep the space free before the image arrives. For the
    // whole picture no size is known here, so none is given.
    return width > 0 ? "<img src=\"/gallery/thumb/" + id + ".png\" width=\"" + std::to_string(width) + "\" height=\"" +
                           std::to_string(height) + "\" alt=\"" + EscapeMarkup(alt) + "\">"
                     : "<img src=\"/gallery/picture/" + id + ".png\" alt=\"" + EscapeMarkup(alt) + "\">";
}

// The links to the pages near page number, whose zoos are shown, and to the next newer and
// older ones; false when the database fails.
bool PagesNav(OnlineStore* store, const int number, const std::vector<ZooSummary>& shown, std::string* nav)
{
    // The zoos nearest this page on each side, nearest first: page number - k follows the zoo
    // k pages nearer the newest than this page's first, page number + k the last zoo of the
    // page before it.
    std::vector<GalleryMark> newer;
    std::vector<GalleryMark> older;
    // shown must not be empty, since the marks are listed outwards from its first and last zoos.
    // Page 1 has nothing newer and skips that query. The link two pages newer needs the mark at
    // index 2 * GALLERY_PAGE, hence the one extra; on the older side the extra mark shows that the
    // page after next has a zoo.
    if ((number > 1 && !store->ListMarks(MarkOf(shown.front()), false, kNearPages * GALLERY_PAGE + 1, &newer)) ||
        !store->ListMarks(MarkOf(shown.back()), true, (kNearPages - 1) * GALLERY_PAGE + 1, &older)) {
        return false;
    }
    const auto newerPage = [&](const int k) {
        const std::size_t at = static_cast<std::size_t>(k * GALLERY_PAGE);
        // If a page held 20 zoos, newer[0] to newer[19] would be the zoos of the page before this
        // one, and newer[20] the mark that page follows. When the list ends sooner, nothing lies
        // before that page and the link goes to the first page.
        return number - k == 1 || newer.size() <= at ? PageLink("", 1) : PageLink(MarkText(newer[at]), number - k);
    };
    std::string links;
    // Counts down from the farthest page so that the numbers read upwards: page 5 links 3, then 4.
    // On page 2 the minimum is 1, so only page 1 is linked.
    for (int k = std::min(kNearPages, number - 1); k >= 1; --k) {
        links += "<a href=\"" + newerPage(k) + "\">" + std::to_string(number - k) + "</a>";
    }
    links += "<span class=\"current page\">" + std::to_string(number) + "</span>";
    // The next page needs at least one older zoo, and the one after it more than GALLERY_PAGE of
    // them, so no link here leads to a page without zoos.
    for (int k = 1; k <= kNearPages && older.size() > static_cast<std::size_t>((k - 1) * GALLERY_PAGE); ++k) {
        // The next page follows the last zoo shown; the one after it follows the next page's last
        // zoo, at index GALLERY_PAGE - 1.
        const GalleryMark mark = k == 1 ? MarkOf(shown.back()) : older[static_cast<std::size_t>((k - 1) * GALLERY_PAGE) - 1];
        links += "<a href=\"" + PageLink(MarkText(mark), number + k) + "\">" + std::to_string(number + k) + "</a>";
    }
    *nav = "<nav>";
    if (number > 1) {
        *nav += "<a class=\"newer\" href=\"" + newerPage(1) + "\">Newer zoos</a>";
    }
    // On page 4 the near links begin at 2, so page 1 gets its own link in front; on page 3 they
    // already begin at 1.
    if (number - kNearPages > 1) {
        *nav += "<a class=\"newest\" href=\"/gallery\">1</a><span>&hellip;</span>";
    }
    *nav += links;
    if (!older.empty()) {
        *nav += "<a class=\"older\" href=\"" + PageLink(MarkText(MarkOf(shown.back())), number + 1) + "\">Older zoos</a>";
    }
    *nav += "</nav>\n";
    return true;
}

// from: the page's mark and number, to come back to from a zoo's page.
std::string CardsHtml(const std::vector<ZooSummary>& zoos, const std::string& markText, const int number)
{
    // Empty on the first page; a zoo's page then links back to the plain gallery address.
    const std::string from = markText.empty() ? "" : "?from=" + markText + "&amp;page=" + std::to_string(number);
    std::string body = "<ul class=\"zoos\">\n";
    for (const ZooSummary& zoo : zoos) {
        const std::string label = zoo.playerName + "'s zoo";
        body += "<li class=\"zoo\"><a href=\"/gallery/zoo/" + std::to_string(zoo.zooId) +
                from + "\">" +
                ThumbnailHtml(zoo.pictureId, zoo.thumbnailWidth, zoo.thumbnailHeight, label) + "<span class=\"name\">" +
                EscapeMarkup(label) + "</span></a>" + DateHtml(zoo.uploaded) + PetsHtml(zoo.pets) + "</li>\n";
    }
    // Shown on the first page only, because ZooPages answers a later page without zoos with a 404.
    if (zoos.empty()) {
        body += "<li class=\"empty\">No zoo has been uploaded yet.</li>\n";
    }
    return body + "</ul>\n";
}

WebReply ZooPages(OnlineStore* store, ListCacheView* lists, const std::string& query)
{
    const std::string markText = FormValue(query, "before");
    GalleryMark mark;
    if (!markText.empty() && !ParseMark(markText, &mark)) {
        return ErrorPage(404, "No such page of zoos.");
    }
    // The first page, which most visitors see, is built once a change of the list.
    long long version = 0;
    if (markText.empty()) {
        // Taken before the zoos are read. If the list changes in between, the newer page is kept
        // under the older version and the next visit builds it again; taken afterwards, an old
        // list could be kept under the new version.
        if (!store->ListVersion(&version)) {
            return GalleryFailure();
        }
        if (const KeptReply* kept = lists->Find(version, ListCache::GALLERY_FRONT)) {
            return KeptHtmlReply(kept);
        }
    }
    std::vector<ZooSummary> zoos;
    // 0 means that the link had a mark but no usable number, which is then worked out below.
    int number = markText.empty() ? 1 : ParsePageNumber(FormValue(query, "page"));
    int newer = 0;
    // The null mark asks for the newest zoos. The count, which costs more, is made only when the
    // number is missing.
    if (!store->ListOlderZoos(markText.empty() ? nullptr : &mark, GALLERY_PAGE, &zoos) ||
        (number == 0 && !store->CountNewerZoos(mark, &newer))) {
        return GalleryFailure();
    }
    if (!markText.empty() && zoos.empty()) {
        return ErrorPage(404, "No such page of zoos.");
    }
    // A mark without its number: the page that holds its first zoo, after those newer than the
    // mark and the mark's own.
    if (number == 0) {
        // If a page held 20 zoos and the mark were the 40th, newer would be 39 and the number (39
        // + 1) / 20 + 1 = 3.
        number = (newer + 1) / GALLERY_PAGE + 1;
    }
    std::string nav;
    // An empty gallery gets no links, as PagesNav needs a first and a last zoo.
    if (!zoos.empty() && !PagesNav(store, number, zoos, &nav)) {
        return GalleryFailure();
    }
    std::string html = Page("Online zoos", CardsHtml(zoos, markText, number) + nav);
    if (markText.empty()) {
        // Kept under the version read at the start; the reply then points at the kept page, just
        // as a cache hit does.
        return KeptHtmlReply(lists->Keep(version, std::move(html), ListCache::GALLERY_FRONT));
    }
    return HtmlReply(html);
}

WebReply OneZoo(OnlineStore* store, ZooPetReadings* readings, const std::string& idText, const std::string& query)
{
    const long long zooId = ParseOnlineId(idText);
    ZooRecord zoo;
    OnlineStore::Found found = OnlineStore::NOT_FOUND;
    // An id that does not parse is -1: the store is not asked, found stays NOT_FOUND and the 404
    // below follows.
    if (zooId != -1 && !store->GetZoo(zooId, &zoo, &found)) {
        return GalleryFailure();
    }
    if (found != OnlineStore::FOUND) {
        return ErrorPage(404, "No such zoo.");
    }
    // Back to the page the visitor came from, written again from its numbers.
    GalleryMark from;
    const bool cameFromPage = ParseMark(FormValue(query, "from"), &from);
    const int fromNumber = ParsePageNumber(FormValue(query, "page"));
    // Both the mark and its number are needed; with either one missing or malformed, the link goes
    // to the first page.
    const std::string back = cameFromPage && fromNumber > 0
                                 ? PageLink(MarkText(from), fromNumber)
                                 : PageLink("", 1);
    const std::string label = zoo.summary.playerName + "'s zoo";
    std::string body = "<p>Uploaded " + DateHtml(zoo.summary.uploaded) + ": " + PetsHtml(zoo.summary.pets) + "</p>\n<h2>" +
                       EscapeMarkup(zoo.summary.playerName) + "'s statistics</h2>" + StatsHtml(zoo.summary.stats) +
                       "\n<h2>Pets</h2><ul class=\"pets\">\n";
    for (const ZooPet& pet : readings->Pets(zooId, zoo.level)) {
        // "an egg", "a rabbit".
        const bool vowel = !pet.kind.empty() && std::string("aeiou").find(pet.kind[0]) != std::string::npos;
        // Holds what follows the letter "a", so one string serves both forms: "n egg" makes "An
        // egg" for a pet without a name and ", an egg" after a name, and " rabbit" makes "A
        // rabbit". An empty kind counts as not starting with a vowel.
        const std::string kind = (vowel ? "n " : " ") + pet.kind;
        body += "<li class=\"pet\">" +
                (pet.name.empty() ? EscapeMarkup("A" + kind)
                                  : "<span class=\"petname\">" + EscapeMarkup(pet.name) + "</span>, a" + EscapeMarkup(kind)) +
                "</li>\n";
    }
    body += "</ul>\n<h2>Pictures</h2><ul class=\"zoos pictures\">\n";
    // pictureIds and thumbnailSizes are read by the same index, so they must have the same length
    // and order.
    for (std::size_t i = 0; i < zoo.pictureIds.size(); ++i) {
        const long long pictureId = zoo.pictureIds[i];
        body += "<li class=\"picture\"><a href=\"/gallery/picture/" + std::to_string(pictureId) + ".png\">" +
                ThumbnailHtml(pictureId, zoo.thumbnailSizes[i].first, zoo.thumbnailSizes[i].second, label) + "</a></li>\n";
    }
    if (zoo.pictureIds.empty()) {
        body += "<li class=\"empty\">No picture yet.</li>\n";
    }
    // back goes in without escaping, since PageLink made it from fixed text and numbers and
    // already wrote its ampersand as an entity.
    body += "</ul>\n<nav><a class=\"back\" href=\"" + back + "\">Back to the online zoos</a></nav>\n";
    return HtmlReply(Page(label, body));
}

// A picture or its thumbnail, "<id>.png".
WebReply Picture(OnlineStore* store, const std::string& name, const bool thumbnail)
{
    const std::size_t dot = name.find(".png");
    // "12.png" gives 12. "12.png.png" is refused, because the first ".png" must also be the end of
    // the name.
    const long long pictureId = dot != std::string::npos && dot + 4 == name.size() ? ParseOnlineId(name.substr(0, dot)) : -1;
    WebReply reply;
    OnlineStore::Found found = OnlineStore::NOT_FOUND;
    // The bytes are read straight into the reply's body. As in OneZoo, an id of -1 skips the store
    // and ends in the 404.
    if (pictureId != -1 && !(thumbnail ? store->GetThumbnail(pictureId, &reply.body, &found)
                                       : store->GetPicture(pictureId, &reply.body, &found))) {
        return GalleryFailure();
    }
    if (found != OnlineStore::FOUND) {
        return ErrorPage(404, "No such picture.");
    }
    // Reached only with the bytes in hand, so error pages keep their HTML type. A thumbnail and
    // its whole picture get the same tag, which is enough because tags are compared for one
    // address at a time.
    reply.contentType = "image/png";
    // A picture id names one picture's bytes for good.
    reply.etag = "\"" + std::to_string(pictureId) + "\"";
    return reply;
}

} // namespace

WebReply AnswerGalleryPage(OnlineStore* store, ListCacheView* lists, ZooPetReadings* readings, const std::string& path,
                           const std::string& query)
{
    // Each prefix ends in a slash, so what is left after it is the bare id or file name:
    // "/gallery/zoo/12" hands "12" to OneZoo.
    const std::string zooPrefix = "/gallery/zoo/";
    const std::string picturePrefix = "/gallery/picture/";
    const std::string thumbnailPrefix = "/gallery/thumb/";
    if (path == "/" || path == "/gallery" || path == "/gallery/") {
        return ZooPages(store, lists, query);
    }
    // Equal only when the path begins with the prefix; a path shorter than the prefix compares as
    // different, so the substr after it stays in range.
    if (path.compare(0, zooPrefix.size(), zooPrefix) == 0) {
        return OneZoo(store, readings, path.substr(zooPrefix.size()), query);
    }
    if (path.compare(0, picturePrefix.size(), picturePrefix) == 0) {
        return Picture(store, path.substr(picturePrefix.size()), false);
    }
    if (path.compare(0, thumbnailPrefix.size(), thumbnailPrefix) == 0) {
        return Picture(store, path.substr(thumbnailPrefix.size()), true);
    }
    return ErrorPage(404, "Nothing here.");
}

} // namespace Tovu
