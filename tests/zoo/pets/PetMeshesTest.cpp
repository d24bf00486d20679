// What a pet wears from the mesh names of its entry: body parts with their skins, the egg, the
// dinosaur, and the names that give no mesh.
#include "render/models/CharacterManager.h"
#include "render/models/CharacterMd2.h"
#include "render/textures/SingleTextureServer.h"
#include "support/CaseName.h"
#include "support/EngineTesting.h"
#include "support/PetFixture.h"
#include "zoo/pets/PetMeshes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Checks which meshes and skins pets get from names, using characters that each test writes to its
// folder and loads into the shared CharacterManager. Single body parts are judged by their texture
// pointers. Whole looks run through a table: BuildPetLook gets the names of each stage, and its
// stages, species and console output are compared with the case. The manager is a singleton, so it
// is filled before each test and emptied after it.
class PetMeshesTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The files have to be in place before Load goes through the list that names them.
        WritePetCharacters([](const std::string& name, const std::string& bytes) { Folder().Write(name, bytes); });
        ASSERT_TRUE(CharacterManager::Instance()->Load("pet-list.txt"));
    }
    void TearDown() override
    {
        CharacterManager::Instance()->Clear();
        EngineTest::TearDown();
    }

    // A mesh of another class gives an empty list, so a wrong type shows as a failed comparison
    // instead of a null dereference.
    static std::vector<Texture*> Skins(const RCPtr<Character>& mesh)
    {
        const CharacterMd2MultiSkin* const multiSkin = dynamic_cast<CharacterMd2MultiSkin*>(mesh.GetPtr());
        return multiSkin == nullptr ? std::vector<Texture*>{} : multiSkin->GetSkins();
    }
};

TEST_F(PetMeshesTest, BodyPartsWearTheSkinsOfTheirNumber)
{
    // Skins are compared as pointers, which relies on the server handing out the same Texture for
    // the same file name.
    SingleTextureServer* const textures = SingleTextureServer::Instance();
    const RCPtr<Character> arms = MakeBodyPart("rabbit", "arms", "3");
    ASSERT_TRUE(arms);
    EXPECT_EQ(arms->GetName(), "rabbit-arms");
    EXPECT_EQ(Skins(arms), (std::vector<Texture*>{textures->GetTexture("wq-pet3.bmp", "")}));
    // The number picks a set of skins, not always one: for 3 the head wears wq-pet3.bmp and then
    // wq-pet3a.bmp, the arms only the first.
    const RCPtr<Character> head = MakeBodyPart("rabbit", "head", "3");
    ASSERT_TRUE(head);
    EXPECT_EQ(Skins(head), (std::vector<Texture*>{textures->GetTexture("wq-pet3.bmp", ""),
                                                  textures->GetTexture("wq-pet3a.bmp", "")}));
    // Each part is a copy of its own: the list's character keeps its skin.
    EXPECT_EQ(Skins(CharacterManager::Instance()->GetCharacter("rabbit-arms")),
              (std::vector<Texture*>{textures->GetTexture("wq-pet1.bmp", "")}));
    EXPECT_FALSE(MakeBodyPart("rabbit", "wings", "1"));
}

struct LookCase
{
    const char* what;
    std::vector<std::vector<std::string>> names;
    // Per stage the names of the meshes worn.
    std::vector<std::vector<std::string>> worn;
    std::string species;
    // In the order they are met, stage by stage, because the console is compared as one string.
    std::vector<std::string> badNames;
};

class PetLooks : public PetMeshesTest, public testing::WithParamInterface<LookCase> {};

TEST_P(PetLooks, WearWhatTheirNamesGive)
{
    const LookCase& c = GetParam();
    testing::internal::CaptureStdout();
    const PetLook look = BuildPetLook(c.names);
    const std::string console = testing::internal::GetCapturedStdout();
    std::vector<std::vector<std::string>> worn;
    for (const RCPtr<PetStage>& stage : look.stages) {
        // A stage without meshes still adds an empty entry, so the number and position of stages
        // are compared too.
        worn.emplace_back();
        for (int i = 0; i < stage->GetNumMeshes(); ++i) {
            worn.back().push_back(stage->GetMesh(i)->GetName());
        }
    }
    EXPECT_EQ(worn, c.worn);
    EXPECT_EQ(look.species, c.species);
    std::string lines;
    for (const std::string& name : c.badNames) {
        lines += "Bad mesh name for pet: " + name + "\n";
    }
    EXPECT_EQ(console, lines);
}

// A name such as "rabbit-arms" is a dinosaur when alone in its stage, but is refused beside other
// names. In the case of names that give no mesh, four of the second stage's five are reported and
// rabbit-body-1 alone is worn, as "rabbit-body".
INSTANTIATE_TEST_SUITE_P(
    Pets, PetLooks,
    testing::Values(
        LookCase{"herbivore", {{"egg"}, {"rabbit-arms-1", "rabbit-head-3", "rabbit-body-2"}},
                 {{"egg"}, {"rabbit-arms", "rabbit-head", "rabbit-body"}}, "rabbit", {}},
        LookCase{"dinosaur", {{"egg"}, {"dino"}}, {{"egg"}, {"dino"}}, "dino", {}},
        LookCase{"one name of a body part is a dinosaur", {{"egg"}, {"rabbit-arms"}}, {{"egg"}, {"rabbit-arms"}}, "dino", {}},
        LookCase{"the egg wears its first name only", {{"egg", "dino"}, {"dino"}}, {{"egg"}, {"dino"}}, "dino", {}},
        LookCase{"an egg alone", {{"egg"}}, {{"egg"}}, "", {}},
        LookCase{"names that give no mesh",
                 {{"omelette"}, {"rabbit-arms", "rabbit-wings-1", "rabbit-arms-../../x", "rabbit-arms-", "rabbit-body-1"}},
                 {{}, {"rabbit-body"}},
                 "rabbit",
                 {"omelette", "rabbit-arms", "rabbit-wings-1", "rabbit-arms-../../x", "rabbit-arms-"}},
        LookCase{"a dinosaur not in the list", {{"egg"}, {"t-rex"}}, {{"egg"}, {}}, "dino", {"t-rex"}},
        LookCase{"empty stages", {{}, {"dino"}, {}}, {{}, {"dino"}, {}}, "dino", {}}),
    CaseName());

} // namespace
