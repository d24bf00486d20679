#pragma once

// Pets in a test zoo: a small character list for them, "add-pet" entries written from a few
// values, and a zoo fixture that has both.

#include "support/ZooFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace Tovu
{
class Pet;
class PetFood;
}

namespace TovuTest
{

// The character list "pet-list.txt" with its files: "egg", "dino" and the rabbit's six body
// parts (the head blinking, with two skins), all on one small mesh that has the animations
// "stand" and "eat", and the skins "wq-pet1.bmp" to "wq-pet3.bmp" with their "a" skins.
void WritePetCharacters(const std::function<void(const std::string& name, const std::string& bytes)>& write);

// What an "add-pet" entry describes.
struct PetSpec
{
    int id = -1;
    bool carnivore = false;
    // 0: an egg.
    int stage = 1;
    float size = 1.0f;
    float x = 0.0f;
    float z = 0.0f;
    float yRot = 0.0f;
    int state = 0;
    // Liking lines of the stats block: "N\n<name>\n<value>\n..." by type, then by id.
    std::string typeLikings = "0\n";
    std::string idLikings = "0\n";
    std::string name;
};

// A rabbit of that id at (x, 0, z).
PetSpec At(int id, float x, float z = 0.0f);

// The entry: a rabbit (or a dinosaur) in room 0 with an egg stage and its hatched stage.
std::string PetEntryText(const PetSpec& spec);

// A zoo fixture whose rooms have a floor 80 wide, with the pets' characters, "coll_hex.leaf" (a
// unit cube) and the hatching stars; frames of any length, the pet settings read afresh with no
// set-task candidate ("ai-task" off) and the pet counters reset.
class PetZooTest : public ZooTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The zoo with these pets in room 0; what their making wrote in loadConsole.
    void LoadPets(const std::vector<PetSpec>& pets);
    // The pet of that id in the Engine; null when there is none.
    static Tovu::Pet* PetOf(int id);
    // The zoo with the pet and a fruit ("crate.comp") at (x, 0, z) lying off its tree, as if it
    // had fallen with no drop for any pet to hear of; null when no fruit was made.
    Tovu::PetFood* LoadPetAndLyingFruit(const PetSpec& pet, float x, float z);
    // Settings laid over the built-in values, the pet settings read again.
    void UsePetSettings(const std::string& lines);

    std::string loadConsole;
};

} // namespace TovuTest
