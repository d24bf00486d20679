/*
 * Sends characters through portals between three rooms and checks where they end up, which room
 * becomes current, which sounds play and which states enter the room. A portal holds a sphere and
 * the id of a destination, and the destination supplies the new placement and room. A player's
 * collision also changes the current room, while another object's collision refiles that object
 * alone. Tests that travel call LoadThreeRooms first, then add travellers to the loaded level. The
 * first tests cover the objects by themselves: reading, saving and placement.
 */
#include "world/WorldTestObjects.h"

#include "core/files/File.h"
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "support/EngineTesting.h"
#include "support/PortalFixture.h"
#include "world/characters/CharacterGameObject.h"
#include "world/play/EngineRunningBase.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "world/levels/Portal.h"
#include "world/objects/PortalDestination.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "world/objects/Target.h"

#include <gmock/gmock.h>

using namespace Tovu;
using namespace TovuTest;
using testing::ElementsAre;

namespace
{

// A character that logs its updates, as a traveller through portals.
class Traveller : public CharacterGameObject
{
public:
    explicit Traveller(int id) { SetId(id); }
    void Update() override
    {
        WorldLog().push_back("update " + std::to_string(GetId()));
        // The entry is logged before the hook runs, so an update that fires a portal still shows
        // up in the log.
        if (onUpdate) {
            onUpdate();
        }
    }
    // Empty unless a test sets it; it lets a test act in the middle of the running state's update
    // pass.
    std::function<void()> onUpdate;
};

class PortalTest : public PortalFixture
{
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        // The log is shared between tests, so entries left from an earlier one are dropped.
        WorldLog().clear();
        running = new EngineRunningBase;
        runningName = nameA + "-running";
        // The running state is registered with the Engine so that a room change made by a portal,
        // which goes to the Engine's states, reaches it as well.
        Engine::Instance()->AddState(runningName, running.GetPtr());
    }

    // The three rooms of LoadThreePortalRooms, room 0 current and entered.
    void LoadThreeRooms(int toRoom2 = 22)
    {
        // toRoom2 is the destination id given to the portal that leads to room 2. The default 22
        // exists there; a test passes another id, such as 99, to get a portal that leads nowhere.
        level = LoadThreePortalRooms(Folder(), nameA, toRoom2);
        ASSERT_TRUE(level);
        running->StartLevel();
        // Calls recorded during loading are dropped, so later counts of StartLevel cover the
        // portals alone.
        a->calls.clear();
        b->calls.clear();
    }

    // Null if the object with this id is not a Portal; the callers use the result without
    // checking, so they pass ids of portals in the loaded level.
    Portal* GetPortal(int id) { return dynamic_cast<Portal*>(Engine::Instance()->GetGameObject(id).GetPtr()); }

    RCPtr<Traveller> AddTraveller(int id, int room)
    {
        RCPtr<Traveller> traveller = new Traveller(id);
        // The room is set before the object is added, because adding files the object under the
        // room it names at that moment.
        traveller->SetRoomId(room);
        level->AddGameObject(traveller);
        return traveller;
    }

    RCPtr<EngineRunningBase> running;
    std::string runningName;
    RCPtr<Level> level;
};

TEST_F(PortalTest, BodiesFailWithTheirMessages)
{
    // A portal body is the sphere's x, y, z and radius, then the destination id. A destination
    // body is a position and three rotations: the last case has 1, 2, 3 as position, 0 and 90 for
    // X and Y, and stops before Z.
    const std::pair<std::string, std::string> cases[] = {
        {"portal\n1\n2\n3\n", "Failed to load bounding sphere radius"},
        {"portal\n1\n2\n3\n1.5\n", "Expected ID for portal destination."},
        {"portaldest\n1\n2\n3\n0\n90\n", "Expected orientation Z rotation."},
    };
    for (const auto& [body, message] : cases) {
        SCOPED_TRACE(message);
        Folder().Write("portal.txt", body);
        File in(false, File::IMPL_DATA);
        ASSERT_TRUE(in.OpenRead("portal.txt"));
        std::string type;
        // The type name is read here to choose the object; Load then starts at the line after it.
        ASSERT_TRUE(in.GetDataLine(&type));
        const RCPtr<GameObject> object = SingleGameObjectFactory::Instance()->Create(type);
        ASSERT_TRUE(object);
        const auto lines = ConsoleOutput([&] { EXPECT_FALSE(object->Load(in)); });
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), message);
    }
}

TEST_F(PortalTest, BodiesSaveAndLoadAgain)
{
    // The helpers take x and z and leave y at 0: the portal gets centre (1, 0, 2), radius 3 and
    // destination 44, the other object position (7, 0, 8) with a Y rotation of 90. Both are read
    // from one open file, so the first Load must stop exactly at the end of its own body.
    Folder().Write("portal.txt", PortalBody(1, 2, 3, 44) + DestinationBody(7, 8, 90));
    File in(false, File::IMPL_DATA);
    ASSERT_TRUE(in.OpenRead("portal.txt"));
    Portal portal;
    PortalDestination destination;
    ASSERT_TRUE(portal.Load(in));
    ASSERT_TRUE(destination.Load(in));

    File out(false, File::IMPL_STD);
    const std::string saved = Folder().File("saved.txt");
    ASSERT_TRUE(out.OpenWrite(saved, 0, false, false));
    EXPECT_TRUE(portal.Save(out));
    EXPECT_TRUE(destination.Save(out));
    ASSERT_TRUE(out.Close());
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // saved text begins with these lines.
    EXPECT_EQ(Folder().Read("saved.txt").rfind("// Portal b. sphere\n// Sphere x, y, z, r\n1.000000\n0.000000\n2.000000\n3.000000\n"
                                                 "// Portal destination ID\n44\n// Translation x, y, z\n",
                                                 0),
              0u);

    File again(false, File::IMPL_STD);
    ASSERT_TRUE(again.OpenRead(saved, false, false));
    Portal portal2;
    PortalDestination destination2;
    ASSERT_TRUE(portal2.Load(again));
    ASSERT_TRUE(destination2.Load(again));
    EXPECT_EQ(portal2.GetDestinationId(), 44);
    EXPECT_EQ(*portal2.GetBoundingSphere(), *portal.GetBoundingSphere());
    EXPECT_EQ(*destination2.GetOrientation(), Orientation(7, 0, 8, 0, 90, 0));
}

TEST_F(PortalTest, EachObjectKeepsItsOwnPlacementValues)
{
    Portal p1;
    Portal p2;
    p1.SetOrientation(Orientation(1, 0, 0, 0, 45, 0));
    p2.SetOrientation(Orientation(2, 0, 0, 0, 0, 0));
    const Orientation* o1 = p1.GetOrientation();
    const Orientation* o2 = p2.GetOrientation();
    EXPECT_NE(o1, o2);
    // A portal answers its position without rotation: the 45 degrees given above come back as 0.
    // The value is compared after the second portal was asked too, so a placement shared between
    // them would show as 2 here.
    EXPECT_EQ(*o1, Orientation(1, 0, 0, 0, 0, 0));

    // Destinations far apart do not meet.
    PortalDestination d1;
    PortalDestination d2;
    d1.SetOrientation(Orientation(0, 0, 0, 0, 0, 0));
    d2.SetOrientation(Orientation(50, 0, 0, 0, 0, 0));
    EXPECT_FALSE(d1.Intersects(&d2));
    EXPECT_FLOAT_EQ(d2.GetBoundingSphere()->GetRadius(), 1.0f);
    // The spheres have radius 1, so they meet while the centres are less than 2 apart: 1.5 does,
    // 50 does not. The sphere has to follow SetOrientation for this to change.
    d2.SetOrientation(Orientation(1.5f, 0, 0, 0, 0, 0));
    EXPECT_TRUE(d1.Intersects(&d2));
}

TEST_F(PortalTest, TargetAnswersItsPlacementAtTheSphereCentre)
{
    Target target;
    EXPECT_FALSE(target.IsVisible());
    target.SetOrientation(Orientation(1, 2, 3, 0, 90, 0));
    // Unlike a portal, a target keeps the rotation it was given, and its sphere moves along with
    // it.
    const Orientation* o = target.GetOrientation();
    EXPECT_EQ(o->GetVertex(), Vec3f(1, 2, 3));
    EXPECT_FLOAT_EQ(o->GetYRot(), 90.0f);
    EXPECT_EQ(target.GetBoundingSphere()->GetCentre(), Vec3f(1, 2, 3));
}

TEST_F(PortalTest, PlayerTakesTheDestinationAndItsRoomEveryStateEntersIt)
{
    LoadThreeRooms();
    const RCPtr<Traveller> player = AddTraveller(1, 0);
    // Portal 10 stands in room 0 and names destination 22, which lies in room 2 at (5, 0, 3) and
    // is turned by 180 degrees about Y.
    GetPortal(10)->OnPlayerCollision(player.GetPtr());
    EXPECT_THAT(sound->calls, ElementsAre("PlayWav " + File::GetRoot() + "navigate_40.wav 1.000000"));
    EXPECT_EQ(level->GetCurrentRoomId(), 2);
    EXPECT_EQ(running->GetLevel(), level);
    EXPECT_EQ(a->Count("StartLevel"), 1);
    EXPECT_EQ(b->Count("StartLevel"), 1);
    EXPECT_EQ(*player->GetOrientation(), Orientation(5, 0, 3, 0, 180, 0));

    // Back through the other portal.
    GetPortal(12)->OnPlayerCollision(player.GetPtr());
    EXPECT_EQ(level->GetCurrentRoomId(), 0);
    EXPECT_EQ(*player->GetOrientation(), Orientation(0, 0, -6, 0, 0, 0));
}

TEST_F(PortalTest, WithoutDestinationOrLevelOnlyTheSoundPlays)
{
    LoadThreeRooms(99);
    const RCPtr<Traveller> player = AddTraveller(1, 0);
    player->SetOrientation(Orientation(3, 0, 3, 0, 0, 0));
    GetPortal(10)->OnPlayerCollision(player.GetPtr());
    GetPortal(10)->OnCollision(player.GetPtr());
    GetPortal(10)->OnPlayerCollision(nullptr);
    GetPortal(10)->OnCollision(nullptr);
    // Two sounds for four calls: the two with a traveller play one each even though destination 99
    // does not exist, and the two with null play none.
    EXPECT_EQ(sound->calls.size(), 2u);
    EXPECT_EQ(level->GetCurrentRoomId(), 0);
    EXPECT_EQ(Engine::Instance()->GetGameObjectPlace(1), std::make_pair(4, 0));
    EXPECT_EQ(*player->GetOrientation(), Orientation(3, 0, 3, 0, 0, 0));
    EXPECT_EQ(a->Count("StartLevel"), 0);

    // A portal outside any level.
    Portal loose;
    Folder().Write("loose.txt", PortalBody(0, 0, 1, 22));
    File in(false, File::IMPL_DATA);
    ASSERT_TRUE(in.OpenRead("loose.txt"));
    ASSERT_TRUE(loose.Load(in));
    // Loading again with the default id means that destination 22 exists now, so what keeps the
    // player in place is that the portal belongs to no level.
    LoadThreeRooms();
    loose.OnPlayerCollision(player.GetPtr());
    EXPECT_EQ(level->GetCurrentRoomId(), 0);
    EXPECT_EQ(*player->GetOrientation(), Orientation(3, 0, 3, 0, 0, 0));
    EXPECT_EQ(sound->calls.size(), 3u);
}

TEST_F(PortalTest, AnotherObjectIsFiledInTheDestinationRoomAndTheRoomStays)
{
    LoadThreeRooms();
    const RCPtr<Traveller> other = AddTraveller(7, 0);
    GetPortal(10)->OnCollision(other.GetPtr());
    EXPECT_EQ(sound->calls.size(), 1u);
    EXPECT_EQ(level->GetCurrentRoomId(), 0);
    // The object is refiled from room 0 to room 2, and its own room id agrees with the filing. The
    // current room stays 0 and no state starts the level again, since the player did not move.
    EXPECT_EQ(Engine::Instance()->GetGameObjectPlace(7), std::make_pair(4, 2));
    EXPECT_EQ(other->GetRoomId(), 2);
    EXPECT_EQ(*other->GetOrientation(), Orientation(5, 0, 3, 0, 180, 0));
    EXPECT_EQ(a->Count("StartLevel"), 0);
}

TEST_F(PortalTest, APortalFiredDuringTheUpdateEndsTheOldRoomsPass)
{
    LoadThreeRooms();
    const RCPtr<Traveller> player = AddTraveller(1, 0);
    AddTraveller(2, 0);
    AddTraveller(3, 0);
    AddTraveller(30, 2);
    // The portal fires from inside the update of room 0, with travellers 2 and 3 still waiting for
    // their turn. The room is then no longer current, so the pass has to stop: neither they nor
    // traveller 30 of the new room may appear in this frame's log.
    player->onUpdate = [this, &player] { GetPortal(10)->OnPlayerCollision(player.GetPtr()); };
    running->Update();
    EXPECT_THAT(WorldLog(), ElementsAre("update 1"));

    // The next frame updates the new room's objects once each; the player, still filed in the
    // old room, is not among them.
    WorldLog().clear();
    running->Update();
    EXPECT_THAT(WorldLog(), ElementsAre("update 30"));
}

} // namespace
