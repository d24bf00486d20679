// The game's online manager against the real server on a loopback port, task by task: each
// request the client makes is one the server runs, and each reply is one the client reads.
#include "support/EngineTesting.h"
#include "support/OnlineGalleryTesting.h"
#include "support/OnlineTesting.h"
#include "support/ShippedData.h"
#include "support/TempDir.h"

#include "app/Wiring.h"
#include "core/files/File.h"
#include "core/state/GameState.h"
#include "game/online/EsPetListOnlineZoos.h"
#include "game/online/OnlineManager.h"
#include "net/HttpClient.h"
#include "render/models/CharacterManager.h"
#include "runtime/Engine.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/PetPlayerInfo.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Takes one player through the online tasks in turn: a request goes out, the engine is pumped
// until it is settled, then the outcome is checked on the server's side, the client's side or
// both. The fixture loads the shipped data, starts the server and points the manager at it. The
// steps share its state and depend on their order: the first one's id names the player in the
// later ones, and the uploaded zoo is the one whose page is read and which is listed, downloaded
// and played.
unsigned Stripes(const int x, const int y) { return ((x / 8 + y / 8) % 2) ? 0x3080c0u : 0xf0e0a0u; }

class OnlineManagerServer : public EngineTest
{
protected:
    // Reads serverData's path while server is being built, so serverData has to stay declared
    // before server: members are constructed in order of declaration, whatever this list says.
    OnlineManagerServer() : server(serverData.Path().string(), "sqlite:") {}

    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterProgramTypes();
        std::string console;
        // Loaded once per process and the result kept, so a later SetUp in the same run skips the
        // load; the console text is filled only by the run that loads.
        static const bool characters =
            LoadShipped([] { return CharacterManager::Instance()->Load("charlist.txt"); }, &console);
        ASSERT_TRUE(characters) << console;
        ASSERT_TRUE(LoadShippedLevel("level0.tovu2", &console)) << console;
        // The zoo list's buttons come from the shipped data as well.
        File::SetRoot(TOVU_BUILD_DATA_DIR, "/");
        ASSERT_TRUE(server.Start()) << server.Log();
        // Passed without a trailing slash, because the manager puts its own slash before the
        // script's name.
        manager()->UseServer(server.BaseUrl() + "/cgi-bin");
        // The list is emptied first so that ann becomes player 0, the record the later steps work
        // with.
        records()->ClearPlayerInfos();
        player = new PetPlayerInfo(0, "ann", false, false);
        records()->AddPlayerInfo(player.GetPtr());
    }
    void TearDown() override
    {
        // The manager and the engine outlive this test, so the server setting, the records and the
        // two registered screens are taken back here rather than left for the next test.
        manager()->UseServer("");
        records()->ClearPlayerInfos();
        Engine::Instance()->AddState("pet-list-zoos", nullptr);
        Engine::Instance()->AddState("pet-main", nullptr);
        Engine::Instance()->ClearGameObjects();
        LevelServer::Instance()->ResetFactory();
        LevelServer::Instance()->ClearCache();
        std::filesystem::remove(player->GetPictureFileName(0));
        EngineTest::TearDown();
    }

public:
    // What the steps below use.
    static GameState* records() { return Engine::Instance()->GetGameState(); }
    static OnlineManager* manager() { return OnlineManager::Instance(); }
    // For uploads, which take two requests under different names, the file and then its copy.
    // Waiting on the upload's name alone could end before the copy is answered; the outcome leaves
    // UPLOAD_WAITING once the whole is settled. False means time ran out.
    static bool Settles(const OnlineManager::UploadKind kind)
    {
        return OnlineServerScope::PumpUntil(
            [kind] { return manager()->GetUploadOutcome(kind) != OnlineManager::UPLOAD_WAITING; });
    }
    // The admin's list lines ("players", "zoos", "pictures").
    std::string Listed(const std::string& what) const { return server.Admin({"list-" + what}); }

    // Being declared before server, the folder is also destroyed after it, so the process object
    // is gone before its data is.
    TempDir serverData;
    OnlineServerProcess server;
    RCPtr<PetPlayerInfo> player;
    RCPtr<EsPetListOnlineZoos> list = new EsPetListOnlineZoos;
    // Where a downloaded zoo is played.
    RCPtr<RecordingState> play = new RecordingState;
    // Read from the server's list in the zoo step and used in the statistics step to build the
    // address of the gallery page; -1 until then.
    int zooId = -1;
};

// One task after the other, each on what the ones before left: what the manager sends, the
// requests it waits for, and what the server then holds or the client read from its reply.
struct TaskStep
{
    const char* what;
    std::function<void(OnlineManagerServer*)> send;
    // Takes no fixture, since it asks only the manager; false means the wait ran out.
    std::function<bool()> done;
    std::function<void(OnlineManagerServer*)> check;
};

TEST_F(OnlineManagerServer, EachTaskTheClientSendsIsTheOneTheServerRunsAndAnswersAsTheClientReads)
{
    // Makes the wait for tasks of a single request: the returned function pumps until no request
    // of that name is waiting.
    const auto noneWaits = [](const char* name) {
        return [name] { return OnlineServerScope::PumpUntilNoneWaits(name); };
    };
    const TaskStep steps[] = {
        {"a new player's id and key", [](OnlineManagerServer* t) { manager()->RequestPlayerId(t->player.GetPtr()); },
         noneWaits(OnlineManager::REQUEST_ID),
         [](OnlineManagerServer* t) {
             const int id = t->player->GetOnlineId();
             // Fatal, since the later steps send under this id; the loop below sees the failure
             // and stops.
             ASSERT_NE(id, -1);
             EXPECT_EQ(manager()->GetOnlineId(), id);
             EXPECT_FALSE(t->player->GetOnlineKey().empty());
             EXPECT_THAT(t->Listed("players"), testing::HasSubstr(std::to_string(id) + " ann\n"));
         }},
        {"the zoo, then its copy", [](OnlineManagerServer* t) { manager()->UploadZoo(t->player.GetPtr()); },
         [] { return Settles(OnlineManager::ZOO_UPLOAD); },
         [](OnlineManagerServer* t) {
             EXPECT_EQ(manager()->GetUploadOutcome(OnlineManager::ZOO_UPLOAD), OnlineManager::UPLOAD_SENT);
             std::istringstream zoos(t->Listed("zoos"));
             // If the server lists no zoo, the extraction finds the end of the text and leaves
             // both values at -1, so the comparison with the player's id fails.
             int player = -1;
             zoos >> t->zooId >> player;
             EXPECT_EQ(player, t->player->GetOnlineId());
         }},
        {"a picture, then its copy",
         [](OnlineManagerServer* t) {
             // The temporary stream is closed at the end of this statement, so the whole picture
             // is on disk before the upload opens the file.
             std::ofstream(t->player->GetPictureFileName(0), std::ios::binary) << GamePicturePng(160, 120, &Stripes);
             manager()->UploadPicture(t->player.GetPtr(), 0);
         },
         [] { return Settles(OnlineManager::PICTURE_UPLOAD); },
         [](OnlineManagerServer* t) {
             EXPECT_EQ(manager()->GetUploadOutcome(OnlineManager::PICTURE_UPLOAD), OnlineManager::UPLOAD_SENT);
             EXPECT_THAT(t->Listed("pictures"), testing::EndsWith(" " + std::to_string(t->player->GetOnlineId()) + "\n"));
         }},
        {"the statistics",
         [](OnlineManagerServer* t) {
             t->player->AddHearts(7);
             manager()->SendStats(t->player.GetPtr());
         },
         noneWaits(OnlineManager::SEND_STATS),
         [](OnlineManagerServer* t) {
             EXPECT_EQ(manager()->GetOnlineId(), t->player->GetOnlineId()) << "the server knew the player";
             const std::string page =
                 HttpClient().Request(t->server.BaseUrl() + "/gallery/zoo/" + std::to_string(t->zooId), HttpClient::Get).GetText();
             EXPECT_THAT(page, testing::HasSubstr("Hearts: 7"));
         }},
        {"the list of zoos",
         [](OnlineManagerServer* t) {
             // Registered before the request, since the check reads the reply's zoos out of this
             // very screen.
             Engine::Instance()->AddState("pet-list-zoos", t->list.GetPtr());
             manager()->RequestZooList();
         },
         noneWaits(OnlineManager::LIST_REQ),
         [](OnlineManagerServer* t) {
             EXPECT_EQ(t->list->GetMessage(), "") << "a list that holds zoos";
             EXPECT_EQ(t->list->GetNumZoos(), 1);
         }},
        {"the listed zoo downloaded",
         [](OnlineManagerServer* t) {
             Engine::Instance()->AddState("pet-main", t->play.GetPtr());
             Engine::Instance()->ChangeState("pet-list-zoos", Engine::CHANGE_NOW);
             // Entering the screen asks for the list again, so the entry is clicked only once the
             // list holds its zoo.
             ASSERT_TRUE(OnlineServerScope::PumpUntil([t] { return t->list->GetNumZoos() == 1; }));
             // Capturing starts here and ends in the check, so it covers everything printed while
             // the download is pumped.
             testing::internal::CaptureStdout();
             t->list->GetEntry(0)->GetChild(0)->Click();
         },
         noneWaits(OnlineManager::DOWNLOAD),
         [](OnlineManagerServer* t) {
             const std::string console = testing::internal::GetCapturedStdout();
             EXPECT_FALSE(t->list->IsDownloadPending());
             EXPECT_EQ(console.find("Zoo download failed"), std::string::npos) << console;
             EXPECT_EQ(console.find("refused"), std::string::npos) << console;
             EXPECT_EQ(Engine::Instance()->GetCurrentState().GetPtr(), t->play.GetPtr()) << "the downloaded zoo is played";
             // Fatal because the next line reads through the pointer.
             ASSERT_NE(GetPetPlayerInfo(0), nullptr);
             EXPECT_EQ(GetPetPlayerInfo(0)->GetName(), "game over");
         }},
    };
    for (const TaskStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.send(this);
        ASSERT_TRUE(step.done()) << "no reply in time";
        step.check(this);
        // An ASSERT inside a lambda leaves only that lambda, so the loop has to look for the
        // failure itself before going on to a step that builds on this one.
        if (HasFatalFailure()) {
            return;
        }
    }
}

} // namespace
