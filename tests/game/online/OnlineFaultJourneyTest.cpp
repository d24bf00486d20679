// The online screens from the program's start against a server that misbehaves: a reply that is
// no list of zoos, a listed zoo the game refuses and an upload the server does not say it took
// are each told on the screen and kept in the error log, and the game plays on.
#include "support/ProgramJourney.h"

#include "core/files/Localise.h"
#include "game/online/EsPetListOnlineZoos.h"
#include "game/online/EsPetUpload.h"
#include "game/online/OnlineManager.h"
#include "runtime/Engine.h"
#include "support/GameRunInput.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/record/PetPlayerInfo.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tovu;
using namespace TovuTest;

namespace
{

using Behaviour = LoopbackHttpServer::Behaviour;

constexpr int ONLINE_ZOOS = 3;
// The list's back button, under the zoos in the screen's middle; its first zoo.
constexpr float BACK_COLUMN = 12.0f;
constexpr float BACK_ROW = 13.0f;
constexpr float FIRST_ZOO_COLUMN = 12.0f;
constexpr float FIRST_ZOO_ROW = 4.0f;

class OnlineFaultJourney : public ProgramJourney
{
protected:
    OnlineFaultJourney() { extraSettings = "server " + online.Base() + "\n"; }

    LoopbackHttpServer& server() { return online.Server(); }
    // The zoo list entered from the main menu, its request answered.
    EsPetListOnlineZoos* EnterZooList()
    {
        Click(MENU_COLUMN, MenuItemRow(ONLINE_ZOOS));
        EXPECT_EQ(CurrentStateName(), "pet-list-zoos");
        EXPECT_TRUE(FramesUntil([] { return OnlineManager::Instance()->CountRequests(OnlineManager::LIST_REQ) == 0; }));
        Frames(SETTLE_FRAMES);
        return GetZooListScreen();
    }
};

TEST_F(OnlineFaultJourney, WhatTheServerGetsWrongIsToldOnTheScreenAndInTheLog)
{
    RunUntil("pet-title");
    Click(START_COLUMN, START_ROW);
    ASSERT_EQ(CurrentStateName(), "pet-main-menu");

    // A 200 page of another kind where the list should be.
    server().SetBehaviour(Behaviour::Fixed);
    server().SetFixedReply("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html><body>Welcome</body></html>");
    EsPetListOnlineZoos* list = EnterZooList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetNumZoos(), 0);
    EXPECT_EQ(list->GetMessage(), Localise("$$$112"));
    EXPECT_NE(save.Read("errors.txt").find("Zoo list request failed: the server's reply is not a list of zoos"),
              std::string::npos);
    Click(BACK_COLUMN, BACK_ROW);
    ASSERT_EQ(CurrentStateName(), "pet-main-menu");

    // A listed zoo that names a room outside the data folder: refused, and the list stays.
    server().SetBehaviour(Behaviour::Answer);
    server().SetZoos({{1, "A hostile zoo"}});
    server().SetZooData("// File version\n11\n2\nadd_room\n1\n../../outside.room\nadd-pet-player\n1\nplayer\n");
    list = EnterZooList();
    ASSERT_EQ(list->GetNumZoos(), 1);
    EXPECT_EQ(list->GetMessage(), "");
    Click(FIRST_ZOO_COLUMN, FIRST_ZOO_ROW);
    ASSERT_TRUE(FramesUntil([&] { return !list->IsDownloadPending() && !online.OfTask("5").empty(); }));
    Frames(SETTLE_FRAMES);
    EXPECT_EQ(CurrentStateName(), "pet-list-zoos");
    EXPECT_EQ(list->GetMessage(), Localise("$$$110"));
    EXPECT_NE(save.Read("errors.txt").find("The downloaded zoo was refused"), std::string::npos) << console;
    Click(BACK_COLUMN, BACK_ROW);
    ASSERT_EQ(CurrentStateName(), "pet-main-menu");

    // A new player's upload that the server answers 200 without saying it took it.
    PlayAsNewPlayer("ann");
    PetPlayerInfo* record = GetPetPlayerInfo(0);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return record->GetOnlineId() != -1; }));
    server().SetBehaviour(Behaviour::Fixed);
    server().SetFixedReply("HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n<?xml version=\"1.0\"?>\n<reply><status>full</status></reply>\n");
    Type("\x1b");
    ASSERT_EQ(CurrentStateName(), "pet-paused");
    Click(PAUSE_COLUMN, PauseItemRow(UPLOAD));
    ASSERT_EQ(CurrentStateName(), "pet-upload");
    OnlineManager* manager = OnlineManager::Instance();
    ASSERT_TRUE(FramesUntil([&] { return manager->GetUploadOutcome(OnlineManager::ZOO_UPLOAD) != OnlineManager::UPLOAD_WAITING; }));
    EXPECT_EQ(manager->GetUploadOutcome(OnlineManager::ZOO_UPLOAD), OnlineManager::UPLOAD_FAILED);
    EXPECT_TRUE(online.OfTask("6").empty()) << "no copy follows an upload the server did not take";
    EXPECT_NE(save.Read("errors.txt").find("UPLOAD FAILED: the server's reply does not say it took it"), std::string::npos);
    Frame();
    const auto* upload = dynamic_cast<const EsPetUpload*>(Engine::Instance()->GetCurrentState().GetPtr());
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(upload->GetMessage().substr(0, Localise("$$$20").size()), Localise("$$$20"));
}

} // namespace
