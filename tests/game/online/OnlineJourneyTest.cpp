// The online side from the program's start, with the player's settings naming the real server
// on a loopback port: a new player's id, a picture from the yard's camera, the upload from the
// pause menu, the statistics at save and quit, and the zoo list, which holds another player's
// zoo too and plays either with its pets counted; the console and the error log hold nothing
// of the player's.
#include "support/ProgramJourney.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/files/SaveDir.h"
#include "game/online/EsPetListOnlineZoos.h"
#include "game/online/OnlineManager.h"
#include "net/HttpClient.h"
#include "net/UrlEncode.h"
#include "net/XmlReader.h"
#include "runtime/Engine.h"
#include "support/GameRunInput.h"
#include "support/OnlineServerProcess.h"
#include "world/levels/LevelServer.h"
#include "zoo/items/ArtefactCamera.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetCounters.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int ONLINE_ZOOS = 3;
// The yard's camera in the first zoo.
constexpr int CAMERA_ID = 130;

class OnlineJourney : public ProgramJourney
{
protected:
    OnlineJourney() : server(serverData.Path().string(), "sqlite:")
    {
        started = server.Start();
        extraSettings = "server " + server.BaseUrl() + "/cgi-bin\n";
        OnlineManager::Instance()->UseServer(server.BaseUrl() + "/cgi-bin");
    }

    HttpResult Ask(const std::string& query) const
    {
        return HttpClient().Request(server.BaseUrl() + "/cgi-bin/vnx-online.pl?" + query, HttpClient::Get);
    }
    // Another player's zoo, uploaded as their game would: the shipped first zoo under "bob".
    bool UploadOtherZoo() const
    {
        const HttpResult id = Ask("task=2&playername=bob");
        const XmlNode document = ParseXml(id.GetText());
        const std::string* text = document.GetChild(0).GetChild(1).GetText(0);
        const std::string* key = document.GetChild(0).GetChild(2).GetText(0);
        if (!text || !key) {
            return false;
        }
        std::ifstream in(std::string(TOVU_BUILD_DATA_DIR) + "/level0.tovu2", std::ios::binary);
        const std::string level((std::istreambuf_iterator<char>(in)), {});
        const std::string script = server.BaseUrl() + "/cgi-bin/vnx-online.pl?";
        const std::string proof = "playerid=" + *text + "&key=" + *key;
        return HttpClient().Request(script + "task=3&" + proof + "&level=" + UrlEncodeValue(level), HttpClient::Post).GetSuccess() &&
               HttpClient().Request(script + "task=6&" + proof, HttpClient::Post).GetSuccess();
    }
    // The zoo the list names by that label: its id, or -1.
    int ListedZoo(const std::string& label) const
    {
        for (const OnlineZoo& zoo : ReadZooList(ParseXml(Ask("task=1").GetText()))) {
            if (zoo.label == label) {
                return zoo.id;
            }
        }
        return -1;
    }
    std::string Download(const int zooId) const
    {
        const XmlNode document = ParseXml(Ask("task=5&id=" + std::to_string(zooId)).GetText());
        const std::string* text = document.GetChild(0).GetChild(1).GetText(0);
        return text ? *text : "(none)";
    }

    TempDir serverData;
    OnlineServerProcess server;
    bool started = false;
};

TEST_F(OnlineJourney, ANewPlayerGetsAnIdUploadsTheZooSendsTheStatisticsAndFindsTheZooInTheList)
{
    RunUntil("pet-title");
    Click(START_COLUMN, START_ROW);
    ASSERT_EQ(CurrentStateName(), "pet-main-menu");
    Click(MENU_COLUMN, MenuItemRow(PLAY));
    ASSERT_EQ(CurrentStateName(), "get-name");
    Type("ann\r");
    RunUntil("pet-main");
    ASSERT_EQ(CurrentStateName(), "pet-main") << console;
    ASSERT_TRUE(started);
    PetPlayerInfo* record = GetPetPlayerInfo(0);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return record->GetOnlineId() != -1; }));
    const int id = record->GetOnlineId();
    EXPECT_NE(server.Admin({"list-players"}).find(std::to_string(id) + " ANN\n"), std::string::npos);
    OnlineManager* manager = OnlineManager::Instance();

    // A picture with the yard's camera, used as when the avatar bumps into it: "z" looks
    // through it, a second "z" once the view has glided in takes the picture.
    const RCPtr<ArtefactCamera> camera = Engine::Instance()->GetGameObjectAs<ArtefactCamera>(CAMERA_ID);
    ASSERT_TRUE(camera);
    ASSERT_NE(GetPlayerObject(0), nullptr);
    GetPlayerObject(0)->SetUsedArtefact(camera.GetPtr());
    Type("z");
    Frames(SETTLE_FRAMES);
    Type("z");
    ASSERT_TRUE(FramesUntil([&] { return manager->GetUploadOutcome(OnlineManager::PICTURE_UPLOAD) == OnlineManager::UPLOAD_SENT; }));
    std::ifstream picture(save.File("ANN-img-0.png"), std::ios::binary);
    ASSERT_TRUE(picture.good());
    const std::string png((std::istreambuf_iterator<char>(picture)), {});
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const std::string pictures = server.Admin({"list-pictures"});
    const std::size_t blank = pictures.find(' ');
    ASSERT_NE(blank, std::string::npos);
    EXPECT_EQ(pictures.substr(blank + 1), std::to_string(id) + "\n");
    const std::string served = HttpClient().Request(server.BaseUrl() + "/gallery/picture/" + pictures.substr(0, blank) + ".png", HttpClient::Get).GetText();
    EXPECT_TRUE(served.substr(served.find("\r\n\r\n") + 4) == png);

    // Another player's zoo is listed before this one is uploaded.
    ASSERT_TRUE(UploadOtherZoo());
    // A name the pencil gave goes up with the zoo.
    camera->SetName("SHUTTER");
    // The zoo as the level file would hold it.
    File expected(true, File::IMPL_MEM);
    expected.OpenWrite("memfile", LevelServer::FILE_VERSION, false);
    ASSERT_TRUE(LevelServer::Instance()->SaveFactory(&expected));
    const int herbivores = GetNumHerbivorePets();
    EXPECT_GT(herbivores, 0);
    Type("\x1b");
    ASSERT_EQ(CurrentStateName(), "pet-paused");
    Click(PAUSE_COLUMN, PauseItemRow(UPLOAD));
    ASSERT_EQ(CurrentStateName(), "pet-upload");
    ASSERT_TRUE(FramesUntil([&] { return manager->GetUploadOutcome(OnlineManager::ZOO_UPLOAD) == OnlineManager::UPLOAD_SENT; }));
    const int annZoo = ListedZoo("ANN's zoo");
    ASSERT_NE(annZoo, -1);
    EXPECT_NE(annZoo, id);
    // The game's XML reader hands over the text without the line end at its end.
    std::string level = expected.GetMemImpl()->GetBuffer();
    while (!level.empty() && level.back() == '\n') {
        level.pop_back();
    }
    EXPECT_TRUE(Download(annZoo) == level);
    EXPECT_NE(level.find("SHUTTER"), std::string::npos) << "the camera's name goes up with the zoo";
    Click(10.0f, 10.0f);
    ASSERT_EQ(CurrentStateName(), "pet-paused");

    Click(PAUSE_COLUMN, PauseItemRow(SAVE_AND_QUIT));
    ASSERT_EQ(CurrentStateName(), "achievements");
    ASSERT_TRUE(FramesUntil([&] { return manager->CountRequests(OnlineManager::SEND_STATS) == 0; }));
    const RCPtr<PetPlayerInfo> saved = new PetPlayerInfo(0, "ANN", false, false);
    ASSERT_TRUE(saved->LoadProgress());
    EXPECT_EQ(saved->GetOnlineId(), id);
    const std::string page = HttpClient().Request(server.BaseUrl() + "/gallery/zoo/" + std::to_string(annZoo), HttpClient::Get).GetText();
    EXPECT_NE(page.find("Hearts: " + std::to_string(saved->GetHearts())), std::string::npos) << page;
    RunUntil("pet-title");

    Click(START_COLUMN, START_ROW);
    ASSERT_EQ(CurrentStateName(), "pet-main-menu");
    Click(MENU_COLUMN, MenuItemRow(ONLINE_ZOOS));
    ASSERT_EQ(CurrentStateName(), "pet-list-zoos");
    EsPetListOnlineZoos* list = GetZooListScreen();
    ASSERT_TRUE(FramesUntil([&] { return list->GetNumZoos() == 2; }));
    Frames(SETTLE_FRAMES);
    // The newest first: ANN's zoo, then bob's. The menu at top 3, left 7.5; a button 10 x 2.
    Click(12.0f, 6.0f);
    ASSERT_TRUE(FramesUntil([&] { return CurrentStateName() == "pet-main"; }));
    ASSERT_NE(GetPetPlayerInfo(0), nullptr);
    EXPECT_EQ(GetPetPlayerInfo(0)->GetName(), "game over");
    ASSERT_NE(GetPlayerObject(0), nullptr);
    // The downloaded zoo's hatched herbivores are counted afresh, not on top of ann's.
    EXPECT_EQ(GetNumHerbivorePets(), herbivores);

    std::ifstream errors(save.File("errors.txt"));
    std::stringstream logged;
    logged << errors.rdbuf();
    for (const std::string& text : {console, logged.str()}) {
        EXPECT_EQ(text.find("ANN"), std::string::npos) << text;
        EXPECT_EQ(text.find("playername"), std::string::npos);
        EXPECT_EQ(text.find("add-pet-player"), std::string::npos);
    }
}

} // namespace
