// The first zoo's doorways as a player meets them, on the shipped data and the real renderer, in
// a game started as a new player starts it: every room the avatar walks into through a doorway
// shows, from where it comes in, a doorway back, which the play camera sees and a click on it
// (on what is drawn there) takes the avatar back to the room it came from; and every room is
// reached so.
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "scene/solids/SolidComposite.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/PlayView.h"
#include "support/TempDir.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "world/levels/Portal.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetAccessors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int MOST_FRAMES = 3000;
// Frames of play before the first click: the avatar has landed and the camera looked down.
constexpr int FIRST_FRAME = 120;
// Frames for the camera to settle on the avatar where it stands.
constexpr int SETTLE_FRAMES = 45;
// Frames a walk through a doorway (or up to an item) may take.
constexpr int WALK_FRAMES = 300;
// The middle of a doorway over its foot: it is 2.4 high.
constexpr float DOORWAY_MIDDLE = 1.2f;
// How near the doorway's middle the point that a click on it aims at lies: it is 2 wide.
constexpr float ON_THE_DOORWAY = 1.1f;
// Fewer pixels of a doorway than this are no way out that a player sees.
constexpr int MOST_HIDDEN = 100;
// The first zoo's rooms.
constexpr int YARD = 0;
constexpr int HALL = 1;

float FlatDistance(const Vec3f& a, const Vec3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// One walk through a doorway, from one room to another.
struct Leg
{
    int from;
    int to;
};

struct Seen
{
    int from;
    int to;
    // The doorway's pixels on the screen; enough of them, and the click on them aimed at it.
    int shown = 0;
    bool inView = false;
    bool aimed = false;
    float aimOff = -1.0f;
    int arrived = -1;
};

std::vector<Leg> g_legs;
std::vector<Seen> g_seen;
size_t g_leg = 0;
int g_legFrame = 0;
Vec3f g_doorway;
int g_frames = 0;
int g_playFrames = 0;
int g_rooms = 0;

Engine* Eng() { return Engine::Instance(); }

RCPtr<Level> CurrentLevel() { return LevelServer::Instance()->GetCurrentLevel(); }

int RoomNow() { return CurrentLevel()->GetCurrentRoomId(); }

// The room each portal of the room leads to, by the portal.
std::vector<std::pair<Portal*, int>> PortalsOf(const int room)
{
    std::vector<std::pair<Portal*, int>> portals;
    for (const auto& [id, object] : Eng()->GetGameObjectsInRoom(CurrentLevel()->GetId(), room)) {
        if (auto* portal = dynamic_cast<Portal*>(object.GetPtr())) {
            portals.emplace_back(portal, Eng()->GetGameObjectPlace(portal->GetDestinationId()).second);
        }
    }
    return portals;
}

// Into each room a doorway of the yard leads, and back.
std::vector<Leg> Legs()
{
    std::vector<Leg> legs;
    for (const auto& [portal, to] : PortalsOf(YARD)) {
        if (to != YARD) {
            legs.push_back({YARD, to});
            legs.push_back({to, YARD});
        }
    }
    return legs;
}

// The room's drawn doorway nearest the portal that leads there, and its middle.
SolidComponent* DoorwayTo(const int from, const int to, Vec3f* middle)
{
    Portal* leading = nullptr;
    for (const auto& [portal, room] : PortalsOf(from)) {
        if (room == to) {
            leading = portal;
        }
    }
    Room* room = CurrentLevel()->GetRoom(from);
    auto* scene = room ? dynamic_cast<SolidComposite*>(room->GetScene().GetPtr()) : nullptr;
    if (!leading || !scene) {
        return nullptr;
    }
    const Vec3f& at = leading->GetBoundingSphere()->GetCentre();
    SolidComponent* doorway = nullptr;
    float nearest = 0.0f;
    for (int i = 0; i < scene->GetNumChildren(); ++i) {
        SolidComponent* part = scene->GetChild(i).GetPtr();
        const Orientation& placed = part->GetOrientation();
        const Vec3f foot(placed.GetX(), placed.GetY(), placed.GetZ());
        if (part->GetName() == "doorway.leaf" && (!doorway || FlatDistance(foot, at) < nearest)) {
            doorway = part;
            nearest = FlatDistance(foot, at);
            *middle = foot + Vec3f(0.0f, DOORWAY_MIDDLE, 0.0f);
        }
    }
    return doorway;
}

// The pixels of the current frame where the doorway shows: those that change clearly when it is
// lifted far out of sight.
std::vector<bool> Shown(SolidComponent& doorway)
{
    const std::vector<unsigned char> with = DrawnAgain();
    Orientation& placed = doorway.GetOrientation();
    placed.SetY(placed.GetY() + 1000.0f);
    const std::vector<unsigned char> without = DrawnAgain();
    placed.SetY(placed.GetY() - 1000.0f);
    return Changed(with, without);
}

void LegStep()
{
    PetPlayer* avatar = GetPlayerObject(0);
    const Leg& leg = g_legs[g_leg];
    Seen& seen = g_seen.back();
    if (g_legFrame == SETTLE_FRAMES) {
        SolidComponent* doorway = DoorwayTo(leg.from, leg.to, &g_doorway);
        if (!doorway) {
            seen.arrived = RoomNow();
            g_legFrame = 0;
            ++g_leg;
            return;
        }
        const auto pixel = MiddleOf(Shown(*doorway), &seen.shown);
        seen.inView = seen.shown >= MOST_HIDDEN;
        if (seen.inView) {
            PressAtPixel(pixel);
        }
    } else if (g_legFrame == SETTLE_FRAMES + 1) {
        seen.aimOff = FlatDistance(avatar->GetDestination(), g_doorway);
        seen.aimed = seen.inView && avatar->IsWalking() && seen.aimOff < ON_THE_DOORWAY;
        PressLeftButton(false);
    } else if (g_legFrame > SETTLE_FRAMES + 1 && (RoomNow() != leg.from || g_legFrame > SETTLE_FRAMES + WALK_FRAMES)) {
        seen.arrived = RoomNow();
        g_legFrame = 0;
        ++g_leg;
        return;
    }
    ++g_legFrame;
}

void Play()
{
    ++g_playFrames;
    if (!GetPlayerObject(0)) {
        return;
    }
    QuietHints();
    if (g_playFrames == FIRST_FRAME) {
        g_rooms = CurrentLevel()->GetRoomCount();
        ParkEveryPet(HALL + 1);
        g_legs = Legs();
    }
    if (g_playFrames < FIRST_FRAME) {
        return;
    }
    if (g_leg >= g_legs.size()) {
        RequestQuit();
        return;
    }
    if (g_legFrame == 0) {
        g_seen.push_back({g_legs[g_leg].from, g_legs[g_leg].to});
    }
    LegStep();
}

void AfterFrame() { StepIntoPlay(&g_frames, &Play, MOST_FRAMES); }

} // namespace

TEST(Doorways, EveryRoomShowsADoorwayBackThatAClickOnItWalksThrough)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_FALSE(g_legs.empty()) << "the yard has a doorway";
    ASSERT_EQ(g_seen.size(), g_legs.size()) << "every walk ran";
    std::set<int> reached{YARD};
    std::vector<std::string> wrong;
    for (const Seen& seen : g_seen) {
        std::ostringstream what;
        what << "from room " << seen.from << " to room " << seen.to << ": ";
        if (!seen.inView) {
            what << "the doorway is not in view (" << seen.shown << " pixels)";
            wrong.push_back(what.str());
        } else if (!seen.aimed) {
            what << "a click on the doorway aims " << seen.aimOff << " from it";
            wrong.push_back(what.str());
        } else if (seen.arrived != seen.to) {
            what << "the walk ends in room " << seen.arrived;
            wrong.push_back(what.str());
        }
        reached.insert(seen.arrived);
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
    EXPECT_EQ(static_cast<int>(reached.size()), g_rooms) << "every room is walked into";
}
