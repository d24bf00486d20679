/*
 * Writes the small files that pets need and loads zoos whose entries are made from PetSpec values.
 * Set-up puts the characters, floor and settings in the test's folder; a test then loads its pets
 * and reaches them through the engine by id. The entry text is read line by line, so the order and
 * number of its lines are part of the format. What loading prints is kept in loadConsole rather
 * than shown.
 */
#include "support/PetFixture.h"

#include "render/models/CharacterManager.h"
#include "runtime/Engine.h"
#include "support/Md2Builder.h"
#include "support/TestBitmap.h"
#include "zoo/pets/Pet.h"
#include "zoo/items/PetCounters.h"
#include "zoo/items/PetFood.h"
#include "zoo/pets/PetSettings.h"

#include <gtest/gtest.h>

using namespace Tovu;

namespace TovuTest
{

namespace
{

// The number of skins goes before the skin lines, so the two have to agree; both come from the one
// parameter.
std::string CharacterLines(const std::string& id, const std::string& type, int skins)
{
    std::string lines = id + "\n" + type + "\npart.md2\n" + std::to_string(skins) + "\n";
    for (int i = 0; i < skins; ++i) {
        lines += "wq-pet1.bmp\n0\n";
    }
    return lines;
}

std::string Number(float value) { return std::to_string(value) + "\n"; }

} // namespace

void WritePetCharacters(const std::function<void(const std::string&, const std::string&)>& write)
{
    for (const char* skin : {"wq-pet1.bmp", "wq-pet1a.bmp", "wq-pet2.bmp", "wq-pet2a.bmp", "wq-pet3.bmp", "wq-pet3a.bmp"}) {
        write(skin, MakeBmp(8, 8, Rgb{200, 180, 160}));
    }
    write("part.md2", Md2Builder::Animated({{"stand", 2}, {"eat", 2}}).Bytes());
    std::string characters;
    // Starts at 2 for the egg and the dinosaur; the six rabbit parts bring it to the 8 written
    // ahead of the list.
    int count = 2;
    characters += CharacterLines("egg", "md2", 1) + CharacterLines("dino", "md2", 1);
    for (const char* part : {"arms", "body", "ears", "head", "legs", "tail"}) {
        const bool head = std::string(part) == "head";
        characters += CharacterLines(std::string("rabbit-") + part, head ? "md2blinkeyes" : "md2", head ? 2 : 1);
        ++count;
    }
    write("pet-list.txt", "// File version\n3\n1\npart.md2\n0\n" + std::to_string(count) + "\n" + characters);
}

std::string PetEntryText(const PetSpec& spec)
{
    // The hatched stage begins with its number of characters: one for a dinosaur, six for a
    // rabbit, whose part names the loop then adds.
    std::string hatched = spec.carnivore ? "1\ndino\n" : "6\n";
    if (!spec.carnivore) {
        for (const char* part : {"arms", "body", "ears", "head", "legs", "tail"}) {
            hatched += std::string("rabbit-") + part + "-1\n";
        }
    }
    // The likings are pasted in as they are, so each must carry its own count and closing line
    // break. A pet without a name writes just 0; a named one writes 1 and then the name on its own
    // line.
    return "add-pet\n0\n2\n1\negg\n" + hatched + std::to_string(spec.stage) + "\n" + (spec.carnivore ? "1\n" : "0\n") +
           Number(spec.size) + "0\n0\n0\n0\n" + spec.typeLikings + spec.idLikings + std::to_string(spec.state) + "\n" +
           std::to_string(spec.id) + "\n1\n" + Number(spec.x) + "0\n" + Number(spec.z) + "0\n" + Number(spec.yRot) +
           "0\n" + (spec.name.empty() ? "0\n" : "1\n" + spec.name + "\n") + "0\n0\n0\n";
}

PetSpec At(const int id, const float x, const float z)
{
    PetSpec spec;
    spec.id = id;
    spec.x = x;
    spec.z = z;
    return spec;
}

void PetZooTest::SetUp()
{
    ZooTest::SetUp();
    AllowLongFrames();
    // The character files have to be in the folder before the manager loads the list that refers
    // to them. If that load fails, the assertion ends the set-up here and the floor and settings
    // below are not written.
    WritePetCharacters([this](const std::string& name, const std::string& bytes) { Write(name, bytes); });
    ASSERT_TRUE(CharacterManager::Instance()->Load("pet-list.txt"));
    Write("coll_hex.leaf", UnitCubeLeaf());
    // Both rooms get a floor 80 wide, so that pets stand and walk.
    LeafSpec floor;
    for (LeafVertex v : FloorSquare()) {
        v.x *= 40.0f;
        v.z *= 40.0f;
        floor.vertices.push_back(v);
    }
    Write("pet-floor.leaf", LeafFile(floor, false));
    Write("empty.comp", CompFile({{"pet-floor.leaf", {0, 0, 0, 0, 0, 0}}}));
    Write("pet-stars-explode.txt", "1\ncrate.comp\n3\n0.2\n6.0\n");
    // No pet asks the avatar for a task unless a test wants it to.
    UsePetSettings("ai-task n\n");
    ResetPetCounters();
}

void PetZooTest::TearDown()
{
    ZooTest::TearDown();
    // The manager is a single shared instance, so its characters would otherwise last into the
    // next test.
    CharacterManager::Instance()->Clear();
}

void PetZooTest::LoadPets(const std::vector<PetSpec>& pets)
{
    std::string entries;
    for (const PetSpec& pet : pets) {
        entries += PetEntryText(pet);
    }
    testing::internal::CaptureStdout();
    LoadZoo(entries);
    loadConsole = testing::internal::GetCapturedStdout();
}

// The pointer is borrowed: the counted reference ends with this call, so it is good only while
// something else, such as the engine, keeps the pet.
Pet* PetZooTest::PetOf(const int id) { return Engine::Instance()->GetGameObjectAs<Pet>(id).GetPtr(); }

PetFood* PetZooTest::LoadPetAndLyingFruit(const PetSpec& pet, const float x, const float z)
{
    testing::internal::CaptureStdout();
    LoadZoo(PetEntryText(pet) + "pet-food\n0\ncrate.comp\n" + std::to_string(x) + "\n0\n" + std::to_string(z) +
            "\n0\n0\n0\n");
    loadConsole = testing::internal::GetCapturedStdout();
    PetFood* fruit = nullptr;
    for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
        // Searches by type and keeps the first fruit met; later ones do not replace it.
        fruit = fruit ? fruit : dynamic_cast<PetFood*>(object.GetPtr());
    }
    if (fruit) {
        // Naming the class calls its own SetState directly, passing by any override in PetFood, so
        // the fruit changes state without the events of a real drop.
        fruit->PetTakeableComp::SetState(PetTakeable::STATE_LYING);
    }
    return fruit;
}

void PetZooTest::UsePetSettings(const std::string& lines)
{
    // The file is overwritten on each call and so holds just this frame limit and the given lines.
    // The pet settings are reloaded last, once the new configuration is in place.
    Write("pet-settings.cfg", "11\nmax_delta_t 100\n" + lines);
    Engine::Instance()->LoadConfig("pet-settings.cfg");
    ReloadPetSettings();
}

} // namespace TovuTest
