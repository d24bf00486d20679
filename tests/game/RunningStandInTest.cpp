/*
 * Runs single frames of the running state over three rooms joined by portals, and checks which
 * objects were updated, which the player touched and in what order. The fixture registers the
 * state and loads the level; a test then adds its objects, calls StartLevel once and Update for
 * each frame. The objects' own overrides write a line for each call into one shared log, which the
 * tests compare with what they expect.
 */
#include "core/Orientation.h"
#include "game/EsRunningStandIn.h"
#include "runtime/Engine.h"
#include "support/PortalFixture.h"
#include "support/RoomFiles.h"
#include "world/CharacterGameObject.h"
#include "world/Level.h"
#include "world/Target.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;
using testing::ElementsAre;

namespace
{

// The objects have no link to the fixture, so they write to this static. It lives on from test to
// test, which is why SetUp empties it.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// A sphere of radius 1 that notes its updates and the player's touches.
class Toucher : public Target
{
public:
    Toucher(const int id, const float x, const float z, const int state)
    {
        SetId(id);
        SetState(state);
        SetOrientation(Orientation(x, 0, z, 0, 0, 0));
        GetBoundingSphere()->SetRadius(1.0f);
    }
    // The base class's update is not called, so an object stays where the test put it.
    void Update() override { Log().push_back("update " + std::to_string(GetId())); }
    void OnPlayerCollision(CharacterGameObject* player) override
    {
        Log().push_back("touch " + std::to_string(GetId()) + " by " + std::to_string(player->GetId()));
    }
};

// Character 1, noting its updates.
class Player : public CharacterGameObject
{
public:
    // The state looks for the player by this id; the last test shows a frame without it.
    Player() { SetId(kStandInPlayerId); }
    void Update() override { Log().push_back("update " + std::to_string(GetId())); }
};

class RunningStandInTest : public PortalFixture
{
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        Log().clear();
        Engine::Instance()->AddState(nameA + "-running", running.GetPtr());
        level = LoadThreePortalRooms(Folder(), nameA);
        ASSERT_TRUE(level);
    }

    // The room is set first, so the object already carries it when the level takes it in.
    void Add(const RCPtr<GameObject>& object, const int room)
    {
        object->SetRoomId(room);
        level->AddGameObject(object);
    }
    // The player at (x, 0, z), filed in the room.
    RCPtr<Player> AddPlayer(const float x, const float z, const int room)
    {
        RCPtr<Player> player = new Player;
        player->SetOrientation(Orientation(x, 0, z, 0, 0, 0));
        Add(player, room);
        return player;
    }
    std::vector<std::string> Touches() const
    {
        std::vector<std::string> touches;
        for (const std::string& line : Log()) {
            // Searching from position 0 only makes this a test of how the line starts; the touches
            // keep their order.
            if (line.rfind("touch", 0) == 0) {
                touches.push_back(line);
            }
        }
        return touches;
    }

    RCPtr<EsRunningStandIn> running = new EsRunningStandIn;
    RCPtr<Level> level;
};

TEST_F(RunningStandInTest, ThePlayerIsFiledInTheCurrentRoomAndTouchesWhatItMeetsThere)
{
    // Filed in room 2 while room 0 is current, as a portal leaves it.
    AddPlayer(0, 0, 2);
    // With the player at the origin, 5 and 3 are within reach and 4, 20 away, is not. Objects 7
    // and 8 overlap the player but are removed or dying, and 6 overlaps it from another room.
    Add(new Toucher(5, 0, 0, GameObject::STATE_INITIAL), 0);
    Add(new Toucher(3, 0.5f, 0, GameObject::STATE_NOT_COLLIDED), 0);
    Add(new Toucher(4, 20, 0, GameObject::STATE_INITIAL), 0);
    Add(new Toucher(7, 0, 0, GameObject::STATE_REMOVED), 0);
    Add(new Toucher(8, 0, 0, GameObject::STATE_DYING), 0);
    Add(new Toucher(6, 0, 0, GameObject::STATE_INITIAL), 1);
    running->StartLevel();
    running->Update();
    EXPECT_EQ(Engine::Instance()->GetGameObjectPlace(kStandInPlayerId), std::make_pair(level->GetId(), 0));
    EXPECT_THAT(Log(), testing::Contains("update 1"));
    // Object 5 was added before 3, yet 3 is touched first: the pass goes by id, not by order of
    // adding.
    EXPECT_THAT(Touches(), ElementsAre("touch 3 by 1", "touch 5 by 1"));
}

TEST_F(RunningStandInTest, APortalEndsThePassAndTheNextFrameUpdatesTheNewRoomOnce)
{
    // The player stands in portal 10 of room 0, between two objects it also meets.
    const RCPtr<Player> player = AddPlayer(0, -10, 0);
    // The ids put these two on either side of portal 10. Object 5 is touched, the portal then
    // changes the room, and 11 is not reached although it stands on the same spot.
    Add(new Toucher(5, 0, -10, GameObject::STATE_INITIAL), 0);
    Add(new Toucher(11, 0, -10, GameObject::STATE_INITIAL), 0);
    Add(new Toucher(30, 20, 20, GameObject::STATE_INITIAL), 2);
    running->StartLevel();
    running->Update();
    EXPECT_THAT(Touches(), ElementsAre("touch 5 by 1"));
    EXPECT_EQ(level->GetCurrentRoomId(), 2);
    EXPECT_EQ(running->GetLevel(), level);
    EXPECT_EQ(*player->GetOrientation(), Orientation(5, 0, 3, 0, 180, 0));
    EXPECT_EQ(sound->calls.size(), 1u);

    Log().clear();
    running->Update();
    // The whole log is compared: one update each for the player and 30, none for room 0's objects,
    // and no touch, as 30 at (20, 20) is far from the player at (5, 3).
    EXPECT_THAT(Log(), ElementsAre("update 1", "update 30"));
    EXPECT_EQ(Engine::Instance()->GetGameObjectPlace(kStandInPlayerId), std::make_pair(level->GetId(), 2));
}

TEST_F(RunningStandInTest, WithoutCharacterOneTheFrameIsTheRunningStates)
{
    // No player is added, so the room's object is updated once and nothing is touched, though it
    // stands at the origin.
    Add(new Toucher(5, 0, 0, GameObject::STATE_INITIAL), 0);
    running->StartLevel();
    running->Update();
    EXPECT_THAT(Log(), ElementsAre("update 5"));
}

} // namespace
