// The online manager against a loopback server: what each task sends, how many may wait, and
// what each kind of reply does.
#include "support/EngineTesting.h"
#include "support/OnlineTesting.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/state/GameState.h"
#include "game/online/EsPetListOnlineZoos.h"
#include "game/online/OnlineManager.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "world/levels/LevelWorkerAddRoom.h"
#include "zoo/pets/PetCensus.h"
#include "zoo/record/PetPlayerInfo.h"

#include <gmock/gmock.h>

#include <deque>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

using Request = LoopbackHttpServer::Request;
using Behaviour = LoopbackHttpServer::Behaviour;

// Sets how a loopback server will answer, has the online manager send a request, pumps until no
// request of that name waits, and then reads what the server recorded or what the reply changed.
// The id and key are kept twice, in the player's record and in the manager, and many checks
// compare the two after a reply, a refusal or a change of player. Requests are looked up by task
// number but waited for by name, and one name can cover two tasks. The pet census is replaced by a
// list shared between the tests and a plain function, emptied before each test.
std::vector<CensusPet>& Pets()
{
    static std::vector<CensusPet> pets;
    return pets;
}

// Installed with SetPetLister in place of the real census. It overwrites the caller's list with a
// copy, so a test changes the counted animals just by adding to Pets().
void ListPets(std::vector<CensusPet>* out) { *out = Pets(); }

// Builds the raw bytes of a reply. No Content-Length is given, so by the HTTP/1.0 rules the body
// runs until the connection closes. XmlReply("no", "403 Forbidden") begins with "HTTP/1.0 403
// Forbidden" and has "no" as its body.
std::string XmlReply(const std::string& body, const std::string& status = "200 OK")
{
    return "HTTP/1.0 " + status + "\r\nContent-Type: text/xml\r\n\r\n" + body;
}

class OnlineManagerTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SetPetLister(&ListPets);
        // The list is a static and would otherwise carry one test's animals into the next.
        Pets().clear();
        records()->ClearPlayerInfos();
        player = Record("ann");
    }
    void TearDown() override
    {
        // An entry may be a file, an empty folder or a name listed twice: remove takes the first
        // two and merely returns false for a path that is already gone.
        for (const std::string& file : created) {
            std::filesystem::remove(file);
        }
        // Takes back the test's lister, which would otherwise go on answering from Pets() in later
        // tests.
        SetPetLister(nullptr);
        records()->ClearPlayerInfos();
        Engine::Instance()->AddState("pet-list-zoos", nullptr);
        EngineTest::TearDown();
    }
    static GameState* records() { return Engine::Instance()->GetGameState(); }
    static OnlineManager* manager() { return OnlineManager::Instance(); }
    LoopbackHttpServer& server() { return online.Server(); }

    // A new record as player n (0 replaces the list).
    static RCPtr<PetPlayerInfo> Record(const std::string& name)
    {
        const RCPtr<PetPlayerInfo> record = new PetPlayerInfo(0, name, false, false);
        records()->AddPlayerInfo(record.GetPtr());
        // The counted pointer keeps the record usable after ClearPlayerInfos; the test of a late
        // id reads ann's record when bob has already taken her place in the list.
        return record;
    }
    // The player has an id and its key and is the one playing.
    void Online(int id)
    {
        player->SetOnlineId(id);
        player->SetOnlineKey(kKey);
        // The manager keeps a pair of its own, and a copy request is sent under that one, so
        // setting the record alone would not be enough.
        manager()->SetOnlineId(id);
        manager()->SetOnlineKey(kKey);
    }
    // Made of hex digits only, which encoding leaves as they are, so whole request bodies can be
    // compared with it directly.
    static constexpr const char* kKey = "00112233445566778899aabbccddeeff";
    // The one request of the task, after the manager has handled every reply.
    Request Only(const std::string& task, const std::string& name)
    {
        EXPECT_TRUE(OnlineServerScope::PumpUntilNoneWaits(name));
        const std::vector<Request> found = online.OfTask(task);
        // Counts every request of this task since the test began, so it suits only the first one;
        // a test that sends the same task twice looks at OfTask itself.
        EXPECT_EQ(found.size(), 1u) << "task " << task;
        // After a failed count an empty request is returned, so the caller's checks fail instead
        // of reading past the end of an empty vector.
        return found.empty() ? Request() : found[0];
    }
    static std::string Param(const Request& request, const std::string& name)
    {
        return LoopbackHttpServer::Parameter(request, name);
    }
    // Writes the bytes as the player's picture 0 and notes the file for TearDown. The stream is a
    // temporary, closed at the end of its statement, so an upload that follows finds the whole
    // file.
    std::string WritePicture(const std::string& bytes)
    {
        const std::string name = player->GetPictureFileName(0);
        std::ofstream(name, std::ios::binary) << bytes;
        created.push_back(name);
        return name;
    }
    // A task-2 request answered with the reply; the manager's id afterwards.
    int IdAfterReply(const std::string& reply)
    {
        server().SetBehaviour(Behaviour::Fixed);
        server().SetFixedReply(reply);
        // Asking drops the manager's old id at once, so a -1 returned below means that the reply
        // was not accepted. The record must be without an id beforehand, since one that has an id
        // keeps it.
        manager()->RequestPlayerId(player.GetPtr());
        EXPECT_TRUE(OnlineServerScope::PumpUntilNoneWaits(OnlineManager::REQUEST_ID));
        return manager()->GetOnlineId();
    }

    OnlineServerScope online;
    RCPtr<PetPlayerInfo> player;
    // Paths that TearDown removes, whether or not the test passed.
    std::vector<std::string> created;
};

// Goes through the id, zoo and picture tasks and compares both the raw bytes sent and the values
// the server decodes from them. The raw form shows that the encoding was done, the decoded form
// that nothing was lost on the way.
TEST_F(OnlineManagerTest, EachTaskGoesToTheScriptWithItsMethodAndEncodedValues)
{
    // A level whose text holds every byte that could end or add a parameter, and UTF-8.
    const std::string oddName = "a&task=5+b?c%d=e \xc3\xbc.room";
    // The odd name gets into the level through a worker added to a fresh factory, so it is written
    // out when the factory is saved.
    RCPtr<LevelWorkerAddRoom> room = new LevelWorkerAddRoom;
    room->AddName(oddName);
    LevelServer::Instance()->ResetFactory();
    auto* factory = static_cast<LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr());
    factory->AddWorker(room, false);
    // The expected level text comes from saving the same factory into memory, not from a literal,
    // so the test does not depend on details of the level format.
    File expected(true, File::IMPL_MEM);
    expected.OpenWrite("memfile", LevelServer::FILE_VERSION, false);
    ASSERT_TRUE(LevelServer::Instance()->SaveFactory(&expected));
    const std::string levelText = expected.GetMemImpl()->GetBuffer();
    // Makes sure the odd bytes stand in the level text unchanged; otherwise the comparison of the
    // uploaded level would say nothing about encoding.
    ASSERT_NE(levelText.find(oddName), std::string::npos);

    const RCPtr<PetPlayerInfo> spaced = Record("a b&task=5");
    manager()->RequestPlayerId(spaced.GetPtr());
    const Request id = Only("2", OnlineManager::REQUEST_ID);
    EXPECT_EQ(id.method, "GET");
    EXPECT_EQ(id.target.substr(0, id.target.find('?')), "/cgi-bin/vnx-online.pl");
    // The space becomes %20, the ampersand %26 and the equals sign %3d. Left bare, the name "a
    // b&task=5" would end at "a b" and add a second task parameter.
    EXPECT_THAT(id.target, testing::HasSubstr("?task=2&playername=a%20b%26task%3d5"));
    EXPECT_EQ(LoopbackHttpServer::Parameters(id),
              (std::vector<std::pair<std::string, std::string>>{{"task", "2"}, {"playername", "a b&task=5"}}));

    // Puts ann back as the only record in place of the one with the odd name, so that the uploads
    // below are those of the current player.
    records()->ClearPlayerInfos();
    records()->AddPlayerInfo(player.GetPtr());
    Online(42);
    manager()->UploadZoo(player.GetPtr());
    const Request zoo = Only("3", OnlineManager::UPLOAD);
    EXPECT_EQ(zoo.method, "POST");
    EXPECT_EQ(zoo.target, "/cgi-bin/vnx-online.pl");
    EXPECT_EQ(Param(zoo, "playerid"), "42");
    EXPECT_EQ(Param(zoo, "key"), kKey);
    EXPECT_EQ(Param(zoo, "level"), levelText);
    // The four are task, playerid, key and level. A bare ampersand in the level text would have
    // split it and raised the count.
    EXPECT_EQ(LoopbackHttpServer::Parameters(zoo).size(), 4u);
    // The upload is followed by its copy, under the manager's id and key, in the body.
    const Request copy = Only("6", OnlineManager::COPY_UPLOADED_FILE);
    EXPECT_EQ(copy.method, "POST");
    EXPECT_EQ(copy.target, "/cgi-bin/vnx-online.pl");
    // Compared as a whole, which fixes the order of the parameters as well as their values.
    EXPECT_EQ(copy.body, "task=6&playerid=42&key=" + std::string(kKey));

    // One block exactly: read twice, sent whole.
    std::string picture(10000, '\0');
    for (std::size_t i = 0; i < picture.size(); ++i) {
        // Stepping by 7, which shares no factor with 256, runs through every byte value within 256
        // places. Place 5 holds an ampersand (5 * 7 + 3 = 38), and place 219 a zero byte (1536 is
        // 6 * 256), so a reader or encoder that stops at a zero would be noticed.
        picture[i] = static_cast<char>(i * 7 + 3);
    }
    WritePicture(picture);
    manager()->UploadPicture(player.GetPtr(), 0);
    const Request image = Only("4", OnlineManager::UPLOAD);
    EXPECT_EQ(image.method, "POST");
    EXPECT_EQ(Param(image, "image"), picture);
    EXPECT_EQ(Only("7", OnlineManager::COPY_UPLOADED_FILE).body, "task=7&playerid=42&key=" + std::string(kKey));
    // The server filed the decoded picture once, under the id that was sent with it.
    EXPECT_EQ(server().GetPictures(42), std::vector<std::string>{picture});
}

// The key comes with the id; a change the server refuses as from no player it knows (403)
// forgets both, so that the next start asks for new ones, and says so.
TEST_F(OnlineManagerTest, TheKeyComesWithTheIdAndARefusedPlayerIsForgotten)
{
    // Differs from kKey, so finding it in the record shows that it came from the reply.
    const std::string key = "ffeeddccbbaa99887766554433221100";
    EXPECT_EQ(IdAfterReply(XmlReply("<?xml version=\"1.0\"?>\n<reply><status>ok</status><id>77</id><key>" + key +
                                    "</key></reply>\n")),
              77);
    EXPECT_EQ(player->GetOnlineKey(), key);
    const struct
    {
        const char* what;
        // A std::function and not a plain pointer, because the lambdas capture the test to reach
        // its player.
        std::function<void()> send;
        const char* name;
    } changes[] = {
        {"statistics", [&] { manager()->SendStats(player.GetPtr()); }, OnlineManager::SEND_STATS},
        {"a zoo", [&] { manager()->UploadZoo(player.GetPtr()); }, OnlineManager::UPLOAD},
        {"a copy", [&] { manager()->RequestCopyUploadedFile(OnlineTask::COPY_UPLOADED_ZOO); }, OnlineManager::COPY_UPLOADED_FILE},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        // Set again for every change, since the refusal in the round before has emptied both the
        // record and the manager.
        Online(77);
        server().SetBehaviour(Behaviour::Fixed);
        server().SetFixedReply(XmlReply("no", "403 Forbidden"));
        testing::internal::CaptureStdout();
        change.send();
        EXPECT_TRUE(OnlineServerScope::PumpUntilNoneWaits(change.name));
        const std::string console = testing::internal::GetCapturedStdout();
        // Holds for the copy too: that request is sent with the manager's id, yet its refusal also
        // clears the record of the player.
        EXPECT_EQ(player->GetOnlineId(), -1);
        EXPECT_EQ(player->GetOnlineKey(), "");
        EXPECT_EQ(manager()->GetOnlineId(), -1);
        EXPECT_THAT(console, testing::HasSubstr("a new id is asked for when the game next starts"));
    }
    // Any other refusal keeps them.
    Online(77);
    server().SetFixedReply(XmlReply("no", "503 Service Unavailable"));
    manager()->SendStats(player.GetPtr());
    EXPECT_TRUE(OnlineServerScope::PumpUntilNoneWaits(OnlineManager::SEND_STATS));
    // Only the status differs from the rounds above, 503 in place of 403, so it is the status that
    // decides whether a player is forgotten.
    EXPECT_EQ(player->GetOnlineId(), 77);
    EXPECT_EQ(player->GetOnlineKey(), kKey);
}

// The statistics travel as key:value pairs joined by commas. Counters at zero are left out, while
// the keys 100 to 103 and 200 are sent even when they are 0.
TEST_F(OnlineManagerTest, StatisticsListTheCountersThatAreSetThenTheSpeciesThenTheHearts)
{
    Online(5);
    manager()->SendStats(player.GetPtr());
    const Request zero = Only("10", OnlineManager::SEND_STATS);
    EXPECT_EQ(zero.method, "POST");
    EXPECT_EQ(Param(zero, "key"), kKey);
    EXPECT_EQ(Param(zero, "playerid"), "5");
    // Nothing has been counted, there are no animals and no hearts, so only the five pairs that
    // are sent regardless remain.
    EXPECT_EQ(Param(zero, "stats"), "100:0,101:0,102:0,103:0,200:0");

    for (int i = 0; i < 7; ++i) {
        player->IncStat(Statistic::FRUIT_EATEN);
    }
    // One squirrel in the census raises the pair under key 102 from 0 to 1 and leaves 100, 101 and
    // 103 alone.
    Pets().push_back(CensusPet{"squirrel", false, 0.5f, 0});
    player->AddHearts(35);
    manager()->SendStats(player.GetPtr());
    ASSERT_TRUE(OnlineServerScope::PumpUntilNoneWaits(OnlineManager::SEND_STATS));
    // Seven fruits give 2:7 at the front, the squirrel gives 102:1, and the 35 hearts give 200:35
    // at the end. The server's stored text is read here because two requests of task 10 have now
    // been made, which Only would reject.
    EXPECT_EQ(server().GetStats(5), "2:7,100:0,101:0,102:1,103:0,200:35");
    // The text is one encoded value: its commas and colons do not reach the query bare.
    EXPECT_THAT(online.OfTask("10").back().body,
                testing::HasSubstr("&stats=2%3a7%2c100%3a0%2c101%3a0%2c102%3a1%2c103%3a0%2c200%3a35"));
}

// A progress file saved before the statistics were named in one place: each goes under the key
// of its counter in that file, and the file's last counter, which is no statistic, stays home.
TEST_F(OnlineManagerTest, AnOlderFilesStatisticsGoUnderTheKeysOfTheirCounters)
{
    // copy_file fails if the target is already there, so the copy is noted on the next line for
    // TearDown to remove.
    std::filesystem::copy_file(std::string(TOVU_TEST_DATA_DIR) + "/full-progress.txt", player->GetProgressFileName());
    created.push_back(player->GetProgressFileName());
    ASSERT_TRUE(player->LoadProgress());
    Online(5);
    manager()->SendStats(player.GetPtr());
    ASSERT_TRUE(OnlineServerScope::PumpUntilNoneWaits(OnlineManager::SEND_STATS));
    // In this file the counter sent under key n holds n + 1, so a pair that slipped by one place
    // would show: 0:1 up to 5:6. The 120 hearts follow under 200.
    EXPECT_EQ(server().GetStats(5), "0:1,1:2,2:3,3:4,4:5,5:6,100:0,101:0,102:0,103:0,200:120");
}

// Every call here has to be dropped before anything is queued, so the counts are read directly,
// with no pumping.
TEST_F(OnlineManagerTest, RequestsThatWouldNameNobodyAreNotSent)
{
    // Started before the first call because the output is compared whole further down: the calls
    // that are dropped for want of an id or a record have to be silent.
    testing::internal::CaptureStdout();
    // No id yet: no upload, picture, statistics or copy.
    WritePicture("png");
    manager()->UploadZoo(player.GetPtr());
    manager()->UploadPicture(player.GetPtr(), 0);
    manager()->SendStats(player.GetPtr());
    manager()->RequestCopyUploadedFile(OnlineTask::COPY_UPLOADED_ZOO);
    // A downloaded zoo's record is never saved and names nobody, whatever its id.
    const RCPtr<PetPlayerInfo> visitor = new PetPlayerInfo(0, "game over", false, false);
    visitor->SetNoSave(true);
    visitor->SetOnlineId(9);
    // The manager gets the visitor's id as well, so that it is the no-save mark that stops these
    // requests and not a missing id.
    manager()->SetOnlineId(9);
    manager()->UploadZoo(visitor.GetPtr());
    manager()->UploadPicture(visitor.GetPtr(), 0);
    manager()->SendStats(visitor.GetPtr());
    // A picture that is missing, or cannot be read, sends nothing.
    Online(3);
    // Removes the picture written above, so that for picture 0 the file is missing although the
    // player now has an id.
    std::filesystem::remove(player->GetPictureFileName(0));
    manager()->UploadPicture(player.GetPtr(), 0);
    // A folder under the picture's name exists but cannot be read as a file. It stays empty, so
    // TearDown can remove it like a file.
    std::filesystem::create_directory(player->GetPictureFileName(1));
    created.push_back(player->GetPictureFileName(1));
    manager()->UploadPicture(player.GetPtr(), 1);
    manager()->SendStats(nullptr);
    manager()->UploadZoo(nullptr);
    manager()->RequestPlayerId(nullptr);
    EXPECT_EQ(manager()->CountRequests(OnlineManager::UPLOAD), 0);
    EXPECT_EQ(manager()->CountRequests(OnlineManager::SEND_STATS), 0);
    EXPECT_EQ(manager()->CountRequests(OnlineManager::COPY_UPLOADED_FILE), 0);
    EXPECT_EQ(manager()->CountRequests(OnlineManager::REQUEST_ID), 0);
    // The folder in the picture's place is told of, never read.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              player->GetPictureFileName(1) + " is not a regular file: it was not opened and is left where it is\n");
    // Asking for an id forgets the old one at once.
    manager()->RequestPlayerId(player.GetPtr());
    // Checked without pumping: the id is dropped by the call itself, not by the reply.
    EXPECT_EQ(manager()->GetOnlineId(), -1);
}

// Sends more of each kind than may wait and expects the surplus to be dropped, not queued for
// later: the totals at the end are the same as the counts while waiting.
TEST_F(OnlineManagerTest, OnlyAsManyOfAKindAsItsLimitWaitAtOnce)
{
    // While the server holds its replies, the requests stay in the waiting state and can be
    // counted without a race.
    server().SetBehaviour(Behaviour::Hold);
    Online(4);
    WritePicture("picture");
    manager()->RequestPlayerId(player.GetPtr());
    manager()->RequestPlayerId(player.GetPtr());
    // The id requests just made have cleared the manager's id, so the pair is set again before the
    // uploads and the statistics that need it.
    Online(4);
    for (int i = 0; i < 3; ++i) {
        manager()->UploadPicture(player.GetPtr(), 0);
    }
    manager()->SendStats(player.GetPtr());
    manager()->SendStats(player.GetPtr());
    // One id request, two of the three pictures and one set of statistics make four.
    ASSERT_TRUE(server().WaitForHeld(4, std::chrono::seconds(10)));
    EXPECT_EQ(manager()->CountRequests(OnlineManager::REQUEST_ID), 1);
    EXPECT_EQ(manager()->CountRequests(OnlineManager::UPLOAD), 2);
    EXPECT_EQ(manager()->CountRequests(OnlineManager::SEND_STATS), 1);
    server().Release();
    // Uploads and copies are added up because an answered upload brings a copy: waiting for the
    // uploads alone could end with the copies still under way.
    ASSERT_TRUE(OnlineServerScope::PumpUntil([] {
        return manager()->CountRequests(OnlineManager::UPLOAD) +
                   manager()->CountRequests(OnlineManager::COPY_UPLOADED_FILE) +
                   manager()->CountRequests(OnlineManager::SEND_STATS) == 0;
    }));
    EXPECT_EQ(online.OfTask("2").size(), 1u);
    EXPECT_EQ(online.OfTask("4").size(), 2u);
    // One copy for each of the two pictures that were sent; the third picture, which was dropped,
    // brings none.
    EXPECT_EQ(online.OfTask("7").size(), 2u);
    EXPECT_EQ(online.OfTask("10").size(), 1u);
}

// The id is taken from the second child of the root, and only if that child is named "id" in small
// letters and its whole text is a number from 1 to 2147483647. Anything else leaves both the
// record and the manager at -1.
TEST_F(OnlineManagerTest, OnlyAWholeIdInRangeSetsTheRecordAndTheManager)
{
    struct Case
    {
        const char* what;
        std::string body;
        // What both the record and the manager should hold afterwards; -1 stands for a reply that
        // was not accepted.
        int id;
    };
    // The status element fills the first place, so an id appended to this head stands second,
    // where it is looked for.
    const std::string head = "<?xml version=\"1.0\"?>\n<reply><status>ok</status>";
    const Case cases[] = {
        {"a number", head + "<id>42</id></reply>", 42},
        {"the largest", head + "<id>2147483647</id></reply>", 2147483647},
        {"another name", head + "<ID>42</ID></reply>", -1},
        {"no text", head + "<id/></reply>", -1},
        {"letters", head + "<id>abc</id></reply>", -1},
        {"zero", head + "<id>0</id></reply>", -1},
        {"negative", head + "<id>-5</id></reply>", -1},
        {"past the int range", head + "<id>2147483648</id></reply>", -1},
        {"a number and more", head + "<id>42abc</id></reply>", -1},
        {"the id as child 0", "<?xml version=\"1.0\"?>\n<reply><id>42</id></reply>", -1},
        {"a bad entity", head + "<id>4&bogus;2</id></reply>", -1},
        {"an empty reply", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the id an accepted case left behind; a record that has one would keep it and
        // ignore the next reply.
        player->SetOnlineId(-1);
        // Whatever is printed about the malformed replies is captured and thrown away, which keeps
        // the test's output readable.
        testing::internal::CaptureStdout();
        EXPECT_EQ(IdAfterReply(XmlReply(c.body)), c.id);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(player->GetOnlineId(), c.id);
    }
}

TEST_F(OnlineManagerTest, AnIdReplyFindsTheRecordAsItIsNow)
{
    const std::string reply = XmlReply("<?xml version=\"1.0\"?>\n<reply><status>ok</status><id>42</id></reply>");
    // An error page holding good XML is not acted on.
    for (const char* status : {"500 Internal Server Error", "404 Not Found"}) {
        // The id 8 would be accepted with a 200: it is whole, in range and the second child. So
        // the status alone has to be what turns it away.
        EXPECT_EQ(IdAfterReply(XmlReply("<?xml version=\"1.0\"?>\n<r><s/><id>8</id></r>", status)), -1) << status;
        EXPECT_EQ(player->GetOnlineId(), -1);
    }

    // Without a declaration the reply is read from its first byte, after the console line:
    // its first element stands where the declaration would.
    player->SetOnlineId(-1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(IdAfterReply(XmlReply("<r><s/><id>9</id></r>")), 9);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr("XML has no <xml> declaration: "));
    EXPECT_EQ(player->GetOnlineId(), 9);

    // The record got an id meanwhile: it keeps it, and the manager stays without.
    player->SetOnlineId(-1);
    server().SetBehaviour(Behaviour::Hold);
    manager()->RequestPlayerId(player.GetPtr());
    ASSERT_TRUE(server().WaitForHeld(1, std::chrono::seconds(10)));
    // Set while the request is held, so the reply with 42 meets a record that already has 7.
    player->SetOnlineId(7);
    server().SetFixedReply(reply);
    server().SetBehaviour(Behaviour::Fixed);
    server().Release();
    ASSERT_TRUE(OnlineServerScope::PumpUntilNoneWaits(OnlineManager::REQUEST_ID));
    EXPECT_EQ(player->GetOnlineId(), 7);
    // The manager lost its id when the request was made, and it does not take the 42 that the
    // record turned down.
    EXPECT_EQ(manager()->GetOnlineId(), -1);
}

// Ann's request is still waiting when bob takes over. Her reply has to reach the record that asked
// for it without replacing the id the manager now uses for bob.
TEST_F(OnlineManagerTest, ALateIdForAnEarlierPlayerIsNotTheManagersId)
{
    server().SetBehaviour(Behaviour::Hold);
    manager()->RequestPlayerId(player.GetPtr());
    ASSERT_TRUE(server().WaitForHeld(1, std::chrono::seconds(10)));
    // Another player starts, already with an id.
    records()->ClearPlayerInfos();
    const RCPtr<PetPlayerInfo> bob = Record("bob");
    bob->SetOnlineId(77);
    manager()->SetOnlineId(77);
    server().Release();
    ASSERT_TRUE(OnlineServerScope::PumpUntilNoneWaits(OnlineManager::REQUEST_ID));
    // The server's answer still goes into ann's record although the list no longer holds it; the
    // fixture's pointer keeps it readable.
    EXPECT_EQ(player->GetOnlineId(), 42);
    EXPECT_EQ(manager()->GetOnlineId(), 77);
}

// Three rounds of failures: broken replies to an id request, an error status for four kinds of
// request, and a refused connection. The first looks at the ids, the other two at the line that is
// reported.
TEST_F(OnlineManagerTest, AFailedExchangeChangesNothingAndUploadsAndCopiesSayWhy)
{
    struct Case
    {
        const char* what;
        Behaviour behaviour;
    };
    const Case cases[] = {
        {"closed without a reply", Behaviour::CloseWithoutReply},
        {"garbage", Behaviour::Garbage},
        {"deep nesting", Behaviour::DeepNesting},
        {"a reply over its cap", Behaviour::Oversized},
        {"a trickle past the deadline", Behaviour::Trickle},
    };
    // The usual deadlines are 30 and 120 seconds. Capped waits let the trickling reply run out of
    // time quickly, so the test need not sit through them.
    manager()->CapWaits(100, 300);
    server().SetTricklePause(std::chrono::milliseconds(50));
    // 300 KiB: past the id reply's cap.
    server().SetOversizedBytes(300 * 1024);
    // The host and port as they stand in the reported lines, built at run time because the port is
    // the server's own.
    const std::string where = "127.0.0.1:" + std::to_string(server().GetPort());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server().SetBehaviour(c.behaviour);
        player->SetOnlineId(-1);
        testing::internal::CaptureStdout();
        manager()->RequestPlayerId(player.GetPtr());
        ASSERT_TRUE(OnlineServerScope::PumpUntilNoneWaits(OnlineManager::REQUEST_ID));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(player->GetOnlineId(), -1);
        EXPECT_EQ(manager()->GetOnlineId(), -1);
    }
    // An error page: each request says so on the console lines of the screen, on the console and
    // in "errors.txt", naming the status and the server only.
    struct Failing
    {
        const char* line;
        const char* name;
        // A plain function pointer will do because these lambdas capture nothing: the player is
        // handed in and the manager is reached through a static.
        void (*send)(PetPlayerInfo* player);
    };
    const Failing failing[] = {
        {"UPLOAD FAILED", OnlineManager::UPLOAD, [](PetPlayerInfo* p) { manager()->UploadPicture(p, 0); }},
        {"Zoo list request failed", OnlineManager::LIST_REQ, [](PetPlayerInfo*) { manager()->RequestZooList(); }},
        {"Copy request failed", OnlineManager::COPY_UPLOADED_FILE,
         [](PetPlayerInfo*) { manager()->RequestCopyUploadedFile(OnlineTask::COPY_UPLOADED_PICTURE); }},
        // A download's reply counts only while the zoo list is current and waits for it.
        {"Zoo download failed", OnlineManager::DOWNLOAD, [](PetPlayerInfo*) {
             Engine::Instance()->AddState("pet-list-zoos", new EsPetListOnlineZoos);
             Engine::Instance()->ChangeState("pet-list-zoos", Engine::CHANGE_NOW);
             // Entering the screen sends a list request of its own, which has to be over before
             // the download is asked for. It gets the same error page and reports its own line, so
             // the checks below look for the download's line among others.
             ASSERT_TRUE(OnlineServerScope::PumpUntilNoneWaits(OnlineManager::LIST_REQ));
             GetZooListScreen()->RequestDownload(5);
         }},
    };
    const std::string errors = Folder().File("errors.txt");
    // Without an id the upload and the copy would be dropped unsent and no failure would be
    // reported.
    Online(12);
    WritePicture("picture");
    // The body is well-formed and says ok, so only the 500 can make the request fail.
    server().SetFixedReply(XmlReply("<?xml version=\"1.0\"?>\n<r><status>ok</status></r>", "500 Internal Server Error"));
    server().SetBehaviour(Behaviour::Fixed);
    for (const Failing& f : failing) {
        SCOPED_TRACE(f.line);
        // The log and the lines on screen are emptied for every round, so a line found afterwards
        // belongs to this request and not to an earlier one.
        std::filesystem::remove(errors);
        Engine::Instance()->GetTextWriter()->Clear();
        testing::internal::CaptureStdout();
        f.send(player.GetPtr());
        ASSERT_TRUE(OnlineServerScope::PumpUntilNoneWaits(f.name));
        const std::string console = testing::internal::GetCapturedStdout();
        const std::string line = std::string(f.line) + ": Server replied 500 for " + where;
        EXPECT_THAT(console, testing::HasSubstr(line));
        const std::deque<std::string>& onScreen = Engine::Instance()->GetTextWriter()->GetLines();
        // Contains compares whole lines, so on screen nothing may come before or after the text;
        // on the console and in the log it only has to occur somewhere.
        EXPECT_THAT(std::vector<std::string>(onScreen.begin(), onScreen.end()), testing::Contains(line));
        std::ifstream log(errors);
        EXPECT_THAT(std::string(std::istreambuf_iterator<char>(log), {}), testing::HasSubstr(line));
    }
    // A refused connection: the upload and the copy print their line naming the server only.
    server().Refuse();
    testing::internal::CaptureStdout();
    manager()->UploadPicture(player.GetPtr(), 0);
    // The error pages before this carried 500 and not 403, so the id 12 still stands and the copy
    // is really sent.
    manager()->RequestCopyUploadedFile(OnlineTask::COPY_UPLOADED_PICTURE);
    ASSERT_TRUE(OnlineServerScope::PumpUntil([] {
        return manager()->CountRequests(OnlineManager::UPLOAD) +
                   manager()->CountRequests(OnlineManager::COPY_UPLOADED_FILE) == 0;
    }));
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_THAT(console, testing::HasSubstr("UPLOAD FAILED: Failed to connect to server " + where));
    EXPECT_THAT(console, testing::HasSubstr("Copy request failed: Failed to connect to server " + where));
    // Neither the player's name nor the parameters of the request may show up in what is printed
    // about a failure.
    EXPECT_EQ(console.find("ann"), std::string::npos);
    EXPECT_EQ(console.find("playerid"), std::string::npos);
    std::filesystem::remove(errors);
}

// Reads the limits by request name without sending anything, so that a change to one kind's
// deadline or cap has to be made here too.
TEST_F(OnlineManagerTest, EachKindRunsUnderItsOwnDeadlineAndReplyCap)
{
    struct Case
    {
        const char* name;
        int deadlineMs;
        // The largest reply accepted, in bytes.
        std::size_t cap;
    };
    // Uploads and downloads have 120 seconds, the others 30. The caps follow the replies: 16 KiB
    // (16384 bytes) where only a short answer is due, 256 KiB for the list, and 4 MiB (4194304
    // bytes) for a download, which brings a whole zoo.
    const Case cases[] = {
        {OnlineManager::REQUEST_ID, 30000, 16 * 1024},
        {OnlineManager::LIST_REQ, 30000, 256 * 1024},
        {OnlineManager::COPY_UPLOADED_FILE, 30000, 16 * 1024},
        {OnlineManager::SEND_STATS, 30000, 16 * 1024},
        {OnlineManager::UPLOAD, 120000, 16 * 1024},
        {OnlineManager::DOWNLOAD, 120000, 4 * 1024 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager()->LimitsFor(c.name).deadlineMs, c.deadlineMs);
        EXPECT_EQ(manager()->LimitsFor(c.name).maxReplyBytes, c.cap);
    }
}

TEST_F(OnlineManagerTest, WithoutAServerSettingEveryAddressNamesTheLoopbackBase)
{
    // What start-up puts into an empty "server" setting.
    const OnlineManager fresh("http://localhost/cgi-bin/");
    // The address is the base followed by a slash and the script's name. The base is not trimmed,
    // so one that already ends in a slash gives two in a row.
    EXPECT_EQ(fresh.GetUrl(), "http://localhost/cgi-bin//vnx-online.pl");
    // A new manager has no id until one is set or a reply brings it.
    EXPECT_EQ(fresh.GetOnlineId(), -1);
}

} // namespace
