// "add-pet" entries in a zoo: the pet each makes (a rabbit or a dinosaur, its id, its stage),
// the entries that make none, and the live pet's values written back.
#include "runtime/Engine.h"
#include "support/MemoryText.h"
#include "support/PetFixture.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"
#include "zoo/pets/LevelWorkerAddPet.h"
#include "zoo/pets/PetCensus.h"
#include "zoo/items/PetCounters.h"
#include "zoo/items/PetPlayer.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Adds single "add-pet" entries to a loaded zoo and checks the pet each makes, then saves workers
// and the whole zoo to see which values are written back. Most tests build the entry's text from a
// PetSpec and pass it to Add, which loads a worker from it and puts the worker in the fixture's
// level, so SetUp must have loaded a zoo first. The tests of a whole zoo load their pets through
// the level instead. Add replaces console at each call, so a test sees the lines of its latest
// entry alone.
class LevelWorkerAddPetTest : public PetZooTest
{
protected:
    void SetUp() override
    {
        PetZooTest::SetUp();
        LoadZoo();
    }
    // A worker read from the entry's body (the text after its "add-pet" line), added to the
    // zoo; the console lines of both in console.
    RCPtr<LevelWorkerAddPet> Add(const std::string& entry)
    {
        // Both steps must succeed even for an entry that makes no pet: the lack of one shows in a
        // null GetPet(), not in a failed load. The capture spans both, since either may print.
        const RCPtr<LevelWorkerAddPet> worker = new LevelWorkerAddPet;
        MemoryText in(entry.substr(std::string("add-pet\n").size()));
        testing::internal::CaptureStdout();
        EXPECT_TRUE(worker->Load(in.Get()));
        EXPECT_TRUE(worker->AddToLevel(level.GetPtr(), nullptr));
        console = testing::internal::GetCapturedStdout();
        return worker;
    }
    static std::string Saved(LevelWorkerAddPet* worker)
    {
        return SavedText([worker](File* file) { return worker->Save(file); });
    }

    std::string console;
};

TEST_F(LevelWorkerAddPetTest, AnEntryMakesItsPetInItsStage)
{
    PetSpec spec;
    spec.id = 5003;
    spec.size = 0.8f;
    spec.x = 2.0f;
    spec.z = -3.0f;
    spec.yRot = 90.0f;
    spec.name = "Nibbles";
    const RCPtr<LevelWorkerAddPet> worker = Add(PetEntryText(spec));
    Pet* const pet = worker->GetPet();
    ASSERT_NE(pet, nullptr);
    // The id finds the same object the worker holds, so the pet is registered under the id its
    // entry named.
    EXPECT_EQ(PetOf(5003), pet);
    EXPECT_EQ(pet->GetLevel(), level.GetPtr());
    EXPECT_EQ(pet->GetRoomId(), 0);
    EXPECT_EQ(pet->GetSpecies(), "rabbit");
    EXPECT_FALSE(pet->IsCarnivore());
    EXPECT_EQ(pet->GetNumStages(), 2);
    EXPECT_EQ(pet->GetStage(), 1);
    EXPECT_EQ(pet->GetMeshes().size(), 6u);
    EXPECT_FLOAT_EQ(pet->GetSize(), 0.8f);
    // Size 0.8 gives a bounding radius of 0.64, while the shadow below takes the size unchanged.
    EXPECT_FLOAT_EQ(pet->GetBoundingSphere()->GetRadius(), 0.8f * 0.8f);
    EXPECT_FLOAT_EQ(pet->GetShadowSize(), 0.8f);
    EXPECT_EQ(pet->GetPosition(), Vec3f(2.0f, 0.0f, -3.0f));
    EXPECT_EQ(pet->GetName(), "Nibbles");
    // The pet and its entry share one stats object and one task list, not equal copies: a change
    // made through the live pet shows in the entry too.
    EXPECT_EQ(pet->GetStats(), worker->GetEntry().stats.GetPtr());
    EXPECT_EQ(pet->GetTaskList(), worker->GetEntry().taskList.GetPtr());
    EXPECT_EQ(pet->GetCurrentAi(), pet->GetAi("pet-ai-decide"));
    EXPECT_EQ(GetNumHerbivorePets(), 1);
    // The whole text is compared, so one more line printed while loading or adding fails here.
    EXPECT_EQ(console, "<pet with no mesh> ReDecide: go back to decide state\n");
}

TEST_F(LevelWorkerAddPetTest, ADinosaurWearsItsOneMeshAndAnEntryWithoutIdTakesTheFirstFree)
{
    PetSpec spec;
    spec.carnivore = true;
    const RCPtr<LevelWorkerAddPet> worker = Add(PetEntryText(spec));
    ASSERT_NE(worker->GetPet(), nullptr);
    EXPECT_EQ(worker->GetPetId(), 5000);
    EXPECT_EQ(worker->GetPet()->GetId(), 5000);
    EXPECT_EQ(worker->GetPet()->GetSpecies(), "dino");
    EXPECT_TRUE(worker->GetPet()->IsCarnivore());
    // Counted before the second entry adds a rabbit, so the dinosaur alone must leave the
    // herbivore count at 0.
    EXPECT_EQ(GetNumHerbivorePets(), 0);
    // The default spec names no id either; with 5000 taken by the dinosaur, the next free one is
    // 5001.
    const RCPtr<LevelWorkerAddPet> next = Add(PetEntryText(PetSpec()));
    EXPECT_EQ(next->GetPetId(), 5001);
}

TEST_F(LevelWorkerAddPetTest, EntriesThatMakeNoPetAreWrittenAsRead)
{
    PetSpec eaten;
    eaten.id = 5001;
    eaten.state = 9;
    PetSpec dead = eaten;
    dead.state = 2;
    // Both specs use id 5001, which stays free as neither state, 9 or 2, makes a pet.
    for (const PetSpec& spec : {eaten, dead}) {
        const std::string entry = PetEntryText(spec);
        const RCPtr<LevelWorkerAddPet> worker = Add(entry);
        EXPECT_EQ(worker->GetPet(), nullptr);
        EXPECT_EQ(PetOf(5001), nullptr);
        PetEntry read;
        MemoryText in(entry.substr(8));
        ASSERT_TRUE(read.Load(in.Get()));
        // The expected text is the same entry read and saved on its own, so differences of layout
        // between the spec's text and a saved entry don't count.
        EXPECT_EQ(Saved(worker.GetPtr()), SavedText([&read](File* file) { return read.Save(file, false); }));
    }
    // A full range of ids.
    UsePetSettings("lower-pet 1\nupper-pet 1\n");
    // With no id to give, the add still succeeds, but the worker keeps -1 and no pet.
    const RCPtr<LevelWorkerAddPet> worker = Add(PetEntryText(PetSpec()));
    EXPECT_EQ(worker->GetPet(), nullptr);
    EXPECT_EQ(worker->GetPetId(), -1);
    EXPECT_EQ(console, "No free id for pet\n");
}

TEST_F(LevelWorkerAddPetTest, AStageOutOfRangeIsTheLastOne)
{
    PetSpec spec;
    spec.id = 5001;
    // A rabbit has stages 0 and 1, so 4 falls back to 1. The message is searched for rather than
    // compared whole, as making a pet prints other lines too.
    spec.stage = 4;
    const RCPtr<LevelWorkerAddPet> worker = Add(PetEntryText(spec));
    ASSERT_NE(worker->GetPet(), nullptr);
    EXPECT_EQ(worker->GetPet()->GetStage(), 1);
    EXPECT_NE(console.find("Pet entry stage 4 is not one of its 2 stages: using 1\n"), std::string::npos) << console;
}

TEST_F(LevelWorkerAddPetTest, SavingWritesTheLivePetAndACarriedOneAsLying)
{
    PetSpec spec;
    spec.id = 5001;
    spec.x = 3.0f;
    const RCPtr<LevelWorkerAddPet> worker = Add(PetEntryText(spec));
    Pet* const pet = worker->GetPet();
    // Each value set here differs from the entry's, so the saved text can only match if it comes
    // from the live pet.
    pet->SetSize(1.1f);
    pet->GetStats()->SetHunger(4.5f);
    pet->SetName("Hops");
    Avatar()->SetOrientation(Orientation(-2.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f));
    Avatar()->SetCarried(pet);
    // The frame lets the pet take up its carried state, 5, and its place at the avatar. Saving
    // then writes state 0 in place of 5, but keeps the carried position.
    Frame(0.1);
    ASSERT_EQ(pet->GetState(), 5);
    PetEntry written;
    MemoryText in(Saved(worker.GetPtr()));
    ASSERT_TRUE(written.Load(in.Get()));
    EXPECT_EQ(written.state, 0);
    EXPECT_EQ(written.hasOrientation, 1);
    EXPECT_EQ(written.orientation.GetVertex(), pet->GetPosition());
    // Held in the avatar's arms, out towards +z, where the play camera follows from.
    EXPECT_EQ(written.orientation.GetVertex(), Vec3f(-2.0f, 0.7f, 1.6f));
    // The avatar stands at (-2, 0, 1), so the pet is held 0.7 up and 0.6 along z.
    EXPECT_FLOAT_EQ(written.size, 1.1f);
    EXPECT_FLOAT_EQ(written.stats->GetHunger(), 4.5f);
    EXPECT_EQ(written.name, "Hops");
    EXPECT_EQ(written.petId, 5001);
    EXPECT_EQ(written.stageNames, worker->GetEntry().stageNames);
}

TEST_F(LevelWorkerAddPetTest, AZooFileOfPetsSavesItsPetsBack)
{
    PetSpec dino;
    dino.id = 5002;
    dino.carnivore = true;
    // The rabbit's entry names no id and gets 5000; the save below must write that id out.
    LoadZoo(PetEntryText(PetSpec()) + PetEntryText(dino));
    ASSERT_NE(PetOf(5000), nullptr);
    ASSERT_NE(PetOf(5002), nullptr);
    File file(false, File::IMPL_MEM);
    ASSERT_TRUE(file.OpenWrite("zoo.txt", 11, false, true, true));
    ASSERT_TRUE(LevelServer::Instance()->SaveFactory(&file));
    const std::string zoo = file.GetMemImpl()->GetBuffer();
    EXPECT_NE(zoo.find("add-pet\n// Room ID\n0\n"), std::string::npos);
    EXPECT_NE(zoo.find("5000\n1\n// Translation"), std::string::npos) << zoo;
    EXPECT_NE(zoo.find("5002\n1\n// Translation"), std::string::npos) << zoo;
}

// The statistics read the pets the zoo made, and no other object (the avatar, the crate).
TEST_F(LevelWorkerAddPetTest, TheStatisticsListEveryPetOfTheZooAsItIsNow)
{
    PetSpec rabbit;
    rabbit.id = 5001;
    rabbit.size = 0.8f;
    PetSpec egg;
    egg.id = 5002;
    egg.stage = 0;
    PetSpec dino;
    dino.id = 5003;
    dino.carnivore = true;
    LoadPets({rabbit, egg, dino});
    ASSERT_NE(PetOf(5003), nullptr);
    // Changed after loading, so the list must read the live pets: state 9 and size 0.5 are in no
    // entry. A pet that enters state 9 in play is still listed, though an entry saved in that
    // state makes none.
    PetOf(5001)->SetState(9);
    PetOf(5002)->SetSize(0.5f);
    const std::vector<CensusPet> census = ListZooPets();
    // Stops the test on a wrong count, as the loop indexes the three expected rows by the census's
    // size. The rows follow the order of loading.
    ASSERT_EQ(census.size(), 3u);
    const struct {
        const char* species;
        bool egg;
        float size;
        int state;
    } expected[] = {{"rabbit", false, 0.8f, 9}, {"rabbit", true, 0.5f, 0}, {"dino", false, 1.0f, 0}};
    for (std::size_t i = 0; i < census.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(census[i].species, expected[i].species);
        EXPECT_EQ(census[i].egg, expected[i].egg);
        EXPECT_FLOAT_EQ(census[i].size, expected[i].size);
        EXPECT_EQ(census[i].state, expected[i].state);
    }
}

} // namespace
