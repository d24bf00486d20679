#pragma once

// The first zoo played from the program's start (ProgramJourney): a new player's game, with
// the avatar driven through the rooms as the tests of its walks need.

#include "core/maths/Vec3f.h"
#include "support/ProgramJourney.h"

#include <vector>

namespace Tovu
{
class FreeMovingGameObject;
class PetPlayer;
} // namespace Tovu

namespace TovuTest
{

// The fixed step's frames a second, and the first zoo's rooms.
constexpr int FPS = 30;
constexpr int YARD = 0;
constexpr int HALL = 1;

class ZooJourney : public ProgramJourney
{
protected:

    // No calls kept by the recording renderer: the frames are many.
    void SetUp() override;

    Tovu::PetPlayer* Avatar() const;
    // A new player's first zoo, its pets parked out of the way (ParkedPets) when asked.
    void StartFirstZoo(bool parkPets);
    // A frame of play with the hint box kept shut: its pages would stop the avatar.
    void Play();
    // The avatar into the room, through its doorway.
    void EnterRoom(int room);
    // The object put down at the place, standing: one case's end is not the next one's start.
    static void PlaceAt(Tovu::FreeMovingGameObject& object, const Tovu::Vec3f& at);

    std::vector<int> parked;
};

} // namespace TovuTest
