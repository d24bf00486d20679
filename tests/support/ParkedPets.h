#pragma once

#include <vector>

namespace TovuTest
{

// Whole-program runs that measure the avatar and the screen park the zoo's pets, which would
// otherwise walk up to the avatar, push it and open their hints: filed in a room id the zoo has
// no room for, a pet is neither updated nor drawn, and it is filed back before the zoo is saved.
constexpr int PARKING_ROOM = 2;

// The ids of the pets of the current zoo's room, ascending.
std::vector<int> PetsInRoom(int room);
// Files each of the pets that still exists into the room.
void FilePets(const std::vector<int>& pets, int room);
// Every pet of the current zoo's rooms 0 to rooms - 1 into the parking room.
void ParkEveryPet(int rooms);

} // namespace TovuTest
