// The web gallery of the real server, on SQLite and on PostgreSQL: what a visitor's browser is
// sent and shows, page after page while zoos keep arriving, and what a database kept before the
// gallery's thumbnails and pet counts shows once the server starts on it.
#include "server/Gallery.h"
#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"
#include "server/StoreOpening.h"
#include "support/ServerOnEachDatabase.h"
#include "support/OnlineGalleryTesting.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <png.h>

#include <ctime>
#include <regex>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// A picture of the game's size whose left half is red and right half blue.
std::string HalvesPicture()
{
    return GamePicturePng(800, 600, [](const int x, int) { return x < 400 ? 0xff0000u : 0x0000ffu; });
}

// The PNG's size and the RGB pixel at (x, y); a size of 0 when it does not read.
struct PngLook
{
    int width = 0;
    int height = 0;
    std::vector<int> pixel;
};

PngLook LookAt(const std::string& png, const int x, const int y)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    PngLook look;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        return look;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) || x >= static_cast<int>(image.width) ||
        y >= static_cast<int>(image.height)) {
        return look;
    }
    look.width = static_cast<int>(image.width);
    look.height = static_cast<int>(image.height);
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 3;
    look.pixel = {pixels[at], pixels[at + 1], pixels[at + 2]};
    return look;
}

int Count(const std::string& page, const std::string& text)
{
    int count = 0;
    for (std::size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + 1)) {
        ++count;
    }
    return count;
}

// Every match's first group, in the page's order.
std::vector<std::string> All(const std::string& page, const std::string& pattern)
{
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(page.begin(), page.end(), expression); it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1]);
    }
    return found;
}

// The link's target as a browser follows it: the page's references undone.
std::string Href(const std::string& page, const std::string& linkClass)
{
    const std::vector<std::string> links = All(page, "<a class=\"" + linkClass + "\" href=\"([^\"]*)\"");
    return links.empty() ? std::string() : std::regex_replace(links[0], std::regex("&amp;"), "&");
}

class GalleryTest : public ServerOnEachDatabase
{
protected:
    RawReply Fetch(const std::string& path) const { return FetchFromServer(*server, path); }
    std::string Page(const std::string& path) const { return Fetch(path).body; }
    // A keeper of that name with the shipped zoo and, when given, a picture.
    void Keeper(const std::string& name, const std::string& picture = "") const
    {
        const OnlinePlayerProof player = NewOnlinePlayer(*server, name);
        ASSERT_GT(player.id, 0);
        ASSERT_TRUE(UploadToServer(*server, player, "3", "level", ShippedZooText(), "6"));
        if (!picture.empty()) {
            ASSERT_TRUE(UploadToServer(*server, player, "4", "image", picture, "7"));
        }
    }
    // The zoos' labels on the page, as a browser shows them.
    std::vector<std::string> Names(const std::string& page) const
    {
        std::vector<std::string> names = All(page, "<span class=\"name\">([^<]*)</span>");
        for (std::string& name : names) {
            name = std::regex_replace(name, std::regex("&#39;"), "'");
        }
        return names;
    }

    TempDir files;
};

TEST_P(GalleryTest, ACardShowsAThumbnailOfItsSizeTheUploadsDateAndTheZoosOwnPets)
{
    const OnlinePlayerProof player = NewOnlinePlayer(*server, "ann");
    ASSERT_TRUE(UploadToServer(*server, player, "3", "level", ShippedZooText(), "6"));
    ASSERT_TRUE(UploadToServer(*server, player, "4", "image", HalvesPicture(), "7"));
    // The player's statistics say otherwise: the card counts the zoo's own.
    ASSERT_TRUE(PostToServer(*server, "task=10&" + player.Form() + "&stats=100:99,200:5").GetSuccess());

    const std::string page = Page("/gallery");
    const std::vector<std::string> thumbnails = All(page, "<img src=\"(/gallery/thumb/[0-9]+\\.png)\"");
    ASSERT_EQ(thumbnails.size(), 1u) << page;
    EXPECT_EQ(Count(page, "/gallery/picture/"), 0);
    const RawReply fetched = Fetch(thumbnails[0]);
    EXPECT_EQ(fetched.contentType, "image/png");
    const std::string thumbnail = fetched.body;
    const PngLook left = LookAt(thumbnail, 10, 10);
    EXPECT_EQ(left.width, 320);
    EXPECT_EQ(left.height, 240);
    EXPECT_EQ(left.pixel, (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(LookAt(thumbnail, 310, 230).pixel, (std::vector<int>{0, 0, 255}));
    EXPECT_NE(page.find("width=\"320\" height=\"240\""), std::string::npos);
    EXPECT_LT(thumbnail.size(), 20000u);

    char today[16];
    const std::time_t now = std::time(nullptr);
    std::tm day{};
    gmtime_r(&now, &day);
    std::strftime(today, sizeof(today), "%Y-%m-%d", &day);
    EXPECT_NE(page.find("<time datetime=\"" + std::string(today)), std::string::npos) << page;
    EXPECT_NE(page.find("<span class=\"petcount\">2 rabbits, 1 cat, 1 squirrel, 1 dog, 1 egg, 1 dino</span>"), std::string::npos) << page;
    EXPECT_EQ(page.find("class=\"stats\""), std::string::npos);
    EXPECT_EQ(page.find("99 rabbits"), std::string::npos);
    // Pebble has not hatched: an egg, as the game shows it, on the zoo's own page as well.
    const std::vector<std::string> zoos = All(page, "<a href=\"(/gallery/zoo/[0-9]+)\">");
    ASSERT_EQ(zoos.size(), 1u);
    const std::string zooPage = Page(zoos[0]);
    EXPECT_NE(zooPage.find("<span class=\"petname\">Pebble</span>, an egg</li>"), std::string::npos) << zooPage;
}

// A zoo's page is read once for each text of the zoo: when its player keeps another, through
// this server or another on the same database, the next view shows the new one's pets.
TEST_P(GalleryTest, AZoosPageShowsEachUploadOfItAtOnce)
{
    OnlineServerProcess other(data.Path().string(), databaseUrl);
    ASSERT_TRUE(other.Start());
    const OnlinePlayerProof player = NewOnlinePlayer(*server, "ann");
    const auto named = [](const std::string& name) {
        std::string zoo = ShippedZooText();
        const std::size_t at = zoo.find("$$$90");
        return at == std::string::npos ? std::string() : zoo.replace(at, 5, name);
    };
    struct Step
    {
        const char* name;
        const OnlineServerProcess* via;
    };
    const Step steps[] = {{"Bun", server.get()}, {"Pip", server.get()}, {"Tuft", &other}, {"Bun", &other}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(UploadToServer(*step.via, player, "3", "level", named(step.name), "6"));
        const std::vector<std::string> zoos = All(Page("/gallery"), "<a href=\"(/gallery/zoo/[0-9]+)\">");
        ASSERT_EQ(zoos.size(), 1u);
        // Asked twice: the second view is the one a reading kept would answer.
        for (int view = 0; view < 2; ++view) {
            const std::string page = Page(zoos[0]);
            EXPECT_NE(page.find("<span class=\"petname\">" + std::string(step.name) + "</span>, a rabbit"), std::string::npos)
                << page;
            for (const Step& before : steps) {
                if (std::string(before.name) != step.name) {
                    EXPECT_EQ(page.find(">" + std::string(before.name) + "<"), std::string::npos) << before.name;
                }
            }
        }
    }
}

TEST_P(GalleryTest, PagesKeepTheirZoosAsNewOnesArriveAndAreNumbered)
{
    for (int i = 0; i < GALLERY_PAGE + 2; ++i) {
        Keeper("keeper " + std::to_string(i));
    }
    const std::string first = Page("/gallery");
    ASSERT_EQ(Names(first).size(), static_cast<std::size_t>(GALLERY_PAGE)) << first;
    EXPECT_EQ(Names(first).front(), "keeper 9's zoo");
    EXPECT_EQ(Href(first, "newer"), "");
    EXPECT_NE(first.find("<span class=\"current page\">1</span>"), std::string::npos);
    const std::string older = Href(first, "older");
    ASSERT_FALSE(older.empty()) << first;
    const std::string second = Page(older);
    EXPECT_EQ(Names(second), (std::vector<std::string>{"keeper 1's zoo", "keeper 0's zoo"})) << second;
    EXPECT_NE(second.find("<span class=\"current page\">2</span>"), std::string::npos) << second;
    EXPECT_EQ(Href(second, "newer"), "/gallery");
    EXPECT_EQ(Href(second, "older"), "");

    // Three more zoos: the second page, followed again, shows what it showed.
    for (int i = 10; i < 13; ++i) {
        Keeper("keeper " + std::to_string(i));
    }
    EXPECT_EQ(Names(Page(older)), (std::vector<std::string>{"keeper 1's zoo", "keeper 0's zoo"}));
    const std::string front = Page("/gallery");
    EXPECT_EQ(Names(front).front(), "keeper 12's zoo");
    // The numbered links lead to the pages after this one.
    const std::vector<std::string> numbers = All(front, "<a href=\"(/gallery\\?before=[0-9]+-[0-9]+&amp;page=2)\">2</a>");
    ASSERT_EQ(numbers.size(), 1u) << front;
    const std::string third = Page(std::regex_replace(numbers[0], std::regex("&amp;"), "&"));
    EXPECT_EQ(Names(third).front(), "keeper 4's zoo");
    EXPECT_NE(third.find("<span class=\"current page\">2</span>"), std::string::npos) << third;
    // A mark given without its number is counted.
    EXPECT_NE(Page(older.substr(0, older.find('&'))).find("<span class=\"current page\">2</span>"), std::string::npos);
}

TEST_P(GalleryTest, AZooPageLeadsBackToThePageItWasOpenedFrom)
{
    for (int i = 0; i < GALLERY_PAGE + 1; ++i) {
        Keeper("keeper " + std::to_string(i), HalvesPicture());
    }
    const std::string older = Href(Page("/gallery"), "older");
    const std::string second = Page(older);
    const std::vector<std::string> zoos = All(second, "<a href=\"(/gallery/zoo/[^\"]+)\">");
    ASSERT_EQ(zoos.size(), 1u) << second;
    const std::string zooPage = Page(std::regex_replace(zoos[0], std::regex("&amp;"), "&"));
    EXPECT_EQ(Href(zooPage, "back"), older) << zooPage;
    // Its picture is shown small and leads to the whole one.
    EXPECT_EQ(Count(zooPage, "<a href=\"/gallery/picture/"), 1) << zooPage;
    EXPECT_EQ(Count(zooPage, "<img src=\"/gallery/thumb/"), 1);

    struct From
    {
        const char* what;
        std::string query;
    };
    const std::string id = zoos[0].substr(zoos[0].rfind('/') + 1, zoos[0].find('?') - zoos[0].rfind('/') - 1);
    const From froms[] = {
        {"none", ""},
        {"markup", "?from=%22%3E%3Cscript%3Ealert(1)%3C%2Fscript%3E"},
        {"a mark with more after it", "?from=12-34%22x"},
        {"another site", "?from=//example.org/"},
    };
    for (const From& from : froms) {
        SCOPED_TRACE(from.what);
        const std::string page = Page("/gallery/zoo/" + id + from.query);
        EXPECT_EQ(Href(page, "back"), "/gallery") << page;
        EXPECT_EQ(page.find("<script"), std::string::npos);
    }
}

TEST_P(GalleryTest, EveryPageFitsAPhoneAndAMissingOneLeadsBack)
{
    Keeper("ann", HalvesPicture());
    const std::string zoo = All(Page("/gallery"), "<a href=\"(/gallery/zoo/[0-9]+)\">").at(0);
    struct Visit
    {
        const char* path;
        int status;
    };
    const Visit visits[] = {
        {"/", 200},
        {"/gallery", 200},
        {"/gallery/", 200},
        {"/gallery?before=x", 404},
        {"/gallery?before=1-1", 404},
        {"/gallery?before=99999999999999999999999-1", 404},
        {"/gallery/zoo/12", 404},
        {"/gallery/zoo/x", 404},
        {"/gallery/picture/12.png", 404},
        {"/gallery/thumb/12.png", 404},
        {"/etc/passwd", 404},
    };
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.path);
        const RawReply reply = Fetch(visit.path);
        EXPECT_EQ(reply.status, visit.status);
        EXPECT_EQ(reply.contentType, "text/html; charset=utf-8");
        EXPECT_NE(reply.body.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"), std::string::npos)
            << reply.body;
        if (visit.status != 200) {
            EXPECT_NE(reply.body.find("<a href=\"/gallery\">"), std::string::npos) << reply.body;
        }
    }
    EXPECT_NE(Page(zoo).find("<meta name=\"viewport\""), std::string::npos);

    // In a browser as wide as a desktop and as a phone, the card's thumbnail is drawn inside
    // the page, off its background.
    for (const int width : {1280, 400}) {
        SCOPED_TRACE(width);
        const std::string shot = files.File("gallery-" + std::to_string(width) + ".png");
        BrowseServerPage(*server, "/gallery", files.File("browser"), width, 900, shot);
        const std::string png = ReadWholeFile(shot);
        ASSERT_EQ(LookAt(png, 3, 3).width, width);
        bool red = false;
        for (int x = 0; x < width && !red; x += 4) {
            red = LookAt(png, x, 200).pixel == std::vector<int>{255, 0, 0};
        }
        EXPECT_TRUE(red);
        if (const char* keep = std::getenv("TOVU_GALLERY_SHOTS")) {
            std::ofstream(std::string(keep) + "/gallery-" + std::to_string(width) + "-" + GetParam() + ".png",
                          std::ios::binary)
                << png;
            BrowseServerPage(*server, zoo, files.File("browser"), width, 900,
                             std::string(keep) + "/zoo-" + std::to_string(width) + "-" + GetParam() + ".png");
            BrowseServerPage(*server, "/gallery/zoo/12", files.File("browser"), width, 900,
                             std::string(keep) + "/missing-" + std::to_string(width) + "-" + GetParam() + ".png");
        }
    }
}

// A database from before the thumbnails and the pet counts: its zoos and pictures stay, and the
// server makes what the gallery shows of them when it starts.
// They are made while the server already serves, its pages showing each once it is made.
TEST_P(GalleryTest, ADatabaseKeptBeforeThumbnailsGetsThemAtTheStart)
{
    server->Stop();
    {
        std::unique_ptr<OnlineStore> store = OpenOnlineStore(databaseUrl, data.Path().string());
        ASSERT_TRUE(store && store->CreateSchema());
        long long player = 0;
        ASSERT_TRUE(store->AddPlayer("old", std::string(32, 'k'), &player));
        OnlineStore::Found found = OnlineStore::NOT_FOUND;
        for (const auto& [kind, bytes] : {std::pair{OnlineStore::ZOO, ShippedZooText()}, std::pair{OnlineStore::PICTURE, HalvesPicture()}}) {
            ASSERT_TRUE(store->StageUpload(player, kind, bytes, &found) && store->KeepUpload(player, kind, &found));
        }
    }
    // What the old schema lacks.
    std::unique_ptr<Database> old;
    if (databaseUrl == "sqlite:") {
        auto sqlite = std::make_unique<SqliteDatabase>();
        ASSERT_TRUE(sqlite->Open(data.File("online.sqlite"), false));
        old = std::move(sqlite);
    } else {
        auto postgres = std::make_unique<PostgresDatabase>();
        ASSERT_TRUE(postgres->Open(databaseUrl));
        old = std::move(postgres);
    }
    for (const char* table : {"zoo_pets", "thumbnails", "staged_summaries"}) {
        ASSERT_TRUE(old->Run(std::string("DROP TABLE ") + table, {}, nullptr));
    }
    old.reset();

    ASSERT_TRUE(server->Start());
    std::string page;
    EXPECT_TRUE(WaitUntil([&] {
        page = Page("/gallery");
        return page.find("<span class=\"petcount\">2 rabbits, 1 cat, 1 squirrel, 1 dog, 1 egg, 1 dino</span>") != std::string::npos &&
               page.find("width=\"320\"") != std::string::npos;
    })) << page;
    EXPECT_EQ(Names(page), (std::vector<std::string>{"old's zoo"}));
    const std::string log = server->Log();
    EXPECT_LT(log.rfind("listening on"), log.find("Made the gallery's summaries of 2 zoos and pictures")) << log;
    const std::vector<std::string> thumbnails = All(page, "<img src=\"(/gallery/thumb/[0-9]+\\.png)\" width=\"320\" height=\"240\"");
    ASSERT_EQ(thumbnails.size(), 1u) << page;
    EXPECT_EQ(LookAt(Fetch(thumbnails[0]).body, 10, 10).pixel, (std::vector<int>{255, 0, 0}));
    const std::string picture = std::regex_replace(thumbnails[0], std::regex("thumb"), "picture");
    EXPECT_EQ(Fetch(picture).body, HalvesPicture());
}

INSTANTIATE_TEST_SUITE_P(Databases, GalleryTest, DATABASES, DatabaseName);

} // namespace
