/*
 * Starts a new game and walks its avatar between the yard and the hall, one frame at a time, for
 * tests to build on. StartFirstZoo has to come first, since the level and the avatar are then
 * fetched from the program at each use. EnterRoom is built on Play, and the pets moved away are
 * kept in parked.
 */
#include "support/ZooJourney.h"

#include "core/maths/Orientation.h"
#include "support/ParkedPets.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

namespace TovuTest
{

void ZooJourney::SetUp()
{
    ProgramJourney::SetUp();
    gl->KeepNoCalls();
}

Tovu::PetPlayer* ZooJourney::Avatar() const { return Tovu::GetPlayerObject(0); }

void ZooJourney::StartFirstZoo(const bool parkPets)
{
    StartNewGame("kim");
    // A fatal assertion ends only the function it stands in, so a failed start has to be asked for
    // here.
    if (HasFatalFailure() || !parkPets) {
        return;
    }
    parked = PetsInRoom(YARD);
    for (const int id : PetsInRoom(HALL)) {
        parked.push_back(id);
    }
    FilePets(parked, PARKING_ROOM);
}

void ZooJourney::Play()
{
    Tovu::TutorialBox::Instance()->Clear();
    Frame();
}

void ZooJourney::EnterRoom(const int room)
{
    const Tovu::RCPtr<Tovu::Level> level = Tovu::LevelServer::Instance()->GetCurrentLevel();
    if (level->GetCurrentRoomId() == room) {
        return;
    }
    // Both doorways stand in their rooms' far walls.
    const Tovu::Vec3f doorway = room == HALL ? Tovu::Vec3f(-8.0f, 0.0f, -10.0f) : Tovu::Vec3f(0.0f, 0.0f, -6.5f);
    Avatar()->SetOrientation(Tovu::Orientation(doorway.x, 0.0f, doorway.z, 0, 0, 0));
    // At most 30 frames, one second of play, so a blocked doorway fails the assertion below
    // instead of looping on.
    for (int i = 0; i < FPS && level->GetCurrentRoomId() != room; ++i) {
        Avatar()->SetDestination(doorway + Tovu::Vec3f(0.0f, 0.0f, -3.0f));
        Play();
    }
    ASSERT_EQ(level->GetCurrentRoomId(), room);
}

void ZooJourney::PlaceAt(Tovu::FreeMovingGameObject& object, const Tovu::Vec3f& at)
{
    // A fall left over would go on from the new place. The height in at is not used: the object is
    // put at 0.
    object.SetFalling(false);
    object.SetVerticalSpeed(0.0f);
    object.SetOrientation(Tovu::Orientation(at.x, 0.0f, at.z, 0, 0, 0));
}

} // namespace TovuTest
