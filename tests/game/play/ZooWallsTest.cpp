// Nothing leaves the shipped zoo's rooms: the avatar, a pet and the dinosaur driven into every
// corner and along every wall of the yard and the hall, at walking and at running speed, and
// items dropped there, all stay inside the walls and on the floor; yet the avatar still steps
// up onto a ramp and over it. From the program's start on the build's data, the pets not driven
// parked out of the way.
#include "support/DriveTo.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/ZooJourney.h"

#include "core/maths/CollisionVolume.h"
#include "runtime/Engine.h"
#include "world/characters/Behaviour.h"
#include "world/levels/Level.h"
#include "world/levels/Room.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/items/PetTakeable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The first zoo's cat (a herbivore of full size), its dinosaur, its crate and the hall's fruit.
constexpr int CAT = 5002;
constexpr int DINOSAUR = 5007;
constexpr int CRATE = 110;
constexpr int HALL_FRUIT_ROOM = HALL;

enum Mover { AVATAR_WALKING, AVATAR_RUNNING, PET_WALKING, PET_RUNNING, DINOSAUR_RUNNING, CRATE_DROPPED, FRUIT_DROPPED };
const char* const MOVER_NAMES[] = {"avatar walking", "avatar running", "cat walking", "cat running",
                                   "dinosaur running", "crate dropped", "fruit dropped"};

// A drive: from a point inside the room towards one outside it, past a corner or a wall.
struct Drive
{
    int room;
    const char* where;
    Vec3f from;
    Vec3f towards;
};

// The yard's walls stand 12 from its middle, the hall's 8. Each corner head on, each wall
// head on (clear of the doorways, the shop door and the pen) and each wall along its length,
// pressed into it.
const Drive DRIVES[] = {
    {YARD, "far left corner", {-10.5f, 0, -8.0f}, {-15.0f, 0, -15.0f}},
    {YARD, "far right corner", {11.0f, 0, -11.0f}, {15.0f, 0, -15.0f}},
    {YARD, "near left corner", {-10.5f, 0, 10.5f}, {-15.0f, 0, 15.0f}},
    {YARD, "near right corner", {10.0f, 0, 10.0f}, {15.0f, 0, 15.0f}},
    {YARD, "left wall", {-9.0f, 0, 1.0f}, {-16.0f, 0, 1.0f}},
    {YARD, "right wall", {10.0f, 0, 2.0f}, {16.0f, 0, 2.0f}},
    {YARD, "far wall", {6.0f, 0, -9.0f}, {6.0f, 0, -16.0f}},
    {YARD, "near wall", {-2.0f, 0, 10.0f}, {-2.0f, 0, 16.0f}},
    {YARD, "along the near wall", {-6.0f, 0, 11.0f}, {6.0f, 0, 13.0f}},
    {YARD, "along the right wall", {11.0f, 0, 8.0f}, {13.0f, 0, -8.0f}},
    {YARD, "along the left wall", {-11.0f, 0, -1.0f}, {-13.0f, 0, 8.0f}},
    {YARD, "along the far wall", {11.0f, 0, -11.2f}, {-4.0f, 0, -13.0f}},
    {HALL, "far left corner", {-6.5f, 0, -6.5f}, {-11.0f, 0, -11.0f}},
    {HALL, "far right corner", {6.5f, 0, -6.5f}, {11.0f, 0, -11.0f}},
    {HALL, "near left corner", {-6.5f, 0, 6.5f}, {-11.0f, 0, 11.0f}},
    {HALL, "near right corner", {6.5f, 0, 6.5f}, {11.0f, 0, 11.0f}},
    {HALL, "left wall", {-6.0f, 0, 3.0f}, {-12.0f, 0, 3.0f}},
    {HALL, "right wall", {6.0f, 0, 0.0f}, {12.0f, 0, 0.0f}},
    {HALL, "far wall", {-2.0f, 0, -6.0f}, {-2.0f, 0, -12.0f}},
    {HALL, "near wall", {4.0f, 0, 6.0f}, {4.0f, 0, 12.0f}},
    {HALL, "along the left wall", {-7.3f, 0, -6.0f}, {-9.0f, 0, 6.0f}},
    {HALL, "along the right wall", {7.3f, 0, 6.0f}, {9.0f, 0, -3.0f}},
};

class ZooWalls : public ZooJourney
{
protected:
    // The walls' half width of the room and its floor's height at the point (-1000 off it).
    static float HalfWidth(const int room) { return room == YARD ? 12.0f : 8.0f; }

    // Where the object stands wrong: outside its room's walls, under its floor, or still
    // falling after the settling frames; "" when it stands right.
    static std::string Misplaced(VisibleGameObject& object, const int room)
    {
        const Vec3f at = object.GetPosition();
        std::ostringstream out;
        out << "at (" << at.x << ", " << at.y << ", " << at.z << ") in room " << object.GetRoomId();
        const float half = HalfWidth(room);
        const auto* moving = dynamic_cast<FreeMovingGameObject*>(&object);
        if (object.GetRoomId() != room || std::fabs(at.x) > half || std::fabs(at.z) > half || at.y < -0.05f ||
            at.y > 3.0f || (moving && moving->IsFalling())) {
            return out.str();
        }
        return "";
    }

    // The mover from the drive's start towards its end for a few seconds, then settled.
    std::string Run(const Mover mover, const Drive& drive)
    {
        EnterRoom(drive.room);
        PetPlayer* const avatar = Avatar();
        constexpr int DRIVEN = 3 * FPS;
        constexpr int SETTLED = 2 * FPS;
        if (mover == AVATAR_WALKING || mover == AVATAR_RUNNING) {
            PlaceAt(*avatar, drive.from);
            for (int i = 0; i < DRIVEN; ++i) {
                // The mouse held on the point: the avatar is asked again every frame.
                avatar->SetDestination(drive.towards);
                Play();
                if (mover == AVATAR_RUNNING) {
                    avatar->SetSpeed(2.0f * Engine::Instance()->GetConfigFloat("player-walk-vel"));
                }
            }
            avatar->SetDestination(avatar->GetPosition());
            for (int i = 0; i < SETTLED; ++i) {
                Play();
            }
            return Misplaced(*avatar, drive.room);
        }
        if (mover == CRATE_DROPPED || mover == FRUIT_DROPPED) {
            PetTakeable* const item =
                mover == CRATE_DROPPED ? Engine::Instance()->GetGameObjectAs<PetTakeable>(CRATE).GetPtr() : HallFruit();
            if (!item) {
                return "no item";
            }
            Engine::Instance()->SetGameObjectRoom(item->GetId(), drive.room);
            PlaceAt(*avatar, drive.from);
            avatar->SetCarried(item);
            for (int i = 0; i < DRIVEN; ++i) {
                avatar->SetDestination(drive.towards);
                Play();
            }
            // The avatar with its load stays inside as well.
            if (const std::string carrying = Misplaced(*avatar, drive.room); !carrying.empty()) {
                return "the avatar carrying it " + carrying;
            }
            // Dropped where it is pressed against the wall; where the drop is refused (the item
            // would not lie wholly on the floor) the player steps back and drops it again.
            for (int attempt = 0; attempt < 8 && avatar->GetCarried(); ++attempt) {
                avatar->DropCarried();
                for (int i = 0; i < FPS / 4; ++i) {
                    avatar->SetDestination(attempt == 0 ? drive.towards : drive.from);
                    Play();
                }
            }
            if (avatar->GetCarried()) {
                return "never dropped";
            }
            for (int i = 0; i < SETTLED; ++i) {
                avatar->SetDestination(drive.towards);
                Play();
            }
            // The avatar steps back out of the way, as a player would: the item rests on the floor.
            for (int i = 0; i < SETTLED; ++i) {
                avatar->SetDestination(drive.from);
                Play();
            }
            if (const std::string after = Misplaced(*avatar, drive.room); !after.empty()) {
                return "the avatar after the drop " + after;
            }
            return Misplaced(*item, drive.room);
        }
        const int id = mover == DINOSAUR_RUNNING ? DINOSAUR : CAT;
        Pet* const pet = Engine::Instance()->GetGameObjectAs<Pet>(id).GetPtr();
        if (!pet) {
            return "no pet";
        }
        Engine::Instance()->SetGameObjectRoom(id, drive.room);
        PlaceAt(*pet, drive.from);
        // The avatar away from the drive, where the pet does not meet it.
        PlaceAt(*avatar, Vec3f(-drive.from.x * 0.3f, 0.0f, -drive.from.z * 0.3f));
        const float speed = mover == PET_WALKING ? pet->GetWalkSpeed() : pet->GetRunSpeed();
        const RCPtr<Behaviour> driver = new DriveTo(drive.towards, speed);
        for (int i = 0; i < DRIVEN; ++i) {
            // Whatever the pet decided meanwhile, the drive takes over again.
            if (pet->GetBehaviour() != driver.GetPtr()) {
                static_cast<Npc*>(pet)->SetBehaviour(driver.GetPtr());
            }
            Play();
        }
        const RCPtr<Behaviour> still = new DriveTo(drive.towards, 0.0f);
        static_cast<Npc*>(pet)->SetBehaviour(still.GetPtr());
        for (int i = 0; i < SETTLED; ++i) {
            Play();
        }
        const std::string wrong = Misplaced(*pet, drive.room);
        Engine::Instance()->SetGameObjectRoom(id, PARKING_ROOM);
        return wrong;
    }

    // Walls keep the avatar in, but a step it can take is no wall: crossing the first ramp (id
    // 140 at (3, 0, 3), 1 wide, rising from z 2 to 1 high at z 4) sideways where its side stands
    // 0.2 and 0.35 high, low enough for the avatar's sphere to pass over, it steps up onto it and
    // on over it. What went wrong, or "".
    std::string CrossTheRamp(const float z)
    {
        EnterRoom(YARD);
        PlaceAt(*Avatar(), Vec3f(1.5f, 0.0f, z));
        const Vec3f beyond(5.5f, 0.0f, z);
        float highest = 0.0f;
        for (int i = 0; i < 3 * FPS && Avatar()->GetPosition().x < 4.5f; ++i) {
            Avatar()->SetDestination(beyond);
            Play();
            highest = std::max(highest, Avatar()->GetPosition().y);
        }
        std::ostringstream out;
        if (Avatar()->GetPosition().x < 4.5f || highest < 0.1f) {
            out << "crossing the ramp at z " << z << ": stopped " << Misplaced(*Avatar(), YARD) << " at ("
                << Avatar()->GetPosition().x << ", " << Avatar()->GetPosition().z << "), highest " << highest;
        }
        return out.str();
    }

    PetTakeable* HallFruit() const
    {
        for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
            auto* const item = dynamic_cast<PetTakeable*>(object.GetPtr());
            if (item && std::string(item->GetTypeName()) == "pet-food" && m_fruit == 0 &&
                item->GetRoomId() == HALL_FRUIT_ROOM) {
                m_fruit = id;
            }
        }
        return m_fruit ? Engine::Instance()->GetGameObjectAs<PetTakeable>(m_fruit).GetPtr() : nullptr;
    }

    mutable int m_fruit = 0;
};

TEST_F(ZooWalls, NothingDrivenIntoTheCornersAndAlongTheWallsOfTheYardAndTheHallLeavesThemOrFallsThroughTheFloorYetTheAvatarStepsOverARamp)
{
    StartFirstZoo(true);
    if (HasFatalFailure()) {
        return;
    }
    // What went wrong, told once the console is no longer captured.
    std::vector<std::string> wrong;
    int ran = 0;
    testing::internal::CaptureStdout();
    for (const int room : {YARD, HALL}) {
        for (int m = AVATAR_WALKING; m <= FRUIT_DROPPED; ++m) {
            for (const Drive& drive : DRIVES) {
                if (drive.room != room) {
                    continue;
                }
                const std::string where = Run(static_cast<Mover>(m), drive);
                if (HasFatalFailure()) {
                    break;
                }
                if (!where.empty()) {
                    wrong.push_back(std::string(MOVER_NAMES[m]) + ", " + (room == YARD ? "yard" : "hall") + ", " +
                                    drive.where + ": " + where);
                }
                ++ran;
            }
        }
    }
    for (const float z : {2.4f, 2.7f}) {
        if (const std::string stopped = CrossTheRamp(z); !stopped.empty()) {
            wrong.push_back(stopped);
        }
    }
    console += testing::internal::GetCapturedStdout();
    EXPECT_EQ(ran, 7 * static_cast<int>(std::size(DRIVES)));
    EXPECT_THAT(wrong, testing::IsEmpty());
}

} // namespace

