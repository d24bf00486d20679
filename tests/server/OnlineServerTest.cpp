// The real server as the game meets it, on SQLite and on PostgreSQL (when the test run started
// a cluster): the game's own client and readers against the program on a loopback port, a whole
// online journey, the journey's zoos still there after a kill -9, the refusals and the limits.
#include "game/online/EsPetListOnlineZoos.h"
#include "game/online/OnlineManager.h"
#include "net/HttpClient.h"
#include "net/UrlEncode.h"
#include "net/XmlReader.h"
#include "render/gl/PngWriter.h"
#include "server/Gallery.h"
#include "support/ServerOnEachDatabase.h"
#include "support/OnlineGalleryTesting.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <png.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

std::string ReadFile(const std::string& path) { return ReadWholeFile(path); }

// The game's XML reader hands over a text without the blanks and line ends at its end.
std::string AsTheGameReadsIt(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

std::string ShippedZoo() { return ShippedZooText(); }

// A picture as the game writes one: RGB rows of the shrunk viewport.
// shade: pictures of different shades differ in their bytes.
std::string GamePicture(const TempDir& dir, const int shade = 7)
{
    std::vector<unsigned char> rgb(160 * 120 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<unsigned char>(i * shade);
    }
    const std::string path = dir.File("picture" + std::to_string(shade) + ".png");
    EXPECT_TRUE(SavePng(160, 120, rgb.data(), path.c_str()));
    return ReadFile(path);
}

// One connection on which the test writes what it likes; the reply's status, 0 for none.
class RawClient
{
public:
    // from: the loopback address the connection comes from; receiveBuffer: the bytes the
    // connection holds unread before the server must wait (0: the system's own).
    explicit RawClient(const int port, const char* from = "127.0.0.1", const int receiveBuffer = 0)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0) {
            setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
        }
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, from, &source.sin_addr);
        bind(m_fd, reinterpret_cast<sockaddr*>(&source), sizeof(source));
        timeval wait{10, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<unsigned short>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawClient() { close(m_fd); }
    bool Connected() const { return m_connected; }
    int Fd() const { return m_fd; }
    void Write(const std::string& bytes) const { (void)send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    int Status() const
    {
        char block[256] = {};
        const ssize_t n = recv(m_fd, block, sizeof(block) - 1, 0);
        return n > 12 ? std::atoi(block + 9) : 0;
    }
    // The other end closed the connection within a second, having sent nothing.
    bool Closed() const
    {
        pollfd waiting{m_fd, POLLIN, 0};
        char byte = 0;
        return poll(&waiting, 1, 1000) > 0 && recv(m_fd, &byte, 1, 0) <= 0;
    }
    // What arrives until the other end closes, or stays quiet for a fifth of a second once
    // something came (five seconds before).
    std::string Read() const
    {
        std::string got;
        char block[4096];
        pollfd waiting{m_fd, POLLIN, 0};
        while (poll(&waiting, 1, got.empty() ? 5000 : 200) > 0) {
            const ssize_t n = recv(m_fd, block, sizeof(block), 0);
            if (n <= 0) {
                break;
            }
            got.append(block, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

// The status of an exchange as the game's client tells it: 200 for a success, 0 for no reply.
int StatusOf(const HttpResult& result)
{
    const std::string error = result.GetErrorText();
    const std::size_t at = error.find("replied ");
    return result.GetSuccess() ? 200 : at == std::string::npos ? 0 : std::atoi(error.c_str() + at + 8);
}

// Occurrences of the text in the page.
int Count(const std::string& page, const std::string& text)
{
    int count = 0;
    for (std::size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + 1)) {
        ++count;
    }
    return count;
}

// The RGB pixel of a PNG file at (x, y); {-1, -1, -1} when it cannot be read there.
std::vector<int> PixelOf(const std::string& path, const int x, const int y)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return {-1, -1, -1};
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) || x >= static_cast<int>(image.width) ||
        y >= static_cast<int>(image.height)) {
        return {-1, -1, -1};
    }
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 3;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

std::vector<pid_t> ChildrenOf(const pid_t pid)
{
    const std::string id = std::to_string(pid);
    std::istringstream children(ReadFile("/proc/" + id + "/task/" + id + "/children"));
    std::vector<pid_t> found;
    for (pid_t child = 0; children >> child;) {
        found.push_back(child);
    }
    return found;
}

// The server's zoo checkers: the children of its one child, their spawner.
std::vector<pid_t> Checkers(const pid_t server)
{
    std::vector<pid_t> found;
    for (const pid_t spawner : ChildrenOf(server)) {
        for (const pid_t checker : ChildrenOf(spawner)) {
            found.push_back(checker);
        }
    }
    return found;
}

class OnlineServerTest : public ServerOnEachDatabase
{
protected:
    std::string Script() const { return server->BaseUrl() + "/cgi-bin/vnx-online.pl"; }
    HttpResult Get(const std::string& query) const { return HttpClient().Request(Script() + "?" + query, HttpClient::Get); }
    HttpResult Post(const std::string& form) const { return HttpClient().Request(Script() + "?" + form, HttpClient::Post); }

    // Task 2 as the game sends it; the key it handed out is kept for Proof.
    int NewPlayer(const std::string& name)
    {
        const OnlinePlayerProof player = NewOnlinePlayer(*server, name);
        if (player.id != -1) {
            keys[player.id] = player.key;
        }
        return player.id;
    }
    // The player's OnlinePlayerProof, its key "" for one NewPlayer did not make.
    OnlinePlayerProof ProofOf(const int player) const
    {
        const auto found = keys.find(player);
        return {player, found == keys.end() ? "" : found->second};
    }
    // "playerid=...&key=..." of a player NewPlayer made.
    std::string Proof(const int player) const { return ProofOf(player).Form(); }
    bool Upload(const int player, const char* task, const char* field, const std::string& data, const char* keep) const
    {
        return UploadToServer(*server, ProofOf(player), task, field, data, keep);
    }
    // Headless Chromium on the page: its DOM, with a screenshot written to shot when one is named.
    std::string Browse(const std::string& path, const std::string& shot = "") const
    {
        return BrowseServerPage(*server, path, files.File("browser"), 1200, 900, shot);
    }
    std::vector<OnlineZoo> List() const { return ReadZooList(ParseXml(Get("task=1").GetText())); }
    std::string Download(const int zooId) const
    {
        const HttpResult result = Get("task=5&id=" + std::to_string(zooId));
        const XmlNode document = ParseXml(result.GetText());
        const std::string* text = document.GetChild(0).GetChild(1).GetText(0);
        return result.GetSuccess() && text ? *text : "(none)";
    }

    TempDir files;
    std::map<int, std::string> keys;
};

TEST_P(OnlineServerTest, AWholeJourneyOutlivesAKillOfTheServer)
{
    const int ann = NewPlayer("ann");
    const int bob = NewPlayer("bob");
    ASSERT_GT(ann, 0);
    ASSERT_GT(bob, 0);
    EXPECT_NE(ann, bob);
    const std::string zoo = ShippedZoo();
    const std::string picture = GamePicture(files);
    ASSERT_TRUE(Upload(ann, "3", "level", zoo, "6"));
    ASSERT_TRUE(Upload(ann, "4", "image", picture, "7"));
    ASSERT_TRUE(Upload(bob, "3", "level", zoo, "6"));
    ASSERT_TRUE(Post("task=10&" + Proof(ann) + "&stats=" + UrlEncodeValue("3:4,100:2,200:5")).GetSuccess());

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "before the kill" : "after the kill");
        const std::vector<OnlineZoo> zoos = List();
        ASSERT_EQ(zoos.size(), 2u);
        // Newest first; the list names no player's id.
        EXPECT_EQ(zoos[0].label, "bob's zoo");
        EXPECT_EQ(zoos[1].label, "ann's zoo");
        for (const OnlineZoo& listed : zoos) {
            EXPECT_NE(listed.id, ann);
            EXPECT_NE(listed.id, bob);
            EXPECT_TRUE(Download(listed.id) == AsTheGameReadsIt(zoo));
        }
        const std::string gallery = HttpClient().Request(server->BaseUrl() + "/gallery/zoo/" + std::to_string(zoos[1].id), HttpClient::Get).GetText();
        EXPECT_NE(gallery.find("Hearts: 5"), std::string::npos) << gallery;
        EXPECT_NE(gallery.find("<img src=\"/gallery/thumb/"), std::string::npos);
        if (run == 0) {
            server->Kill();
            ASSERT_TRUE(server->Start());
        }
    }
}

// An installed copy's data folder holds the archives and the settings, not the loose files the
// build writes beside them: the server reads uploaded zoos against such a folder as well.
TEST_P(OnlineServerTest, ReadsZoosAgainstAnInstalledDataFolder)
{
    const TempDir installed;
    for (const char* name : {"data.glue", "music.glue", "game.cfg"}) {
        ASSERT_TRUE(std::filesystem::copy_file(std::string(TOVU_BUILD_DATA_DIR) + "/" + name, installed.File(name)));
    }
    server->Stop();
    server = std::make_unique<OnlineServerProcess>(data.Path().string(), databaseUrl, installed.Path().string());
    ASSERT_TRUE(server->Start());
    const int ann = NewPlayer("ann");
    ASSERT_GT(ann, 0);
    ASSERT_TRUE(Upload(ann, "3", "level", ShippedZoo(), "6"));
    const std::vector<OnlineZoo> zoos = List();
    ASSERT_EQ(zoos.size(), 1u);
    EXPECT_TRUE(Download(zoos[0].id) == AsTheGameReadsIt(ShippedZoo()));
}

struct Refusal
{
    const char* what;
    const char* form;  // "P" for the player's id
    bool post;
    int status;
};

TEST_P(OnlineServerTest, TheGalleryListsAPetWhoseNameTheGameRefusesWithoutIt)
{
    const int player = NewPlayer("dee");
    ASSERT_GT(player, 0);
    std::string zoo = ShippedZoo();
    const std::size_t named = zoo.find("$$$90");
    ASSERT_NE(named, std::string::npos);
    zoo.replace(named, 5, "<b>Bun & co</b>");
    ASSERT_TRUE(Upload(player, "3", "level", zoo, "6"));
    const std::vector<OnlineZoo> zoos = List();
    ASSERT_EQ(zoos.size(), 1u);
    const std::string page =
        HttpClient().Request(server->BaseUrl() + "/gallery/zoo/" + std::to_string(zoos[0].id), HttpClient::Get).GetText();
    // The game's reader refuses the name and the pet keeps none.
    EXPECT_NE(page.find("<li class=\"pet\">A rabbit</li>"), std::string::npos) << page;
    EXPECT_EQ(page.find("Bun"), std::string::npos);
    EXPECT_NE(page.find("<span class=\"petname\">Rex</span>, a dino</li>"), std::string::npos);
}

TEST_P(OnlineServerTest, TheGalleryShowsInABrowserPagedWithPicturesAndNames)
{
    const std::string picture = GamePicture(files);
    std::string zoo = ShippedZoo();
    zoo.replace(zoo.find("$$$90"), 5, "BUN AND CO");
    for (int i = 0; i < GALLERY_PAGE + 2; ++i) {
        const int player = NewPlayer("keeper " + std::to_string(i));
        ASSERT_TRUE(Upload(player, "3", "level", zoo, "6"));
        ASSERT_TRUE(Upload(player, "4", "image", picture, "7"));
    }
    const std::string first = Browse("/gallery");
    EXPECT_EQ(Count(first, "<li class=\"zoo\">"), GALLERY_PAGE) << first;
    EXPECT_EQ(Count(first, "<img src=\"/gallery/thumb/"), GALLERY_PAGE);
    EXPECT_EQ(Count(first, ">keeper 9's zoo</span>"), 1);
    EXPECT_EQ(Count(first, "class=\"older\""), 1);
    EXPECT_EQ(Count(first, "class=\"newer\""), 0);
    const std::size_t older = first.find("<a class=\"older\" href=\"");
    ASSERT_NE(older, std::string::npos);
    const std::size_t link = older + std::string("<a class=\"older\" href=\"").size();
    const std::string second = Browse(first.substr(link, first.find('"', link) - link));
    EXPECT_EQ(Count(second, "<li class=\"zoo\">"), 2) << second;
    EXPECT_EQ(Count(second, ">keeper 0's zoo</span>"), 1);
    EXPECT_EQ(Count(second, "class=\"newer\""), 1);
    EXPECT_EQ(Count(second, "class=\"older\""), 0);
    const std::string zooPage = Browse("/gallery/zoo/" + std::to_string(List().back().id));
    EXPECT_EQ(Count(zooPage, "<span class=\"petname\">BUN AND CO</span>"), 1) << zooPage;
    EXPECT_EQ(Count(zooPage, "<img src=\"/gallery/thumb/"), 1);

    // The first zoo's picture is drawn where its card puts it: not the page's background.
    const std::string shot = files.File("gallery.png");
    Browse("/gallery", shot);
    const std::vector<int> background = PixelOf(shot, 5, 5);
    const std::vector<int> inPicture = PixelOf(shot, 140, 175);
    ASSERT_NE(background[0], -1);
    EXPECT_NE(inPicture, background);
    EXPECT_NE(inPicture, (std::vector<int>{255, 255, 255}));
}

TEST_P(OnlineServerTest, RefusesWhatTheGameWouldNotSendOrRead)
{
    const int player = NewPlayer("cy");
    ASSERT_GT(player, 0);
    const std::string zoo = ShippedZoo();
    const std::string cut = zoo.substr(0, zoo.size() / 2);
    const std::string picture = GamePicture(files);
    const std::string brokenPicture = picture.substr(0, picture.size() - 20);
    const std::string p = Proof(player);
    const std::vector<std::pair<std::string, int>> cases = {
        {"task=99", 400},
        {"task=2&playername=" + UrlEncodeValue(" ann"), 400},
        {"task=2&playername=" + UrlEncodeValue("<b>"), 400},
        {"task=2&playername=" + std::string(33, 'a'), 400},
        {"task=5&id=1", 404},
        {"task=5&id=-3", 404},
        // A change to a player's data never comes in an address.
        {"task=6&" + p, 405},
        {"task=10&" + p + "&stats=200:1", 405},
    };
    for (const auto& [query, status] : cases) {
        SCOPED_TRACE(query.substr(0, 60));
        const HttpResult result = Get(query);
        EXPECT_FALSE(result.GetSuccess());
        EXPECT_NE(result.GetErrorText().find(std::to_string(status)), std::string::npos) << result.GetErrorText();
    }
    const std::vector<std::pair<std::string, int>> uploads = {
        {"task=3&" + p + "&level=" + UrlEncodeValue(cut), 422},
        {"task=3&" + p + "&level=" + UrlEncodeValue(zoo + "\x01"), 422},
        {"task=3&" + p + "&level=", 422},
        {"task=4&" + p + "&image=" + UrlEncodeValue(brokenPicture), 422},
        {"task=4&" + p + "&image=" + UrlEncodeValue(zoo), 422},
        {"task=6&" + p, 404},
        {"task=7&" + p, 404},
        {"task=10&" + p + "&stats=" + UrlEncodeValue("1:2,3"), 422},
        {"task=10&" + p + "&stats=" + UrlEncodeValue("1:99999999999,200:1"), 422},
    };
    for (const auto& [form, status] : uploads) {
        SCOPED_TRACE(form.substr(0, 60));
        const HttpResult result = Post(form);
        EXPECT_FALSE(result.GetSuccess());
        EXPECT_NE(result.GetErrorText().find(std::to_string(status)), std::string::npos) << result.GetErrorText();
    }
    // Nothing refused was kept.
    EXPECT_TRUE(List().empty());
    EXPECT_FALSE(Post("task=6&" + p).GetSuccess());
    EXPECT_FALSE(HttpClient().Request(server->BaseUrl() + "/etc/passwd", HttpClient::Get).GetSuccess());
}

TEST_P(OnlineServerTest, ABodyTooLargeIsRefusedOnItsHeaders)
{
    RawClient client(server->GetPort());
    ASSERT_TRUE(client.Connected());
    client.Write("POST /cgi-bin/vnx-online.pl HTTP/1.1\r\nHost: x\r\nContent-Length: 104857600\r\n\r\ntask=3");
    EXPECT_EQ(client.Status(), 413);
    RawClient page(server->GetPort());
    page.Write("POST /gallery HTTP/1.1\r\nHost: x\r\nContent-Length: 104857600\r\n\r\n");
    EXPECT_EQ(page.Status(), 413);
    RawClient headers(server->GetPort());
    headers.Write("GET /cgi-bin/vnx-online.pl?task=1 HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'a') + "\r\n\r\n");
    EXPECT_EQ(headers.Status(), 431);
    // Each came with its request line: the access log says what was refused, as for any other
    // request, within a second.
    const char* const lines[] = {"POST task ? 413 ", "POST /gallery 413 ", "GET task 1 431 "};
    std::string log;
    EXPECT_TRUE(WaitUntil([&] {
        log = server->Log();
        return std::all_of(std::begin(lines), std::end(lines), [&](const char* line) { return Count(log, line) > 0; });
    }));
    for (const char* line : lines) {
        EXPECT_EQ(Count(log, line), 1) << line << "\n" << log;
    }
}

TEST_P(OnlineServerTest, SlowClientsDoNotHoldUpAnotherOne)
{
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 100; ++i) {
        slow.push_back(std::make_unique<RawClient>(server->GetPort()));
        slow.back()->Write("GET /cgi-bin/vnx-online.pl?task=1 HTTP/1.1\r\nHo");
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Get("task=1").GetSuccess());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// The list reply is kept from one request to the next: each change to the list, made through
// this server, through another server process on the same database or by the admin command,
// is in the next list either server sends.
TEST_P(OnlineServerTest, TheListFollowsEachChangeWhicheverProcessMakesIt)
{
    OnlineServerProcess other(data.Path().string(), databaseUrl);
    ASSERT_TRUE(other.Start());
    const std::string zoo = ShippedZoo();
    const int ann = NewPlayer("ann");
    const int bob = NewPlayer("bob");
    const int cy = NewPlayer("cy");
    ASSERT_TRUE(Upload(ann, "3", "level", zoo, "6"));
    const auto keepThrough = [&](const OnlineServerProcess& via, const int player) {
        const std::string script = via.BaseUrl() + "/cgi-bin/vnx-online.pl?";
        const std::string proof = Proof(player);
        return HttpClient().Request(script + "task=3&" + proof + "&level=" + UrlEncodeValue(zoo), HttpClient::Post).GetSuccess() &&
               HttpClient().Request(script + "task=6&" + proof, HttpClient::Post).GetSuccess();
    };
    const auto listedBy = [](const OnlineServerProcess& via) {
        std::vector<std::string> labels;
        const HttpResult result = HttpClient().Request(via.BaseUrl() + "/cgi-bin/vnx-online.pl?task=1", HttpClient::Get);
        for (const OnlineZoo& listed : ReadZooList(ParseXml(result.GetText()))) {
            labels.push_back(listed.label);
        }
        return labels;
    };
    const auto admin = [&](const std::string& command, const std::string& id) {
        return server->Admin({command, id}).find("Removed") != std::string::npos;
    };
    const auto zooIdOf = [&](const std::string& label) {
        for (const OnlineZoo& listed : List()) {
            if (listed.label == label) {
                return std::to_string(listed.id);
            }
        }
        return std::string("0");
    };
    struct Step
    {
        const char* change;
        std::function<bool()> make;
        std::vector<std::string> listed;
    };
    const Step steps[] = {
        {"none", [] { return true; }, {"ann's zoo"}},
        {"bob keeps a zoo through the other server", [&] { return keepThrough(other, bob); }, {"bob's zoo", "ann's zoo"}},
        {"ann keeps hers again through this one", [&] { return keepThrough(*server, ann); }, {"ann's zoo", "bob's zoo"}},
        {"cy keeps one through the other server", [&] { return keepThrough(other, cy); },
         {"cy's zoo", "ann's zoo", "bob's zoo"}},
        {"admin removes bob's zoo", [&] { return admin("remove-zoo", zooIdOf("bob's zoo")); }, {"cy's zoo", "ann's zoo"}},
        {"admin removes cy", [&] { return admin("remove-player", std::to_string(cy)); }, {"ann's zoo"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        ASSERT_TRUE(step.make());
        EXPECT_EQ(listedBy(*server), step.listed);
        EXPECT_EQ(listedBy(other), step.listed);
    }
}

// A zoo that holds the game's reader up (here: every checker stopped) is refused once the
// request's time is up, and the server goes on answering.
TEST_P(OnlineServerTest, AnUploadWhoseCheckHangsIsRefusedInTime)
{
    std::vector<pid_t> stopped;
    for (const pid_t checker : Checkers(server->GetPid())) {
        ASSERT_EQ(kill(checker, SIGSTOP), 0);
        stopped.push_back(checker);
    }
    ASSERT_FALSE(stopped.empty());
    const int ann = NewPlayer("ann");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Upload(ann, "3", "level", ShippedZoo(), "6"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(Get("task=1").GetSuccess());
    EXPECT_TRUE(List().empty());
    // Those the server did not end are the test's to end: stopped, they could outlive it.
    for (const pid_t checker : stopped) {
        kill(checker, SIGKILL);
    }
}

// Only the key handed out with an id proves its player: every change without it gets the one
// answer, byte for byte, whatever was wrong, and nothing changes. (Each try comes from an
// address of its own behind a trusted front, as the failures of one address are slowed.)
TEST_P(OnlineServerTest, OnlyThePlayersKeyProvesItAndEveryFailureGetsOneAnswer)
{
    server->Stop();
    server = std::make_unique<OnlineServerProcess>(data.Path().string(), databaseUrl, TOVU_BUILD_DATA_DIR,
                                                   std::vector<std::string>{"--trusted-proxy", "127.0.0.1"});
    ASSERT_TRUE(server->Start());
    const int ann = NewPlayer("ann");
    const int bob = NewPlayer("bob");
    ASSERT_GT(ann, 0);
    ASSERT_EQ(keys[ann].size(), 32u);
    const std::string zoo = "&level=" + UrlEncodeValue(ShippedZoo());
    const std::string a = std::to_string(ann);
    const std::string proofs[] = {
        "playerid=" + a,
        "playerid=" + a + "&key=",
        "playerid=" + a + "&key=" + std::string(32, '0'),
        "playerid=" + a + "&key=" + keys[bob],
        "playerid=" + a + "&key=" + keys[ann].substr(0, 31),
        "playerid=" + a + "&key=" + keys[ann] + "0",
        "playerid=" + std::to_string(ann ^ 1) + "&key=" + keys[ann],
        "playerid=x&key=" + keys[ann],
    };
    std::string answer;
    int from = 0;
    for (const std::string& proof : proofs) {
        for (const std::string& task : {"3" + zoo, std::string("4&image=x"), std::string("6"), std::string("7"),
                                        std::string("10&stats=200:1")}) {
            SCOPED_TRACE(proof + " task " + task.substr(0, 2));
            const std::string form = "task=" + task + "&" + proof;
            RawClient client(server->GetPort());
            client.Write("POST /cgi-bin/vnx-online.pl HTTP/1.1\r\nHost: x\r\nConnection: close\r\nX-Real-IP: 10.9.0." +
                         std::to_string(++from) + "\r\nContent-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form);
            const std::string reply = client.Read();
            if (answer.empty()) {
                answer = reply;
            }
            EXPECT_EQ(reply, answer);
        }
    }
    EXPECT_EQ(answer.rfind("HTTP/1.1 403", 0), 0u) << answer;
    EXPECT_TRUE(List().empty());
    // The right key, now: the zoo is kept.
    ASSERT_TRUE(Upload(ann, "3", "level", ShippedZoo(), "6"));
    EXPECT_EQ(List().size(), 1u);
    // The key is handed out once and logged nowhere, nor the id.
    EXPECT_EQ(server->Log().find(keys[ann]), std::string::npos);
    EXPECT_EQ(server->Log().find(a), std::string::npos);
}

// An address that keeps failing is slowed, then refused for a while, its right key included,
// and the server says so once.
TEST_P(OnlineServerTest, FailedProofsFromOneAddressAreSlowedThenRefused)
{
    const int ann = NewPlayer("ann");
    const std::string guess = "task=10&stats=200:1&playerid=" + std::to_string(ann) + "&key=" + std::string(32, 'a');
    std::vector<int> statuses;
    for (int i = 0; i < 8; ++i) {
        statuses.push_back(StatusOf(Post(guess)));
    }
    EXPECT_EQ(statuses, (std::vector<int>{403, 403, 403, 403, 403, 429, 429, 429}));
    const std::string error = Post("task=10&stats=200:1&" + Proof(ann)).GetErrorText();
    EXPECT_NE(error.find("429"), std::string::npos) << error;
    EXPECT_NE(server->Log().find("5 failed player proofs from 127.0.0.1"), std::string::npos) << server->Log();
}

// Each limit as its setting gives it, with its refusal and its log line; a front's X-Real-IP
// counts only from an address given with --trusted-proxy.
TEST_P(OnlineServerTest, EachLimitRefusesPastItsSetting)
{
    server->Stop();
    const std::string picture = GamePicture(files);
    const std::string another = GamePicture(files, 11);
    const std::string third = GamePicture(files, 13);
    struct Case
    {
        const char* what;
        std::vector<std::string> args;
        std::function<int()> run;  // the last status
        int status;
        const char* logged;
    };
    const auto status = StatusOf;
    const auto newPlayers = [&](const std::vector<std::string>& realIps) {
        int last = 0;
        for (const std::string& ip : realIps) {
            RawClient client(server->GetPort());
            client.Write("GET /cgi-bin/vnx-online.pl?task=2&playername=ann HTTP/1.1\r\nHost: x\r\nX-Real-IP: " + ip +
                         "\r\nConnection: close\r\n\r\n");
            last = client.Status();
        }
        return last;
    };
    const Case cases[] = {
        {"new players from one address", {"--new-players-per-hour", "3"},
         [&] { return newPlayers({"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}); }, 429,
         "New players from 127.0.0.1 refused"},
        {"a front's address believed from a trusted proxy",
         {"--new-players-per-hour", "3", "--trusted-proxy", "127.0.0.1"},
         [&] { return newPlayers({"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}); }, 200, ""},
        {"what is no address, behind a trusted proxy", {"--new-players-per-hour", "3", "--trusted-proxy", "127.0.0.1"},
         [&] { return newPlayers({"me", "me too", "<b>x</b>", "10.0.0.300"}); }, 429, "New players from 127.0.0.1 refused"},
        {"one client behind a trusted proxy", {"--new-players-per-hour", "3", "--trusted-proxy", "127.0.0.1"},
         [&] { return newPlayers({"10.0.0.9", "10.0.0.9", "10.0.0.9", "10.0.0.9"}); }, 429,
         "New players from 10.0.0.9 refused"},
        {"what a player may keep", {"--player-storage", std::to_string(picture.size() * 3 / 2)},
         [&] {
             const int p = NewPlayer("cy");
             EXPECT_TRUE(Upload(p, "4", "image", picture, "7"));
             return status(Post("task=4&" + Proof(p) + "&image=" + UrlEncodeValue(another)));
         },
         413, "Refused an upload: the player would keep more"},
        {"a picture the player keeps already, near what a player may keep",
         {"--player-storage", std::to_string(picture.size() * 3 / 2)},
         [&] {
             const int p = NewPlayer("cyd");
             EXPECT_TRUE(Upload(p, "4", "image", picture, "7"));
             EXPECT_TRUE(Upload(p, "4", "image", picture, "7"));
             return status(Post("task=4&" + Proof(p) + "&image=" + UrlEncodeValue(picture)));
         },
         200, ""},
        {"pictures of one player in an hour", {"--pictures-per-hour", "2"},
         [&] {
             const int p = NewPlayer("eve");
             EXPECT_TRUE(Upload(p, "4", "image", picture, "7"));
             EXPECT_TRUE(Upload(p, "4", "image", another, "7"));
             return status(Post("task=4&" + Proof(p) + "&image=" + UrlEncodeValue(third)));
         },
         429, "Pictures of one player from 127.0.0.1 refused"},
        {"a picture the player keeps already, sent again in the hour", {"--pictures-per-hour", "2"},
         [&] {
             const int p = NewPlayer("eva");
             EXPECT_TRUE(Upload(p, "4", "image", picture, "7"));
             EXPECT_TRUE(Upload(p, "4", "image", picture, "7"));
             EXPECT_TRUE(Upload(p, "4", "image", picture, "7"));
             EXPECT_TRUE(Upload(p, "4", "image", another, "7"));
             return status(Post("task=4&" + Proof(p) + "&image=" + UrlEncodeValue(third)));
         },
         429, "Pictures of one player from 127.0.0.1 refused"},
        {"another player's pictures from the same address", {"--pictures-per-hour", "1"},
         [&] {
             const int p = NewPlayer("fay");
             const int q = NewPlayer("gus");
             EXPECT_TRUE(Upload(p, "4", "image", picture, "7"));
             EXPECT_EQ(status(Post("task=4&" + Proof(p) + "&image=" + UrlEncodeValue(another))), 429);
             return status(Post("task=4&" + Proof(q) + "&image=" + UrlEncodeValue(picture)));
         },
         200, "Pictures of one player from 127.0.0.1 refused"},
        {"the service's budget", {"--max-storage", "1"},
         [&] { return status(Get("task=2&playername=dee")); }, 507, "--max-storage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server = std::make_unique<OnlineServerProcess>(data.Path().string(), databaseUrl, TOVU_BUILD_DATA_DIR, c.args);
        ASSERT_TRUE(server->Start());
        EXPECT_EQ(c.run(), c.status);
        EXPECT_NE(server->Log().find(c.logged), std::string::npos) << server->Log();
        server->Stop();
    }
}

// A thousand idle connections from one address take no more than its share (64 by default)
// of the server's 1,024: another address is served.
TEST_P(OnlineServerTest, OneAddressCannotTakeEveryConnection)
{
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_max < 2200) {
        GTEST_SKIP() << "this process may not open enough sockets";
    }
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, 2200);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
    server->Stop();
    server = std::make_unique<OnlineServerProcess>(data.Path().string(), databaseUrl, TOVU_BUILD_DATA_DIR,
                                                   std::vector<std::string>{"--connections-per-address", "64"});
    ASSERT_TRUE(server->Start());
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 1030; ++i) {
        idle.push_back(std::make_unique<RawClient>(server->GetPort()));
    }
    // The ones past the share are closed at once.
    EXPECT_TRUE(idle.back()->Closed());
    EXPECT_FALSE(idle.front()->Closed());
    RawClient other(server->GetPort(), "127.0.0.2");
    other.Write("GET /cgi-bin/vnx-online.pl?task=1 HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(other.Status(), 200);
}

// What HTTP clients and fronts rely on beyond the game's own requests.
TEST_P(OnlineServerTest, AnswersAsHttpClientsExpect)
{
    const int ann = NewPlayer("ann");
    ASSERT_TRUE(Upload(ann, "4", "image", GamePicture(files), "7"));
    const std::string pictures = server->Admin({"list-pictures"});
    const std::string picture = "/gallery/picture/" + pictures.substr(0, pictures.find(' ')) + ".png";
    const std::string stats = "task=10&" + Proof(ann) + "&stats=200:1";
    struct Case
    {
        const char* what;
        std::vector<std::string> writes;  // one after another, each after the reply to the one before
        std::vector<const char*> replies;  // what each reply holds
    };
    const Case cases[] = {
        {"a body sent after 100 Continue",
         {"POST /cgi-bin/vnx-online.pl HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: " +
              std::to_string(stats.size()) + "\r\n\r\n",
          stats},
         {"HTTP/1.1 100 Continue", "HTTP/1.1 200"}},
        {"an HTTP/1.0 connection kept when asked",
         {"GET /cgi-bin/vnx-online.pl?task=1 HTTP/1.0\r\nConnection: keep-alive\r\n\r\n",
          "GET /cgi-bin/vnx-online.pl?task=1 HTTP/1.0\r\n\r\n"},
         {"Connection: keep-alive", "HTTP/1.0 200"}},
        {"a picture kept for good, and not sent again", {"GET " + picture + " HTTP/1.1\r\nHost: x\r\n\r\n"},
         {"Cache-Control: public, max-age=31536000, immutable"}},
        {"a page not to be framed", {"GET /gallery HTTP/1.1\r\nHost: x\r\n\r\n"}, {"frame-ancestors 'none'"}},
        {"a page's referrer kept to the site", {"GET /gallery HTTP/1.1\r\nHost: x\r\n\r\n"}, {"Referrer-Policy: same-origin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawClient client(server->GetPort());
        for (std::size_t i = 0; i < c.writes.size(); ++i) {
            client.Write(c.writes[i]);
            const std::string reply = client.Read();
            EXPECT_NE(reply.find(c.replies[i]), std::string::npos) << reply;
        }
    }
    RawClient first(server->GetPort());
    first.Write("GET " + picture + " HTTP/1.1\r\nHost: x\r\n\r\n");
    const std::string reply = first.Read();
    const std::size_t tag = reply.find("ETag: ");
    ASSERT_NE(tag, std::string::npos) << reply;
    const std::string etag = reply.substr(tag + 6, reply.find("\r\n", tag) - tag - 6);
    first.Write("GET " + picture + " HTTP/1.1\r\nHost: x\r\nIf-None-Match: " + etag + "\r\n\r\n");
    EXPECT_EQ(first.Read().rfind("HTTP/1.1 304", 0), 0u);
}

// One line a request, naming the task or the page, never an id, a key or what was sent; the
// game readers' own start-up lines stay off; each refused zoo is one line.
TEST_P(OnlineServerTest, TheLogHasALineARequestAndNothingThePlayerSent)
{
    const int ann = NewPlayer("ann");
    ASSERT_TRUE(Upload(ann, "3", "level", ShippedZoo(), "6"));
    std::string cut = ShippedZoo();
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(Post("task=3&" + Proof(ann) + "&level=" + UrlEncodeValue(cut)).GetSuccess());
    HttpClient().Request(server->BaseUrl() + "/gallery?page=2", HttpClient::Get);
    const char* const lines[] = {"GET task 2 200 ", "POST task 3 200 ", "POST task 6 200 ", "POST task 3 422 ", "GET /gallery "};
    // The lines are written within a second.
    std::string log;
    EXPECT_TRUE(WaitUntil([&] {
        log = server->Log();
        return std::all_of(std::begin(lines), std::end(lines), [&](const char* line) { return Count(log, line) > 0; });
    }));
    for (const char* line : lines) {
        EXPECT_EQ(Count(log, line), 1) << line << "\n" << log;
    }
    EXPECT_EQ(Count(log, "Refused an uploaded zoo"), 1) << log;
    for (const std::string& secret : {std::to_string(ann), keys[ann], std::string("page=2"), std::string("ann")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
    }
    EXPECT_EQ(log.find("Glue file"), std::string::npos) << log;
}

// A checker that dies on an upload is the server's fault: a 503, a new checker in its place,
// and the next upload is read by a checker, never by the server itself.
TEST_P(OnlineServerTest, ADyingZooCheckerIsReplacedAndItsUploadAnswered503)
{
    const std::vector<pid_t> checkers = Checkers(server->GetPid());
    ASSERT_EQ(checkers.size(), 4u);
    for (const pid_t checker : checkers) {
        ASSERT_EQ(kill(checker, SIGKILL), 0);
    }
    const int ann = NewPlayer("ann");
    for (std::size_t i = 0; i < checkers.size(); ++i) {
        const HttpResult lost = Post("task=3&" + Proof(ann) + "&level=" + UrlEncodeValue(ShippedZoo()));
        EXPECT_NE(lost.GetErrorText().find("503"), std::string::npos) << lost.GetErrorText();
    }
    EXPECT_TRUE(Upload(ann, "3", "level", ShippedZoo(), "6"));
    EXPECT_EQ(Checkers(server->GetPid()).size(), 4u);
    EXPECT_NE(server->Log().find("another took its place"), std::string::npos) << server->Log();
}

// Servers started side by side on a new database all come up: each serves until it is stopped
// (timeout's status 124), none ends at its start.
TEST_P(OnlineServerTest, ServersStartingTogetherOnANewDatabaseAllComeUp)
{
    if (databaseUrl == "sqlite:") {
        GTEST_SKIP() << "one file, one server";
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string fresh = FreshPostgresUrl();
        std::vector<int> statuses(3, 0);
        std::vector<std::string> said(3);
        std::vector<std::thread> starting;
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            starting.emplace_back([&, i] {
                statuses[i] = RunForStatus({"/usr/bin/timeout", "2", OnlineServerProgram(), "--data", data.Path().string(),
                                            "--database", fresh, "--listen", "127.0.0.1:0", "--game-data", TOVU_BUILD_DATA_DIR,
                                            "--threads", "2"},
                                           &said[i]);
            });
        }
        for (std::thread& thread : starting) {
            thread.join();
        }
        EXPECT_EQ(statuses, (std::vector<int>{124, 124, 124})) << said[0] << said[1] << said[2];
    }
}

// The start refuses what would lose data or hide a fault, with the path and what to do, and
// makes nothing but a missing leaf folder.
TEST(OnlineServerStart, RefusesADatabaseOrFolderItCannotServeFrom)
{
    const TempDir top;
    const std::string data = top.File("data");
    struct Case
    {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> args;
        int status;
        const char* said;
    };
    const auto file = [&](const std::string& bytes) {
        std::filesystem::create_directory(data);
        std::ofstream(data + "/online.sqlite", std::ios::binary) << bytes;
    };
    const Case cases[] = {
        {"an empty database", [&] { file(""); }, {}, 1, "is empty"},
        {"a file that is no database", [&] { file(std::string(8192, 'x')); }, {}, 1, "not one the server can use"},
        {"a missing folder's missing parent", [] {}, {"--data", top.File("no/such")}, 1, "cannot be made"},
        {"admin over a folder that is not there", [] {}, {"admin", "--data", top.File("typo"), "list-zoos"}, 1,
         "No data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data);
        c.make();
        // A server that started after all would serve for good.
        std::vector<std::string> args = {"/usr/bin/timeout", "20", OnlineServerProgram()};
        if (c.args.empty() || c.args[0] != "admin") {
            args.insert(args.end(), {"--listen", "127.0.0.1:0", "--game-data", TOVU_BUILD_DATA_DIR});
        }
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (c.args.empty()) {
            args.insert(args.end(), {"--data", data});
        }
        std::string errors;
        EXPECT_EQ(RunForStatus(args, &errors), c.status);
        EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.args.empty() ? data : c.args[c.args[0] == "admin" ? 2 : 1]), std::string::npos) << errors;
    }
    EXPECT_FALSE(std::filesystem::exists(top.File("no")));
    EXPECT_FALSE(std::filesystem::exists(top.File("typo")));

    // A damaged page of a real database.
    std::filesystem::remove_all(data);
    {
        OnlineServerProcess made(data, "sqlite:");
        ASSERT_TRUE(made.Start());
        HttpClient().Request(made.BaseUrl() + "/cgi-bin/vnx-online.pl?task=2&playername=ann", HttpClient::Get);
        made.Stop();
    }
    {
        std::fstream db(data + "/online.sqlite", std::ios::binary | std::ios::in | std::ios::out);
        // The first page's tree header: its type byte and what follows it.
        db.seekp(100);
        db << std::string(8, '\xff');
    }
    std::string errors;
    EXPECT_EQ(RunForStatus({"/usr/bin/timeout", "20", OnlineServerProgram(), "--data", data, "--listen", "127.0.0.1:0", "--game-data", TOVU_BUILD_DATA_DIR},
                           &errors),
              1);
    EXPECT_NE(errors.find("not one the server can use"), std::string::npos) << errors;

    // A folder of its own keeps its mode.
    const std::string own = top.File("own");
    std::filesystem::create_directory(own);
    std::filesystem::permissions(own, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                          std::filesystem::perms::group_exec);
    const std::filesystem::perms before = std::filesystem::status(own).permissions();
    OnlineServerProcess served(own, "sqlite:");
    ASSERT_TRUE(served.Start());
    EXPECT_EQ(std::filesystem::status(own).permissions(), before);
}

// A folder the server's user may not write in is named as such, not left to a database error.
// (Root writes anywhere: as root the server runs as the cluster's user for this.)
TEST(OnlineServerStart, SaysSoOfAReadOnlyDataFolder)
{
    std::vector<std::string> as;
    if (geteuid() == 0) {
        if (!getpwnam("postgres") || !std::filesystem::exists("/usr/sbin/runuser")) {
            GTEST_SKIP() << "root, and no other user to run the server as";
        }
        as = {"/usr/sbin/runuser", "-u", "postgres", "--"};
    }
    const TempDir top;
    std::filesystem::permissions(top.Path(), std::filesystem::perms::all);
    const std::string folder = top.File("readonly");
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                             std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                             std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    std::vector<std::string> args = as;
    args.insert(args.end(), {"/usr/bin/timeout", "20", OnlineServerProgram(), "--data", folder, "--listen", "127.0.0.1:0",
                             "--game-data", TOVU_BUILD_DATA_DIR});
    std::string errors;
    EXPECT_EQ(RunForStatus(args, &errors), 1);
    EXPECT_NE(errors.find("The data folder " + folder + " is read-only to this user"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Databases, OnlineServerTest, DATABASES, DatabaseName);

} // namespace

// A connection has 10 seconds for each request, from its first byte to its last, and for each
// reply: one that trickles its request or sits idle is cut off then, one in use is never.
TEST(OnlineServerConnections, EachIsCutOffWhenItsRequestTimeRunsOut)
{
    const TempDir data;
    OnlineServerProcess server(data.Path().string(), "sqlite:", TOVU_BUILD_DATA_DIR, {});
    ASSERT_TRUE(server.Start());
    const std::string ask = "GET /cgi-bin/vnx-online.pl?task=1 HTTP/1.1\r\nHost: x\r\n\r\n";
    struct Case
    {
        const char* what;
        const char* first;  // sent at once
        const char* each;   // sent each second after, "" for nothing
        bool cut;
    };
    const Case cases[] = {
        {"headers a byte a second", "GET /cgi-bin/vnx-online.pl?task=1 HTTP/1.1\r\nX-Slow: ", "a", true},
        {"a body a byte a second", "POST /cgi-bin/vnx-online.pl HTTP/1.1\r\nHost: x\r\nContent-Length: 900\r\n\r\ntask=1", "a",
         true},
        {"a kept connection left idle", ask.c_str(), "", true},
        {"a kept connection asked each second", ask.c_str(), ask.c_str(), false},
    };
    std::vector<std::unique_ptr<RawClient>> clients;
    for (const Case& c : cases) {
        clients.push_back(std::make_unique<RawClient>(server.GetPort()));
        clients.back()->Write(c.first);
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<double> cutAt(std::size(cases), 0.0);
    std::vector<int> replies(std::size(cases), 0);
    for (int second = 1; second <= 14; ++second) {
        std::this_thread::sleep_until(start + std::chrono::seconds(second));
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            if (cutAt[i] > 0.0) {
                continue;
            }
            // What came since: replies, or the end of the connection.
            char block[4096];
            ssize_t got = 0;
            bool ended = false;
            while ((got = recv(clients[i]->Fd(), block, sizeof(block), MSG_DONTWAIT)) != 0) {
                if (got < 0) {
                    ended = errno != EAGAIN && errno != EWOULDBLOCK;
                    break;
                }
                replies[i] += std::string(block, static_cast<std::size_t>(got)).find("HTTP/1.1 200") != std::string::npos;
            }
            if (got == 0 || ended) {
                cutAt[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                continue;
            }
            clients[i]->Write(cases[i].each);
        }
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        if (cases[i].cut) {
            EXPECT_GE(cutAt[i], 9.0);
            EXPECT_LE(cutAt[i], 13.0);
        } else {
            EXPECT_EQ(cutAt[i], 0.0);
            EXPECT_GE(replies[i], 13);
        }
    }
}

// The replies kept for every request (the list, the gallery's first page) are sent from the
// kernel's copy of them, in as many goes as the client's socket takes: a client that reads
// slowly through a small buffer gets each of its pipelined replies whole and in order.
TEST(OnlineServerConnections, KeptRepliesArriveWholeThroughASlowReader)
{
    const TempDir data;
    OnlineServerProcess server(data.Path().string(), "sqlite:", TOVU_BUILD_DATA_DIR, {});
    ASSERT_TRUE(server.Start());
    const char* const asks[] = {
        "GET /cgi-bin/vnx-online.pl?task=1 HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /gallery HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /gallery HTTP/1.0\r\nConnection: keep-alive\r\n\r\n",
    };
    constexpr int kAsked = 4000;
    for (const std::string ask : asks) {
        SCOPED_TRACE(ask);
        RawClient alone(server.GetPort());
        alone.Write(ask);
        const std::string reply = alone.Read();
        ASSERT_NE(reply.find("200 OK"), std::string::npos);

        RawClient slow(server.GetPort(), "127.0.0.1", 4096);
        std::string pipelined;
        for (int i = 0; i < kAsked; ++i) {
            pipelined += ask;
        }
        // Written beside the reading: the server reads no more requests while it waits to send.
        std::thread asking([&] { slow.Write(pipelined); });
        // Long enough for the server to fill the socket and wait for room.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::string got;
        char block[512];
        pollfd waiting{slow.Fd(), POLLIN, 0};
        while (got.size() < reply.size() * kAsked && poll(&waiting, 1, 5000) > 0) {
            const ssize_t n = recv(slow.Fd(), block, sizeof(block), 0);
            if (n <= 0) {
                break;
            }
            got.append(block, static_cast<std::size_t>(n));
        }
        asking.join();
        ASSERT_EQ(got.size(), reply.size() * kAsked);
        for (int i = 0; i < kAsked; ++i) {
            ASSERT_EQ(got.compare(reply.size() * static_cast<std::size_t>(i), reply.size(), reply), 0) << "reply " << i;
        }
    }
}

// A stop while connections are open, in each state a connection can be in, ends the server
// with its exit status 0 and nothing said of memory or undefined behaviour (as the sanitized
// build tells it).
TEST(OnlineServerConnections, AStopWithConnectionsOpenEndsCleanly)
{
    const TempDir data;
    OnlineServerProcess server(data.Path().string(), "sqlite:", TOVU_BUILD_DATA_DIR, {});
    ASSERT_TRUE(server.Start());
    const char* const openings[] = {
        "",
        "GET /cgi-bin/vnx-online.pl?task=1 HTTP/1.1\r\nHo",
        "POST /cgi-bin/vnx-online.pl HTTP/1.1\r\nHost: x\r\nContent-Length: 900\r\n\r\ntask=1",
        "GET /cgi-bin/vnx-online.pl?task=1 HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /gallery HTTP/1.1\r\nHost: x\r\n\r\n",
    };
    // From many addresses, as the public comes, each counted apart.
    std::vector<std::unique_ptr<RawClient>> clients;
    for (const char* opening : openings) {
        for (int i = 1; i <= 30; ++i) {
            const std::string from = "127.0.0." + std::to_string(i);
            clients.push_back(std::make_unique<RawClient>(server.GetPort(), from.c_str()));
            ASSERT_TRUE(clients.back()->Connected());
            clients.back()->Write(opening);
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(server.Stop(), 0);
    const std::string log = server.Log();
    EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
    EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
}

// Each request's line tells when it was answered, to the second, whichever serving thread
// answered it and however many lines that thread wrote before; the bytes sent and the time
// taken stand whole, the latter in tenths of a millisecond.
TEST(OnlineServerConnections, TheAccessLogTellsEachRequestsTimeBytesAndLength)
{
    const TempDir data;
    OnlineServerProcess server(data.Path().string(), "sqlite:", TOVU_BUILD_DATA_DIR, {});
    ASSERT_TRUE(server.Start());
    const std::regex shape(R"((\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ) GET task 1 200 (\d+) \d+\.\dms)");
    constexpr int kConnections = 8;
    // Apart by more than a second, from enough connections that the threads of the first ask
    // answer the second too.
    for (int asked = 1; asked <= 3; ++asked) {
        SCOPED_TRACE(asked);
        const std::time_t before = std::time(nullptr);
        std::vector<std::size_t> sent(kConnections);
        std::vector<std::thread> askers;
        for (int connection = 0; connection < kConnections; ++connection) {
            askers.emplace_back([&, connection] {
                RawClient client(server.GetPort());
                client.Write("GET /cgi-bin/vnx-online.pl?task=1 HTTP/1.1\r\nHost: x\r\n\r\n");
                sent[connection] = client.Read().size();
            });
        }
        for (std::thread& asker : askers) {
            asker.join();
        }
        const std::time_t after = std::time(nullptr);
        std::vector<std::string> lines;
        ASSERT_TRUE(WaitUntil([&] {
            std::istringstream log(server.Log());
            lines.clear();
            for (std::string line; std::getline(log, line);) {
                if (line.find(" GET task 1 ") != std::string::npos) {
                    lines.push_back(line);
                }
            }
            return static_cast<int>(lines.size()) == asked * kConnections;
        }));
        for (std::size_t line = lines.size() - kConnections; line < lines.size(); ++line) {
            std::smatch parts;
            ASSERT_TRUE(std::regex_match(lines[line], parts, shape)) << lines[line];
            EXPECT_EQ(parts[2].str(), std::to_string(sent.front())) << lines[line];
            std::tm utc{};
            std::istringstream(parts[1].str()) >> std::get_time(&utc, "%Y-%m-%dT%H:%M:%SZ");
            const std::time_t logged = timegm(&utc);
            EXPECT_GE(logged, before) << lines[line];
            EXPECT_LE(logged, after) << lines[line];
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }
}

// The access log has a line for each request whether it is read while the server serves or
// after a stop that came right after the last reply.
TEST(OnlineServerConnections, TheAccessLogKeepsEveryRequestsLine)
{
    struct Case
    {
        const char* when;
        bool stop;
    };
    const Case cases[] = {{"while serving", false}, {"after a stop at once", true}};
    constexpr int kAsked = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const TempDir data;
        OnlineServerProcess server(data.Path().string(), "sqlite:", TOVU_BUILD_DATA_DIR, {});
        ASSERT_TRUE(server.Start());
        // From several connections, which several serving threads answer.
        std::vector<std::thread> askers;
        for (int connection = 0; connection < 3; ++connection) {
            askers.emplace_back([&] {
                RawClient client(server.GetPort());
                std::string asks;
                for (int i = 0; i < kAsked / 3; ++i) {
                    asks += "GET /cgi-bin/vnx-online.pl?task=1 HTTP/1.1\r\nHost: x\r\n\r\n";
                }
                client.Write(asks);
                std::string got;
                char block[65536];
                pollfd waiting{client.Fd(), POLLIN, 0};
                while (Count(got, "HTTP/1.1 200") < kAsked / 3 && poll(&waiting, 1, 5000) > 0) {
                    const ssize_t n = recv(client.Fd(), block, sizeof(block), 0);
                    if (n <= 0) {
                        break;
                    }
                    got.append(block, static_cast<std::size_t>(n));
                }
            });
        }
        for (std::thread& asker : askers) {
            asker.join();
        }
        if (c.stop) {
            EXPECT_EQ(server.Stop(), 0);
            EXPECT_EQ(Count(server.Log(), "GET task 1 200 "), kAsked);
        } else {
            EXPECT_TRUE(WaitUntil([&] { return Count(server.Log(), "GET task 1 200 ") == kAsked; }))
                << Count(server.Log(), "GET task 1 200 ");
        }
    }
}
