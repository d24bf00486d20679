// The online items: the fifth items of the main and pause menus when the settings name a
// server, and the upload screen they lead to.
#include "support/GuiTesting.h"
#include "support/OnlineTesting.h"
#include "support/RecordingStyle.h"
#include "support/RoomFiles.h"

#include "core/state/GameState.h"
#include "core/files/StringTable.h"
#include "game/screens/EsPetMainMenu.h"
#include "game/screens/EsPetPaused.h"
#include "game/online/EsPetUpload.h"
#include "game/play/LevelWorkerAddPetPlayer.h"
#include "game/online/OnlineManager.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/PetPlayerInfo.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace Tovu;
using namespace TovuTest;

namespace
{

using Behaviour = LoopbackHttpServer::Behaviour;

// Runs the menus and the upload screen against a loopback HTTP server and checks both what the
// player reads and what the server received. The fixture writes a small zoo and the menu files,
// registers the real upload screen between two recording states, and gives one record an online
// id. Entering the screen starts the uploads; frames must then be run for replies to be handled,
// which PumpUntil does until the manager's request counts reach zero. Tests that need a zoo to
// send load the level first.
constexpr int KEY_ESCAPE = 27;

// The upload screen is the real one, while the pause and the zoo list are recording states, enough
// to tell which state is current after a click or key.
class OnlineItems : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_NE(AddCheriFace(), nullptr);
        RegisterSceneComponentTypes();
        LevelWorkerAddPetPlayer::Register();
        goodZoo = WriteAvatarRoom(Folder());
        // WriteAvatarRoom puts the room into the folder and returns the level text that uses it,
        // so the level can be loaded by name later.
        Folder().Write("zoo.lvl", goodZoo);
        Folder().Write("player-name-button.txt", "// File version\n1\n0\n8\n2\n0\n0\nItem\nface\n1\n");
        // The number before the labels is the count of items. The online files hold one more: Zoos
        // goes in before Quit, and Upload goes at the end. The menu test finds the items by these
        // positions, so a change of order here must be made there too.
        Folder().Write("pet-main-menu.txt", "// File version\n1\n4\nPlay\nPlayers\nOptions\nQuit\n");
        Folder().Write("pet-main-menu-online.txt", "// File version\n1\n5\nPlay\nPlayers\nOptions\nZoos\nQuit\n");
        Folder().Write("pet-pause-menu.txt", "// File version\n1\n4\nBack\nOptions\nSave\nAchievements\n");
        Folder().Write("pet-pause-menu-visit.txt", "// File version\n1\n4\nBack\nOptions\nQuit\nAchievements\n");
        Folder().Write("pet-pause-menu-online.txt", "// File version\n1\n5\nBack\nOptions\nSave\nAchievements\nUpload\n");
        Engine* engine = Engine::Instance();
        engine->AddState("pet-upload", upload.GetPtr());
        engine->AddState("pet-paused", paused.GetPtr());
        engine->AddState("pet-list-zoos", zoos.GetPtr());
        records()->ClearPlayerInfos();
        record = new PetPlayerInfo(0, "uploader", false, false);
        records()->AddPlayerInfo(record.GetPtr());
        record->SetOnlineId(21);
        // The record and the manager carry the same id; the test of the messages sets both to -1
        // to show that nothing can then be sent.
        OnlineManager::Instance()->SetOnlineId(21);
    }
    void TearDown() override
    {
        // The picture is a real file, so it is removed lest the next test find one it did not
        // write.
        std::filesystem::remove(record->GetPictureFileName(0));
        records()->ClearPlayerInfos();
        // Clears the server's address, which the menu test changes, so that later tests do not see
        // the online items.
        records()->SetValue("server", "", false);
        Engine::Instance()->ClearGameObjects();
        LevelServer::Instance()->ClearCache();
        GuiTest::TearDown();
    }
    static GameState* records() { return Engine::Instance()->GetGameState(); }
    LoopbackHttpServer& server() { return online.Server(); }

    OnlineServerScope online;
    std::string goodZoo;
    RCPtr<EsPetUpload> upload = new EsPetUpload;
    RCPtr<RecordingState> paused = new RecordingState;
    RCPtr<RecordingState> zoos = new RecordingState;
    RCPtr<PetPlayerInfo> record;
};

TEST_F(OnlineItems, TheMenusOfferTheOnlineItemsOnlyWhenTheSettingsNameAServer)
{
    struct Case
    {
        const char* what;
        std::string server;
        int items;
    };
    // The built-in base counts as no server: only an address that differs from it brings the fifth
    // item.
    const Case cases[] = {
        {"no server", "", 4},
        {"the built-in base", kDefaultServerBase, 4},
        {"a server of the player's", online.Base(), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the menus are loaded, and new menus are made for each case, so that each load
        // sees this case's server.
        records()->SetValue("server", c.server, false);
        RCPtr<EsPetMainMenu> menu = new EsPetMainMenu;
        ASSERT_TRUE(LoadState(*menu)) << console;
        EXPECT_EQ(menu->GetMenu()->GetNumChildren(), c.items);
        RCPtr<EsPetPaused> pause = new EsPetPaused;
        ASSERT_TRUE(LoadState(*pause)) << console;
        EXPECT_EQ(pause->GetMenu()->GetNumChildren(), c.items);
        if (c.items == 5) {
            // Quit stays last: the zoos come before it.
            menu->GetMenu()->GetChild(3)->Click();
            EXPECT_EQ(Current(), zoos.GetPtr());
            EXPECT_EQ(menu->GetMenu()->GetChild(4)->GetCallback(), &RequestQuit);
            pause->GetMenu()->GetChild(4)->Click();
            EXPECT_EQ(Current(), upload.GetPtr());
        }
    }
}

TEST_F(OnlineItems, EachEntrySendsTheZooAndTheFirstPictureWhileNoneWait)
{
    int answer = LevelFactory::STEP_MORE;
    // LoadLevel does its work in steps and answers STEP_MORE until it ends. The loop stops on
    // failure as well as on success, so the answer is checked after it.
    while (answer == LevelFactory::STEP_MORE) {
        answer = LevelServer::Instance()->LoadLevel("zoo.lvl", false, 0, false);
    }
    ASSERT_EQ(answer, LevelFactory::STEP_DONE);
    std::ofstream(record->GetPictureFileName(0), std::ios::binary) << "PNG bytes";
    // The server keeps its replies back, so the first pair of uploads is still under way when the
    // screen is entered again.
    server().SetBehaviour(Behaviour::Hold);
    Enter(*upload);
    EXPECT_FALSE(upload->GetMessage().empty());
    // Back to the pause by a click, then in again at once: the first pair still waits.
    ClickCell(10.0f, 10.0f);
    EXPECT_EQ(Current(), paused.GetPtr());
    Enter(*upload);
    ASSERT_TRUE(server().WaitForHeld(2, std::chrono::seconds(10)));
    // Two entries have been made, but only the zoo and the picture of the first are waiting; a
    // second pair would make this 4.
    EXPECT_EQ(OnlineManager::Instance()->CountRequests(OnlineManager::UPLOAD), 2);
    server().Release();
    // Both kinds are added up because the uploads being finished says nothing about the copy
    // requests, which must have ended too before the tasks are counted.
    ASSERT_TRUE(OnlineServerScope::PumpUntil([] {
        return OnlineManager::Instance()->CountRequests(OnlineManager::UPLOAD) +
                   OnlineManager::Instance()->CountRequests(OnlineManager::COPY_UPLOADED_FILE) == 0;
    }, [&] { RunFrame(); }));
    // One request of each task, although the screen was entered twice.
    EXPECT_EQ(online.OfTask("3").size(), 1u);
    EXPECT_EQ(online.OfTask("4").size(), 1u);
    EXPECT_EQ(online.OfTask("6").size(), 1u);
    EXPECT_EQ(online.OfTask("7").size(), 1u);
    EXPECT_EQ(LoopbackHttpServer::Parameter(online.OfTask("4").at(0), "image"), "PNG bytes");
    EXPECT_EQ(server().GetPictures(21), std::vector<std::string>{"PNG bytes"});

    // Once they are done, an entry sends two more; a key pressed and released leaves.
    Enter(*paused);
    Enter(*upload);
    // The two go on their own connections: either may reach the server first.
    ASSERT_TRUE(OnlineServerScope::PumpUntil(
        [&] { return online.OfTask("6").size() == 2 && online.OfTask("7").size() == 2; }, [&] { RunFrame(); }));
    // Both halves are needed: a release without a press before it leaves the screen up, as the
    // last test shows.
    Engine::Instance()->OnKey(KEY_ESCAPE, true);
    Engine::Instance()->OnKey(KEY_ESCAPE, false);
    EXPECT_EQ(Current(), paused.GetPtr());
}

// The screen tells what became of the zoo and of the first picture, and that a click goes back;
// with no picture taken it says so and sends none.
TEST_F(OnlineItems, TheScreenTellsWhetherTheZooAndThePictureWereSentOrFailed)
{
    // After the version come the count of strings, 8, and then each string with its number.
    // Distinct texts let the test tell from the message alone which string the screen chose for
    // the zoo, the picture and the way back.
    Folder().Write("upload-strings.txt", "// File version\n11\n8\n18=zoo sending\n19=zoo sent\n20=zoo failed\n"
                                         "30=picture sending\n31=picture sent\n32=picture failed\n33=no picture\n"
                                         "34=click to go back\n");
    ASSERT_TRUE(StringTable::Load("upload-strings.txt"));
    int answer = LevelFactory::STEP_MORE;
    while (answer == LevelFactory::STEP_MORE) {
        answer = LevelServer::Instance()->LoadLevel("zoo.lvl", false, 0, false);
    }
    ASSERT_EQ(answer, LevelFactory::STEP_DONE);
    struct Case
    {
        const char* what;
        Behaviour behaviour;
        std::string fixed;  // the reply to every request, for Behaviour::Fixed
        bool picture;
        const char* waiting;
        const char* done;
    };
    // Cases that expect a failure must use this very pointer, since the check of the error log
    // below compares c.done with it by address and not by text.
    const char* const failed = "zoo failed\npicture failed\nclick to go back";
    // Only the status line and the blank line that ends the headers; the cases append their own
    // bodies.
    const std::string ok = "HTTP/1.0 200 OK\r\n\r\n";
    const Case cases[] = {
        {"answered", Behaviour::Answer, "", true, "zoo sending\npicture sending\nclick to go back",
         "zoo sent\npicture sent\nclick to go back"},
        {"no picture", Behaviour::Answer, "", false, "zoo sending\nno picture\nclick to go back",
         "zoo sent\nno picture\nclick to go back"},
        {"no answer", Behaviour::CloseWithoutReply, "", true, "zoo sending\npicture sending\nclick to go back", failed},
        // A 2xx reply that does not say the server took the upload took nothing.
        {"a page that is no reply", Behaviour::Fixed, ok + "<html>Sorry, we are closed.</html>", true,
         "zoo sending\npicture sending\nclick to go back", failed},
        {"no content", Behaviour::Fixed, "HTTP/1.0 204 No Content\r\n\r\n", true,
         "zoo sending\npicture sending\nclick to go back", failed},
        {"a status other than ok", Behaviour::Fixed, ok + "<?xml version=\"1.0\"?>\n<reply><status>full</status></reply>\n",
         true, "zoo sending\npicture sending\nclick to go back", failed},
        {"ok out of its place", Behaviour::Fixed, ok + "<?xml version=\"1.0\"?>\n<reply><error/><status>ok</status></reply>\n",
         true, "zoo sending\npicture sending\nclick to go back", failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed in each case, because the case before may have left a picture and "no picture"
        // needs there to be none.
        std::filesystem::remove(record->GetPictureFileName(0));
        if (c.picture) {
            std::ofstream(record->GetPictureFileName(0), std::ios::binary) << "PNG bytes";
        }
        // A line of its own before each case: the log folds a line that repeats the last.
        const std::string mark = std::string("case: ") + c.what;
        Engine::Instance()->ReportError(mark);
        server().SetBehaviour(c.behaviour);
        server().SetFixedReply(c.fixed);
        // The server's list of requests grows over all the cases, so the count is taken before the
        // entry and only the difference is checked.
        const size_t pictures = online.OfTask("4").size();
        Enter(*upload);
        // Read before a frame has run, so this is the text shown while the requests wait. Without
        // a picture the second line is already final.
        EXPECT_EQ(upload->GetMessage(), c.waiting);
        ASSERT_TRUE(OnlineServerScope::PumpUntil([] {
            return OnlineManager::Instance()->CountRequests(OnlineManager::UPLOAD) +
                       OnlineManager::Instance()->CountRequests(OnlineManager::COPY_UPLOADED_FILE) == 0;
        }, [&] { RunFrame(); }));
        // One more frame after the last request has ended, so that the screen has had a turn to
        // take up the result before its message is read.
        RunFrame();
        EXPECT_EQ(upload->GetMessage(), c.done);
        EXPECT_EQ(online.OfTask("4").size(), pictures + (c.picture ? 1u : 0u)) << "a picture request";
        // Each failure is in the error log too.
        const std::string log = Folder().Read("errors.txt");
        // The search starts at this case's mark, so a failure logged by an earlier case is not
        // taken for one of this case. Successful cases must log none.
        EXPECT_EQ(log.find("UPLOAD FAILED: ", log.find(mark)) != std::string::npos, c.done == failed) << log;
        // Leaves the screen, so that the next case enters it anew and sends again.
        Enter(*paused);
    }
    // Without an online id nothing can be sent.
    OnlineManager::Instance()->SetOnlineId(-1);
    record->SetOnlineId(-1);
    Enter(*upload);
    // No frame is run: the failure shows at once on entry. The last case left its picture on disk,
    // so the second line tells of a failure and not of a missing picture.
    EXPECT_EQ(upload->GetMessage(), "zoo failed\npicture failed\nclick to go back");
}

// The result is told over the screens' style, as every menu screen draws it, not as bare text
// on black.
TEST_F(OnlineItems, TheResultIsDrawnInTheScreensStyle)
{
    const RCPtr<RecordingStyle> style = new RecordingStyle;
    SetScreenStyle(style.GetPtr());
    Enter(*upload);
    upload->Draw();
    upload->Draw2d();
    // Taken out before the local style goes out of scope, so that no later drawing uses it.
    SetScreenStyle(nullptr);
    // ElementsAre also fixes the order and the number: Draw and Draw2d together make these four
    // calls and no others.
    EXPECT_THAT(style->calls,
                testing::ElementsAre("background", "foreground", "overlay background", "overlay foreground"));
}

TEST_F(OnlineItems, TheReleaseOfTheClickThatOpenedTheScreenDoesNotLeaveIt)
{
    Enter(*upload);
    // Only releases are sent here, of the button and then of a key. Neither had its press on this
    // screen, so neither may count as the player's wish to go back.
    Engine::Instance()->OnMouseButton(false, false, false);
    Engine::Instance()->OnKey(KEY_ESCAPE, false);
    EXPECT_EQ(Current(), upload.GetPtr());
}

} // namespace
