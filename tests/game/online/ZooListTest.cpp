// The online zoo list: the reply's entries as pages of buttons, the download a click asks for,
// and what a downloaded zoo must be before it replaces anything.
#include "support/GuiTesting.h"
#include "support/OnlineTesting.h"
#include "support/RoomFiles.h"

#include "core/state/GameState.h"
#include "core/files/SaveDir.h"
#include "core/files/StringTable.h"
#include "game/online/EsPetListOnlineZoos.h"
#include "game/play/LevelWorkerAddPetPlayer.h"
#include "game/online/OnlineManager.h"
#include "game/save/PetAccessors.h"
#include "game/online/ZooDownload.h"
#include "net/XmlReader.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "world/levels/LevelServer.h"
#include "zoo/items/BoxMap.h"
#include "zoo/pets/LevelWorkerAddTask.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/ZooSession.h"
#include "zoo/view/TutorialBox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

using Behaviour = LoopbackHttpServer::Behaviour;

std::vector<std::pair<int, std::string>> Zoos(int n)
{
    std::vector<std::pair<int, std::string>> zoos;
    for (int i = 0; i < n; ++i) {
        zoos.emplace_back(100 + i, "zoo " + std::to_string(i));
    }
    return zoos;
}

class ZooList : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_NE(AddCheriFace(), nullptr);
        RegisterSceneComponentTypes();
        LevelWorkerAddPetPlayer::Register();
        goodZoo = WriteAvatarRoom(Folder());
        const std::string button = "// File version\n1\n0\n4\n2\n0\n0\nB\nface\n1\n";
        for (const char* file : {"pool-options-back-button.txt", "more1.txt", "more2.txt", "pool-player-button.txt"}) {
            Folder().Write(file, button);
        }
        Engine* engine = Engine::Instance();
        engine->AddState("pet-list-zoos", list.GetPtr());
        engine->AddState("pet-main", play.GetPtr());
        engine->AddState("pet-main-menu", menu.GetPtr());
        ASSERT_TRUE(LoadState(*list));
        records()->ClearPlayerInfos();
        ann = new PetPlayerInfo(0, "ann", false, false);
        records()->AddPlayerInfo(ann.GetPtr());
    }
    void TearDown() override
    {
        // The hint box is the process's own: what a test leaves in it, locked or waiting its
        // turn, must not reach the next test.
        TutorialBox::Instance()->Unlock();
        TutorialBox::Instance()->Clear();
        records()->ClearPlayerInfos();
        Engine::Instance()->ClearGameObjects();
        LevelServer::Instance()->ClearCache();
        GuiTest::TearDown();
    }
    static GameState* records() { return Engine::Instance()->GetGameState(); }
    LoopbackHttpServer& server() { return online.Server(); }

    // The screen entered with the server listing n zoos, their buttons built.
    void Listed(int n)
    {
        server().SetZoos(Zoos(n));
        Enter(*menu);
        Enter(*list);
        // Until the reply has come: an empty list is empty before it, too.
        ASSERT_TRUE(OnlineServerScope::PumpUntil(
            [&] {
                return list->GetNumZoos() == n && OnlineManager::Instance()->CountRequests(OnlineManager::LIST_REQ) == 0;
            },
            [&] { RunFrame(); }));
    }
    // Frames until every slide and bounce has ended.
    void Settle()
    {
        for (int frame = 0; frame < 90; ++frame) {
            RunFrame();
        }
    }
    // The entries at their page places (2k, 0); the others wait below the screen (top 20) or
    // have slid off to a side.
    std::vector<int> OnPage() const
    {
        std::vector<int> shown;
        for (int i = 0; i < list->GetNumZoos(); ++i) {
            float top;
            float left;
            list->GetEntry(i)->GetPos(top, left);
            if (std::fabs(left) < 1e-4f && top < 19.0f) {
                EXPECT_FLOAT_EQ(top, 2.0f * static_cast<float>(shown.size())) << i;
                shown.push_back(i);
            }
        }
        return shown;
    }
    // The zoo served for a click on the first entry; the state afterwards.
    EngineState* Download(const std::string& levelText)
    {
        server().SetZooData(levelText);
        Listed(1);
        list->GetEntry(0)->GetChild(0)->Click();
        EXPECT_TRUE(OnlineServerScope::PumpUntil([&] { return !list->IsDownloadPending(); }, [&] { RunFrame(); }));
        return Current();
    }

    OnlineServerScope online;
    std::string goodZoo;
    RCPtr<EsPetListOnlineZoos> list = new EsPetListOnlineZoos;
    RCPtr<RecordingState> play = new RecordingState;
    RCPtr<RecordingState> menu = new RecordingState;
    RCPtr<PetPlayerInfo> ann;
};

TEST_F(ZooList, PagesOfFourGoForwardToTheLastAndBack)
{
    struct Case
    {
        int zoos;
        std::vector<std::vector<int>> forward;  // the page after each next-page press
    };
    const Case cases[] = {
        {9, {{4, 5, 6, 7}, {8}, {8}}},
        {8, {{4, 5, 6, 7}, {4, 5, 6, 7}}},
        {4, {{0, 1, 2, 3}}},
        {2, {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoos);
        Listed(c.zoos);
        Settle();
        const std::vector<int> first = OnPage();
        for (const std::vector<int>& page : c.forward) {
            list->PageDown();
            Settle();
            EXPECT_EQ(OnPage(), page);
        }
        // Pressed quickly, before the slides end: each page still lands in its place.
        for (std::size_t i = 0; i < c.forward.size(); ++i) {
            list->PageUp();
            RunFrame();
        }
        Settle();
        EXPECT_EQ(OnPage(), first);
        EXPECT_EQ(list->GetFirst(), 0);
    }
}

TEST_F(ZooList, APageButtonShowsOnlyWhileThereAreZoosItsWay)
{
    struct Shown {
        bool previous, next;
    };
    struct Case {
        int zoos;
        Shown listed;
        std::vector<Shown> forward;  // after each next-page press
    };
    const Case cases[] = {
        {0, {false, false}, {}},
        {3, {false, false}, {}},
        {4, {false, false}, {}},
        {5, {false, true}, {{true, false}}},
        {9, {false, true}, {{true, true}, {true, false}}},
    };
    const auto shown = [&] {
        return Shown{list->GetGui()->GetChild(1)->IsVisible(), list->GetGui()->GetChild(2)->IsVisible()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoos);
        Listed(c.zoos);
        Settle();
        EXPECT_EQ(shown().previous, c.listed.previous);
        EXPECT_EQ(shown().next, c.listed.next);
        for (const Shown& page : c.forward) {
            list->PageDown();
            Settle();
            EXPECT_EQ(shown().previous, page.previous) << list->GetFirst();
            EXPECT_EQ(shown().next, page.next) << list->GetFirst();
        }
        for (std::size_t i = 0; i < c.forward.size(); ++i) {
            list->PageUp();
            Settle();
        }
        EXPECT_EQ(shown().previous, c.listed.previous) << "back on the first page";
        EXPECT_EQ(shown().next, c.listed.next) << "back on the first page";
    }
    // Entered again, left on a later page: before the list has come there is nothing to page.
    Listed(9);
    list->PageDown();
    Enter(*menu);
    Enter(*list);
    EXPECT_FALSE(shown().previous);
    EXPECT_FALSE(shown().next);
}

TEST_F(ZooList, TheButtonsPageAndGoBackAndAClickAsksForThatZooOnce)
{
    server().SetZoos(Zoos(6));
    Enter(*list);
    // The three buttons show at once; the list when its reply comes.
    EXPECT_EQ(list->GetGui()->GetNumChildren(), 3);
    ASSERT_TRUE(OnlineServerScope::PumpUntil([&] { return list->GetNumZoos() == 6; }, [&] { RunFrame(); }));
    Settle();
    ClickCell(21.0f, 13.0f);
    EXPECT_EQ(list->GetFirst(), 4);
    Settle();
    ClickCell(1.0f, 13.0f);
    EXPECT_EQ(list->GetFirst(), 0);
    Settle();

    server().SetBehaviour(Behaviour::Hold);
    // The second entry of the page: top 3 + 2, left 7.5.
    ClickCell(9.0f, 5.5f);
    ClickCell(9.0f, 3.5f);
    ASSERT_TRUE(server().WaitForHeld(1, std::chrono::seconds(10)));
    EXPECT_TRUE(list->IsDownloadPending());
    const auto asked = online.OfTask("5");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].target, "/cgi-bin/vnx-online.pl?task=5&id=101");
    EXPECT_EQ(OnlineManager::Instance()->CountRequests(OnlineManager::DOWNLOAD), 1);

    // Back, centred under the list (columns 10 to 14): the download no longer waits; its late
    // reply finds nothing to do.
    ClickCell(13.5f, 13.0f);
    EXPECT_EQ(Current(), menu.GetPtr());
    EXPECT_FALSE(list->IsDownloadPending());
    server().SetZooData(goodZoo);
    server().Release();
    ASSERT_TRUE(OnlineServerScope::PumpUntilNoneWaits(OnlineManager::DOWNLOAD));
    EXPECT_EQ(Current(), menu.GetPtr());
    EXPECT_EQ(GetPetPlayerInfo(0), ann.GetPtr());
}

// A list request that fails leaves the three buttons and a line that says so, drawn under them;
// a 200 reply that is no list says that, and is in the error log; an empty list says that there
// is no zoo; a list that arrives, chunked or not, says nothing.
TEST_F(ZooList, AFailedListRequestOrAnEmptyListSaysSoOnTheScreen)
{
    Folder().Write("zoo-list-strings.txt", "// File version\n11\n3\n35=no list\n36=no zoos\n112=not a list\n");
    ASSERT_TRUE(StringTable::Load("zoo-list-strings.txt"));
    struct Case
    {
        const char* what;
        Behaviour behaviour;
        std::string fixed;  // the reply for Behaviour::Fixed
        int served;
        const char* message;
        int zoos;
        int children;
    };
    const std::string ok = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n";
    const std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE z [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                             "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>\n<z>&d;&d;&d;&d;</z>\n";
    const Case cases[] = {
        {"closed without a reply", Behaviour::CloseWithoutReply, "", 3, "no list", 0, 3},
        {"an error page", Behaviour::Fixed,
         "HTTP/1.0 500 Internal Server Error\r\nContent-Type: text/xml\r\n\r\n<?xml version=\"1.0\"?>\n<s/>\n<reply><count/><zoos></zoos></reply>",
         3, "no list", 0, 3},
        {"a gzip body sent unasked", Behaviour::Fixed,
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xb3\xb1", 3, "no list", 0, 3},
        {"bytes that are no XML", Behaviour::Garbage, "", 3, "not a list", 0, 3},
        {"a page of another kind", Behaviour::Fixed, ok + "<html><body>Welcome</body></html>", 3, "not a list", 0, 3},
        {"no content", Behaviour::Fixed, "HTTP/1.1 204 No Content\r\n\r\n", 3, "not a list", 0, 3},
        {"an entity bomb", Behaviour::Fixed, ok + bomb, 3, "not a list", 0, 3},
        {"nesting too deep", Behaviour::DeepNesting, "", 3, "not a list", 0, 3},
        {"an empty list", Behaviour::Answer, "", 0, "no zoos", 0, 4},
        {"a list", Behaviour::Answer, "", 3, "", 3, 4},
        {"a chunked list", Behaviour::Chunked, "", 3, "", 3, 4},
    };
    // Deeper than the reader goes, well inside the list's size cap.
    server().SetNestingDepth(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A line of its own before each case: the log folds a line that repeats the last.
        const std::string mark = std::string("case: ") + c.what;
        Engine::Instance()->ReportError(mark);
        server().SetZoos(Zoos(c.served));
        server().SetBehaviour(c.behaviour);
        server().SetFixedReply(c.fixed);
        Enter(*menu);
        Enter(*list);
        EXPECT_EQ(list->GetMessage(), "");
        ASSERT_TRUE(OnlineServerScope::PumpUntil(
            [] { return OnlineManager::Instance()->CountRequests(OnlineManager::LIST_REQ) == 0; }, [&] { RunFrame(); }));
        EXPECT_EQ(list->GetMessage(), c.message);
        EXPECT_EQ(list->GetNumZoos(), c.zoos);
        EXPECT_EQ(list->GetGui()->GetNumChildren(), c.children);
        const std::string log = Folder().Read("errors.txt");
        const bool failed = std::string(c.message) == "no list" || std::string(c.message) == "not a list";
        EXPECT_EQ(log.find("Zoo list request failed: ", log.find(mark)) != std::string::npos, failed) << log;
        gl->Clear();
        list->Draw2d();
        const std::vector<RecordingGL::Call> drawn = gl->Calls();
        gl->Clear();
        Engine::Instance()->GetTextWriter()->PrintCentre(5.0f, *c.message ? c.message : "no list");
        const std::vector<RecordingGL::Call> line = gl->Calls();
        const bool shown = std::search(drawn.begin(), drawn.end(), line.begin(), line.end(),
                                       [](const RecordingGL::Call& a, const RecordingGL::Call& b) {
                                           return a.name == b.name && a.args == b.args;
                                       }) != drawn.end();
        EXPECT_EQ(shown, *c.message != '\0');
    }
}

TEST_F(ZooList, EntriesFromTheServerAreCheckedBeforeTheyShow)
{
    const std::string head = "<?xml version=\"1.0\"?>\n<s/>\n<reply><count/><zoos>";
    const auto zoo = [](const std::string& id, const std::string& name) {
        return "<zoo><id>" + id + "</id><name>" + name + "</name></zoo>";
    };
    std::string entries = zoo("1", "plain") + zoo("x", "letters") + zoo("0", "zero") + zoo("-4", "negative") +
                          zoo("2147483648", "too big") + zoo("7", "") + "<zoo><id>8</id></zoo>" +
                          zoo("9", std::string(40, 'a')) + zoo("10", "tab&#9;and&#10;line") +
                          zoo("11", std::string(31, 'b') + "\xc3\xa9" + "more");
    std::vector<OnlineZoo> read = ReadZooList(ParseXml(head + entries + "</zoos></reply>"));
    std::vector<std::pair<int, std::string>> got;
    for (const OnlineZoo& z : read) {
        got.emplace_back(z.id, z.label);
    }
    EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{1, "plain"},
                                                            {9, std::string(32, 'a')},
                                                            {10, "tabandline"},
                                                            {11, std::string(31, 'b')}}));

    std::string many;
    for (int i = 1; i <= 500; ++i) {
        many += zoo(std::to_string(i), "z");
    }
    EXPECT_EQ(ReadZooList(ParseXml(head + many + "</zoos></reply>")).size(), 400u);
    // No "zoos" node where the list stands: nothing.
    EXPECT_TRUE(ReadZooList(ParseXml("<?xml version=\"1.0\"?>\n<reply><zoos>" + zoo("1", "a") + "</zoos></reply>")).empty());
}

TEST_F(ZooList, AGoodZooIsPlayedAtOnceUnderARecordThatIsNeverSaved)
{
    EXPECT_EQ(Download(goodZoo), play.GetPtr());
    ASSERT_EQ(records()->GetNumPlayerInfos(), 1);
    PetPlayerInfo* visitor = GetPetPlayerInfo(0);
    ASSERT_NE(visitor, nullptr);
    EXPECT_EQ(visitor->GetName(), "game over");
    EXPECT_TRUE(visitor->IsNoSave());
    EXPECT_NE(GetPlayerObject(0), nullptr);
    // Its room has the map where blocks are put down.
    EXPECT_NE(GetBoxMap(0), nullptr);
    // Nothing of it is saved or sent.
    OnlineManager::Instance()->SetOnlineId(5);
    visitor->SetOnlineId(5);
    EXPECT_TRUE(visitor->SaveGame());
    EXPECT_FALSE(PathExists(visitor->GetLevelFileName()));
    OnlineManager::Instance()->SendStats(visitor);
    OnlineManager::Instance()->UploadZoo(visitor);
    EXPECT_EQ(OnlineManager::Instance()->CountRequests(OnlineManager::SEND_STATS), 0);
    EXPECT_EQ(OnlineManager::Instance()->CountRequests(OnlineManager::UPLOAD), 0);
}

// Another player's zoo is a visit: the hint box says whose zoo it is, and the zoo's tutorial,
// its owner's, does not run, so that none of its steps shows or pays a record never kept.
TEST_F(ZooList, ADownloadedZooSaysWhoseItIsAndPlaysWithoutItsTutorial)
{
    LevelWorkerAddTask::Register();
    Folder().Write("step.txt", "1\n0\n0\n0\n60\nalways\n0\nWalk about\n3\nalways\n1\nhearts\n5\n");
    std::string zoo = goodZoo;
    zoo.replace(zoo.find("11\n2\n"), 5, "11\n3\n");
    zoo += "add-task\n0\n300\nstep.txt\n47\n-1\n";
    server().SetZoos({{100, "Ann's zoo*"}});
    server().SetZooData(zoo);
    Enter(*menu);
    Enter(*list);
    ASSERT_TRUE(OnlineServerScope::PumpUntil([&] { return list->GetNumZoos() == 1; }, [&] { RunFrame(); }));
    list->GetEntry(0)->GetChild(0)->Click();
    ASSERT_TRUE(OnlineServerScope::PumpUntil([&] { return !list->IsDownloadPending(); }, [&] { RunFrame(); }));
    ASSERT_EQ(Current(), play.GetPtr());
    const std::vector<TutorialBox::Page>& pages = TutorialBox::Instance()->GetPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], TutorialBox::Page{"Ann's zoo"}) << "the list's label, without the box's marks";
    EXPECT_FALSE(TutorialBox::Instance()->IsAutoAdvance());
    EXPECT_EQ(Engine::Instance()->GetGameObject(300), nullptr) << "no step of the owner's tutorial";
    TutorialBox::Instance()->Clear();

    // The player's own next game has its tutorial again.
    GetZooSession().Start();
    EXPECT_FALSE(GetZooSession().visiting);
}

TEST_F(ZooList, AHostileZooChangesNothing)
{
    const std::string head = "// File version\n11\n";
    std::string manyWorkers = head + "5000\n";
    for (int i = 0; i < 5000; ++i) {
        manyWorkers += "add_room\n1\nout.room\n";
    }
    struct Case
    {
        const char* what;
        std::string level;
        const char* console;
    };
    const Case cases[] = {
        {"an absolute room name", head + "2\nadd_room\n1\n/etc/passwd\nadd-pet-player\n1\nplayer\n",
         "Refused file name in downloaded zoo: /etc/passwd"},
        {"a room above the data folder", head + "2\nadd_room\n1\n../x.room\nadd-pet-player\n1\nplayer\n",
         "Refused file name in downloaded zoo: ../x.room"},
        {"a float that is no number",
         head + "3\nadd_room\n1\nout.room\nadd-pet-player\n1\nplayer\ngame_objects\n100\nportaldest\n0\nnan\n0\n0\n0\n0\n0\nend\n",
         "Failed to load level."},
        {"5000 workers", manyWorkers, "Failed to load level."},
        {"no avatar", head + "1\nadd_room\n1\nout.room\n", "Failed to load level."},
        {"an avatar without characters", head + "2\nadd_room\n1\nout.room\nadd-pet-player\n0\n", "Failed to load level."},
        {"no room", head + "1\nadd-pet-player\n1\nplayer\n", "Failed to load level."},
        {"a worker nobody registered", head + "2\nadd_room\n1\nout.room\nsummon-dragon\n1\n", "Failed to load level."},
        {"cut off", goodZoo.substr(0, goodZoo.size() - 12), "Failed to load level."},
        {"a room file that is not there", head + "2\nadd_room\n1\nnone.room\nadd-pet-player\n1\nplayer\n",
         "Failed to load level."},
    };
    Folder().Write("zoo-refused-strings.txt", "// File version\n11\n1\n110=refused\n");
    ASSERT_TRUE(StringTable::Load("zoo-refused-strings.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string mark = std::string("case: ") + c.what;
        Engine::Instance()->ReportError(mark);
        testing::internal::CaptureStdout();
        EXPECT_EQ(Download(c.level), list.GetPtr());
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_THAT(console, testing::HasSubstr(c.console));
        EXPECT_THAT(console, testing::HasSubstr("Failed to load level."));
        // The player is told on the screen, and the log keeps it.
        EXPECT_EQ(list->GetMessage(), "refused");
        const std::string log = Folder().Read("errors.txt");
        EXPECT_NE(log.find("The downloaded zoo was refused", log.find(mark)), std::string::npos) << log;
        ASSERT_EQ(records()->GetNumPlayerInfos(), 1);
        EXPECT_EQ(GetPetPlayerInfo(0), ann.GetPtr());
        EXPECT_FALSE(list->IsDownloadPending());
    }
}

// A download that gets no zoo back leaves the list as it was, with a line that says so, and the
// log says why.
TEST_F(ZooList, ADownloadWithoutAZooSaysSo)
{
    Folder().Write("zoo-download-strings.txt", "// File version\n11\n1\n111=no download\n");
    ASSERT_TRUE(StringTable::Load("zoo-download-strings.txt"));
    struct Case
    {
        const char* what;
        Behaviour behaviour;
        std::string fixed;
        const char* logged;
    };
    const Case cases[] = {
        {"closed without a reply", Behaviour::CloseWithoutReply, "", "Zoo download failed: Failed to receive reply"},
        {"a reply without the zoo", Behaviour::Fixed,
         "HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?>\n<reply><status>ok</status></reply>\n",
         "Zoo download failed: the server's reply holds no zoo"},
        {"bytes that are no XML", Behaviour::Garbage, "", "Zoo download failed: the server's reply holds no zoo"},
        {"an error page", Behaviour::Fixed, "HTTP/1.0 503 Busy\r\n\r\nBusy", "Zoo download failed: Server replied 503"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string mark = std::string("case: ") + c.what;
        Engine::Instance()->ReportError(mark);
        Listed(1);
        server().SetBehaviour(c.behaviour);
        server().SetFixedReply(c.fixed);
        list->GetEntry(0)->GetChild(0)->Click();
        ASSERT_TRUE(OnlineServerScope::PumpUntil([&] { return !list->IsDownloadPending(); }, [&] { RunFrame(); }));
        EXPECT_EQ(Current(), list.GetPtr());
        EXPECT_EQ(GetPetPlayerInfo(0), ann.GetPtr());
        EXPECT_EQ(list->GetMessage(), "no download");
        const std::string log = Folder().Read("errors.txt");
        EXPECT_NE(log.find(c.logged, log.find(mark)), std::string::npos) << log;
        server().SetBehaviour(Behaviour::Answer);
    }
}

TEST_F(ZooList, AGoodZooIsNotPlayedUnlessTheListWaitsForIt)
{
    server().SetZooData(goodZoo);
    Listed(1);
    // Asked for, but not by a click: no download waits.
    OnlineManager::Instance()->RequestZooDownload(100);
    ASSERT_TRUE(OnlineServerScope::PumpUntilNoneWaits(OnlineManager::DOWNLOAD));
    EXPECT_EQ(Current(), list.GetPtr());
    // Clicked, but the player went on before the reply.
    server().SetBehaviour(Behaviour::Hold);
    list->GetEntry(0)->GetChild(0)->Click();
    ASSERT_TRUE(server().WaitForHeld(1, std::chrono::seconds(10)));
    Enter(*play);
    server().Release();
    ASSERT_TRUE(OnlineServerScope::PumpUntilNoneWaits(OnlineManager::DOWNLOAD));
    EXPECT_EQ(GetPetPlayerInfo(0), ann.GetPtr());
    EXPECT_EQ(GetPlayerObject(0), nullptr);
}

// The dry read alone, as the fuzz target drives it.
TEST_F(ZooList, TheCheckReadsTheWholeZooWithoutBuildingIt)
{
    EXPECT_TRUE(CheckDownloadedZoo(goodZoo));
    EXPECT_EQ(GetPlayerObject(0), nullptr);
    EXPECT_FALSE(CheckDownloadedZoo(""));
    EXPECT_FALSE(CheckDownloadedZoo("// File version\n11\n"));
}

} // namespace
