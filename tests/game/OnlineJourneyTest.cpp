// The online side from the program's start, with the player's settings naming a loopback
// server: a new player's id, a picture from the yard's camera, the upload from the pause menu,
// the statistics at save and quit, and the zoo list that plays the uploaded zoo with its pets
// counted; the console and the error log hold nothing of the player's.
#include "support/ProgramJourney.h"

#include "core/File.h"
#include "core/FileImplMem.h"
#include "core/SaveDir.h"
#include "game/EsPetListOnlineZoos.h"
#include "game/OnlineManager.h"
#include "runtime/Engine.h"
#include "support/GameRunInput.h"
#include "world/LevelServer.h"
#include "zoo/ArtefactCamera.h"
#include "zoo/PetAccessors.h"
#include "zoo/PetCounters.h"
#include "zoo/PetPlayer.h"
#include "zoo/PetPlayerInfo.h"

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
    OnlineJourney()
    {
        extraSettings = "server " + online.Base() + "\n";
        online.Server().SetZoos({});
    }

    // Frames until done answers true.
    bool FramesUntil(const std::function<bool()>& done)
    {
        testing::internal::CaptureStdout();
        const bool reached = OnlineServerScope::PumpUntil(done, [&] { Frame(); });
        console += testing::internal::GetCapturedStdout();
        return reached;
    }
    std::string Param(const char* task, const char* name) const
    {
        const auto found = online.OfTask(task);
        return found.empty() ? std::string("(no task ") + task + ")" : LoopbackHttpServer::Parameter(found.back(), name);
    }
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
    PetPlayerInfo* record = GetPetPlayerInfo(0);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return record->GetOnlineId() == 42; }));
    EXPECT_EQ(Param("2", "playername"), "ann");

    // A picture with the yard's camera, used as when the avatar bumps into it: "z" looks
    // through it, a second "z" once the view has glided in takes the picture.
    const RCPtr<ArtefactCamera> camera = Engine::Instance()->GetGameObjectAs<ArtefactCamera>(CAMERA_ID);
    ASSERT_TRUE(camera);
    ASSERT_NE(GetPlayerObject(0), nullptr);
    GetPlayerObject(0)->SetUsedArtefact(camera.GetPtr());
    Type("z");
    Frames(SETTLE_FRAMES);
    Type("z");
    ASSERT_TRUE(FramesUntil([&] { return online.OfTask("7").size() == 1; }));
    std::ifstream picture(save.File("ann-img-0.png"), std::ios::binary);
    ASSERT_TRUE(picture.good());
    const std::string png((std::istreambuf_iterator<char>(picture)), {});
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(Param("4", "playerid"), "42");
    EXPECT_EQ(Param("4", "image"), png);
    EXPECT_EQ(Param("7", "playerid"), "42");
    EXPECT_EQ(online.Server().GetPictures(42), std::vector<std::string>{png});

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
    ASSERT_TRUE(FramesUntil([&] { return online.OfTask("6").size() == 1; }));
    EXPECT_EQ(Param("3", "playerid"), "42");
    EXPECT_EQ(Param("3", "level"), expected.GetMemImpl()->GetBuffer());
    EXPECT_EQ(Param("6", "playerid"), "42");
    Click(10.0f, 10.0f);
    ASSERT_EQ(CurrentStateName(), "pet-paused");

    Click(PAUSE_COLUMN, PauseItemRow(SAVE_AND_QUIT));
    ASSERT_EQ(CurrentStateName(), "achievements");
    ASSERT_TRUE(FramesUntil([&] { return online.OfTask("10").size() == 1; }));
    EXPECT_EQ(Param("10", "playerid"), "42");
    const RCPtr<PetPlayerInfo> saved = new PetPlayerInfo(0, "ann", false, false);
    ASSERT_TRUE(saved->LoadProgress());
    EXPECT_EQ(saved->GetOnlineId(), 42);
    RunUntil("pet-title");

    Click(START_COLUMN, START_ROW);
    ASSERT_EQ(CurrentStateName(), "pet-main-menu");
    Click(MENU_COLUMN, MenuItemRow(ONLINE_ZOOS));
    ASSERT_EQ(CurrentStateName(), "pet-list-zoos");
    EsPetListOnlineZoos* list = GetZooListScreen();
    ASSERT_TRUE(FramesUntil([&] { return list->GetNumZoos() == 1; }));
    Frames(SETTLE_FRAMES);
    // The first zoo button: the menu at top 3, left 7.5; the button 10 x 2.
    Click(12.0f, 4.0f);
    ASSERT_TRUE(FramesUntil([&] { return CurrentStateName() == "pet-main"; }));
    EXPECT_EQ(Param("5", "id"), "42");
    ASSERT_NE(GetPetPlayerInfo(0), nullptr);
    EXPECT_EQ(GetPetPlayerInfo(0)->GetName(), "game over");
    // The downloaded zoo's hatched herbivores are counted afresh, not on top of ann's.
    EXPECT_EQ(GetNumHerbivorePets(), herbivores);
    // Its items and pets have their names.
    const RCPtr<ArtefactCamera> downloaded = Engine::Instance()->GetGameObjectAs<ArtefactCamera>(CAMERA_ID);
    ASSERT_TRUE(downloaded);
    EXPECT_NE(downloaded.GetPtr(), camera.GetPtr());
    EXPECT_EQ(downloaded->GetName(), "SHUTTER");

    std::ifstream errors(save.File("errors.txt"));
    std::stringstream logged;
    logged << errors.rdbuf();
    for (const std::string& text : {console, logged.str()}) {
        EXPECT_EQ(text.find("ann"), std::string::npos) << text;
        EXPECT_EQ(text.find("playername"), std::string::npos);
        EXPECT_EQ(text.find("add-pet-player"), std::string::npos);
    }
}

} // namespace
