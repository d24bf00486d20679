// Fruit trees: their two fruit, the leaves in the room's sort scene, the strip behind them that
// makes them fade, their box in the room's map, what a saved zoo keeps of them, and the trees
// whose files are missing.
#include "support/RoomFiles.h"
#include "support/ZooFixture.h"

#include "core/maths/Orientation.h"
#include "core/base/Random.h"
#include "game/play/EsPetMain.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "world/play/SortScene.h"
#include "zoo/items/BoxMap.h"
#include "zoo/items/OldYardPanes.h"
#include "zoo/view/Occluder.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Builds the zoo entry of one tree on the ground: x, y, z and then the three rotations, where only
// x, z and the turn about y can be chosen and the rest are 0. The food type counts from 0, so 2
// hangs fruit3.comp and 3 hangs fruit4.comp.
std::string TreeEntry(const int id, const float x, const float z, const float yRot, const int foodType)
{
    return GameObjectEntry(id, "pet-tree", 0,
                           "// Tree orientation\n" + std::to_string(x) + "\n0\n" + std::to_string(z) + "\n0\n" +
                               std::to_string(yRot) + "\n0\n// Food type\n" + std::to_string(foodType) + "\n");
}

// Writes a small set of tree files before each test, so that sizes and piece counts are known
// exactly and a test may delete a file without harm to the others.
class PetTreeTest : public ZooTest
{
protected:
    void SetUp() override
    {
        ZooTest::SetUp();
        WriteTreeFiles();
    }
    // Kept apart from SetUp because the missing-files test calls it again to put back what it
    // deleted.
    void WriteTreeFiles()
    {
        // A trunk 1 wide and 10 high; a canopy over it in each of the three colours.
        Write("trunk.leaf", Leaf10High());
        Write("wq-tree.comp", CompFile({{"trunk.leaf", {0, 0, 0, 0, 0, 0}}}));
        Write("canopy.comp", CompFile({{"crate.leaf", {0, 3, 0, 0, 0, 0}}}));
        for (const char* colour : {"red", "yellow", "blue"}) {
            // All three colours name the same canopy, so a test can tell them apart only by the
            // .attr name, and deleting canopy.comp spoils the leaves whichever colour is drawn.
            Write(std::string("wq-tree-leaves-") + colour + ".attr", "12\ncolour\n1\n0\n0\n1\ncanopy.comp\n");
        }
        for (const char* fruit : {"fruit1.comp", "fruit2.comp", "fruit3.comp", "fruit4.comp"}) {
            Write(fruit, CompFile({{"crate.leaf", {0, 0, 0, 0, 0, 0}}}));
        }
    }
    // Stretches the unit cube in y alone. Half the diagonal of a 1 by 10 by 1 box is about 5.05,
    // which is why the sphere test can ask for a radius above 5.
    static std::string Leaf10High()
    {
        LeafSpec trunk;
        for (const LeafVertex& v : UnitCube()) {
            trunk.vertices.push_back({v.x, v.y * 10.0f, v.z, v.u, v.v});
        }
        return LeafFile(trunk, false);
    }
    // The fruit in the zoo, by id.
    static std::vector<RCPtr<PetFood>> Fruit()
    {
        std::vector<RCPtr<PetFood>> fruit;
        // Looks at ten ids only and skips those that hold no fruit, so the result is in rising id
        // order and a fruit numbered 6010 or higher would not be seen.
        for (int id = 6000; id < 6010; ++id) {
            if (const RCPtr<PetFood> food = Engine::Instance()->GetGameObjectAs<PetFood>(id)) {
                fruit.push_back(food);
            }
        }
        return fruit;
    }
    // Room 0's scene, which the trees find, holds the panes and the canopy.
    void ExpectPanesWithTheCanopy()
    {
        const RCPtr<SortScene> scene = Engine::Instance()->GetGameObjectAs<SortScene>(29900);
        // A failed ASSERT leaves only this helper, not the test that called it, which goes on with
        // its next line.
        ASSERT_TRUE(scene);
        // Asking by room must give the very object found by id, which shows that the trees and the
        // panes share one scene.
        EXPECT_EQ(SortScene::GetOrCreate(level.GetPtr(), 0), scene.GetPtr());
        EXPECT_TRUE(scene->HasSolid("glass-panes.comp"));
        EXPECT_EQ(scene->GetPieces().size(), 2u);
    }
    std::string SaveZoo()
    {
        const std::string saved = (m_saveDir.Path() / "saved.lvl").string();
        // EXPECT and not ASSERT, since a fatal check can't be used in a function that returns a
        // value.
        EXPECT_TRUE(LevelServer::Instance()->SaveLevel(saved));
        std::ifstream in(saved);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(PetTreeTest, ATreeHangsTwoFruitOfItsTypeOneAndAHalfEitherSideAlongX)
{
    // The fruit hang along the world's x axis whatever the tree's turn: 10 - 1.5 = 8.5 and 10 +
    // 1.5 = 11.5 both times. If the offset turned with the tree, 90 degrees would move them along
    // z instead. Only their own rotation follows the tree's.
    for (const float yRot : {0.0f, 90.0f}) {
        SCOPED_TRACE(yRot);
        LoadZoo(TreeEntry(300, 10, 4, yRot, 2));
        const std::vector<RCPtr<PetFood>> fruit = Fruit();
        ASSERT_EQ(fruit.size(), 2u);
        EXPECT_EQ(fruit[0]->GetId(), 6000);
        EXPECT_EQ(fruit[1]->GetId(), 6001);
        const float xs[] = {8.5f, 11.5f};
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(fruit[i]->GetFoodName(), "fruit3.comp");
            EXPECT_EQ(fruit[i]->GetState(), PetFood::STATE_ON_TREE);
            EXPECT_EQ(*fruit[i]->GetOrientation(), Orientation(xs[i], 1.0f, 4, 0, yRot, 0));
            EXPECT_EQ(fruit[i]->GetHome(), Orientation(xs[i], 1.0f, 4, 0, yRot, 0));
            EXPECT_EQ(fruit[i]->GetRoomId(), 0);
        }
        // The next pass expects ids 6000 and 6001 again, so this tree and its fruit must go first.
        Engine::Instance()->ClearGameObjects();
    }
}

TEST_F(PetTreeTest, TheLeavesGoToTheSortSceneAndTheStripBehindTheTreeMakesItFade)
{
    LoadZoo(TreeEntry(300, 0, 0, 0, 0) + TreeEntry(301, 6, -2, 0, 1));
    const RCPtr<PetTree> tree = Engine::Instance()->GetGameObjectAs<PetTree>(300);
    ASSERT_TRUE(tree);
    ASSERT_TRUE(tree->GetLeaves());
    EXPECT_EQ(tree->GetLeaves()->GetOrientation(), Orientation());
    const SortScene* scene = SortScene::GetOrCreate(level.GetPtr(), 0);
    ASSERT_NE(scene, nullptr);
    // One piece of canopy for each tree.
    EXPECT_EQ(scene->GetPieces().size(), 2u);
    // The strip is as wide as the trunk and runs from 1 to 15 behind the tree, towards lower z.
    // For the tree at x 6, z -2 that gives a left edge of 6 - 0.5 = 5.5 and a near edge of -2 - 1
    // = -3.
    const BoundingBox& strip = tree->GetBox();
    EXPECT_FLOAT_EQ(strip.GetXMin(), -0.5f);
    EXPECT_FLOAT_EQ(strip.GetXMax(), 0.5f);
    EXPECT_FLOAT_EQ(strip.GetYMin(), 0.0f);
    EXPECT_FLOAT_EQ(strip.GetYMax(), 1.0f);
    EXPECT_FLOAT_EQ(strip.GetZMin(), -15.0f);
    EXPECT_FLOAT_EQ(strip.GetZMax(), -1.0f);
    const RCPtr<PetTree> other = Engine::Instance()->GetGameObjectAs<PetTree>(301);
    EXPECT_FLOAT_EQ(other->GetBox().GetXMin(), 5.5f);
    EXPECT_FLOAT_EQ(other->GetBox().GetZMax(), -3.0f);
    // The trunk's own sphere, from its 10 units of height.
    EXPECT_GT(tree->GetBoundingSphere()->GetRadius(), 5.0f);
    EXPECT_FLOAT_EQ(tree->GetShadowSize(), tree->GetBoundingSphere()->GetRadius());
}

TEST_F(PetTreeTest, TheLeafColourIsTheEnginesRandomChoice)
{
    std::set<std::string> colours;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        std::string first;
        for (int round = 0; round < 2; ++round) {
            // Seeded straight before each load, because the colour is drawn while the zoo loads.
            // The same seed must then give the same colour in both rounds.
            SeedRand(seed);
            LoadZoo(TreeEntry(300, 0, 0, 0, 0));
            const std::string name = Engine::Instance()->GetGameObjectAs<PetTree>(300)->GetLeaves()->GetName();
            if (round == 0) {
                first = name;
            }
            EXPECT_EQ(name, first) << "seed " << seed;
            Engine::Instance()->ClearGameObjects();
        }
        colours.insert(first);
    }
    // Equality asks for all three colours over the 30 seeds and for no other name.
    EXPECT_EQ(colours, (std::set<std::string>{"wq-tree-leaves-blue.attr", "wq-tree-leaves-red.attr",
                                              "wq-tree-leaves-yellow.attr"}));
}

TEST_F(PetTreeTest, TheMapKeepsABoxRoundEachTreeThatBlocksTheSpotsOfBlocks)
{
    LoadZoo(TreeEntry(300, 5, 5, 0, 0) + BlockEntry(100, -5, 0, -5));
    BuildCollisionMaps();
    const BoxMap* map = GetBoxMap(0);
    ASSERT_NE(map, nullptr);
    // A tree's box is filed under the shared TREE_ID and not under the tree's own id 300, whereas
    // the block below is found under its own id 100.
    ASSERT_EQ(map->GetBoxes().count(BoxMap::TREE_ID), 1u);
    const BoundingBox& box = map->GetBoxes().find(BoxMap::TREE_ID)->second;
    // The box reaches 1 either side of the tree at 5, 5, and from 1 below the ground to the
    // trunk's top at 10.
    EXPECT_EQ(std::vector<float>({box.GetXMin(), box.GetXMax(), box.GetYMin(), box.GetYMax(), box.GetZMin(), box.GetZMax()}),
              std::vector<float>({4, 6, -1, 10, 4, 6}));
    EXPECT_EQ(map->GetBoxes().count(100), 1u);
    EXPECT_TRUE(map->Intersects(BoundingBox(4.5f, 5.5f, 0, 1, 4.5f, 5.5f)));
    EXPECT_TRUE(map->Intersects(BoundingBox(4.5f, 5.5f, 9, 9.5f, 4.5f, 5.5f)));
    // This box starts at x 6, just where the tree's box ends: sharing a face is no overlap, so a
    // block may stand flush against it.
    EXPECT_FALSE(map->Intersects(BoundingBox(6, 7, 0, 1, 4.5f, 5.5f)));
    // Nor can the tree be picked as the object under a click on its trunk.
    EXPECT_EQ(FindObjectAtPoint(Vec3f(5, 5, 5)), nullptr);
}

TEST_F(PetTreeTest, ASavedZooKeepsTheTreeAndNotItsFruitWhichGrowAnewAtTheReload)
{
    LoadZoo(TreeEntry(300, 10, 4, 30, 3));
    const std::string saved = SaveZoo();
    EXPECT_NE(saved.find("pet-tree\n0\n// Tree orientation\n// Translation x, y, z\n10.000000\n0.000000\n4.000000\n"), std::string::npos)
        << saved;
    // The end straight after the food type shows that the tree's entry holds nothing more.
    EXPECT_NE(saved.find("// Food type\n3\nend\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("fruit4"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("pet-food"), std::string::npos) << saved;

    Engine::Instance()->ClearGameObjects();
    LoadZooFile(saved);
    const RCPtr<PetTree> tree = Engine::Instance()->GetGameObjectAs<PetTree>(300);
    ASSERT_TRUE(tree);
    EXPECT_EQ(*tree->GetOrientation(), Orientation(10, 0, 4, 0, 30, 0));
    EXPECT_EQ(tree->GetFoodType(), 3);
    // Exactly two: had the save kept the fruit as well, the reload could bring them back beside
    // the two that the tree grows.
    ASSERT_EQ(Fruit().size(), 2u);
    EXPECT_EQ(Fruit()[0]->GetFoodName(), "fruit4.comp");
}

TEST_F(PetTreeTest, ATreeWhoseFilesAreMissingShowsNothingAndHangsNoFruit)
{
    for (const char* missing : {"wq-tree.comp", "canopy.comp", "fruit1.comp"}) {
        SCOPED_TRACE(missing);
        std::filesystem::remove(m_dir.Path() / missing);
        // The result of ConsoleLines is dropped, so the test rests on the state of the tree and
        // not on what the load prints.
        ConsoleLines([&] { LoadZoo(TreeEntry(300, 0, 0, 0, 0)); });
        const RCPtr<PetTree> tree = Engine::Instance()->GetGameObjectAs<PetTree>(300);
        ASSERT_TRUE(tree);
        // Holds for each missing file: without its trunk or canopy a tree hangs no fruit, even
        // though fruit1.comp is there.
        EXPECT_TRUE(Fruit().empty());
        // A missing trunk or canopy takes the other with it. A missing fruit says nothing about
        // either, so they are not checked then.
        if (std::string(missing) != "fruit1.comp") {
            EXPECT_FALSE(tree->GetSolid());
            EXPECT_FALSE(tree->GetLeaves());
            // Forgets the calls recorded so far, so that the count covers this one Draw.
            m_gl->Clear();
            tree->Draw();
            EXPECT_EQ(m_gl->Count("DrawTriList"), 0);
        }
        // Puts the file back, so that each pass lacks one file only.
        WriteTreeFiles();
        Engine::Instance()->ClearGameObjects();
    }
}

TEST_F(PetTreeTest, ReloadedZoosLeaveOnlyTheirLiveTreesOnTheOccluderList)
{
    // Each load replaces the zoo before it: the list holds the two trees of the current one.
    for (int load = 0; load < 10; ++load) {
        Engine::Instance()->ClearGameObjects();
        LoadZoo(TreeEntry(300, 0, 0, 0, 0) + TreeEntry(301, 6, 0, 0, 1));
        // A tree that stayed on the list after its zoo was cleared would show at load 1 as 4
        // instead of 2.
        EXPECT_EQ(Occluder::GetCount(), 2u) << "load " << load;
    }
}

TEST_F(PetTreeTest, TheTreesJoinTheSortSceneTheZooNamesBeforeThemAndASaveKeepsOnlyItsOwnSolids)
{
    Write("glass-panes.comp", CompFile({{"crate.leaf", {0, 0, -5, 0, 0, 0}}}));
    const std::string panes = GameObjectEntry(29900, "sortscene", 0, "1\nglass-panes.comp\n");
    // The scene's entry comes first, so that it is there when the tree looks for room 0's scene
    // and the tree need not make one.
    LoadZoo(panes + TreeEntry(300, 0, 0, 0, 0));
    // The first pass checks the zoo as written here, the second the zoo read back from its own
    // save.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ExpectPanesWithTheCanopy();
        // The canopy comes back with its tree, not with the scene.
        const std::string saved = SaveZoo();
        EXPECT_NE(saved.find("sortscene"), std::string::npos);
        // If the save named the canopy too, the reload would add it once from the scene and once
        // from the tree, and the scene would hold 3 pieces instead of 2.
        EXPECT_EQ(saved.find("canopy.comp"), std::string::npos);
        Engine::Instance()->ClearGameObjects();
        LoadZooFile(saved);
    }
}

// A zoo saved before the yard's panes were an entry of their own: the panes join the scene its
// tree made, and the save names them before the tree, so that the leaves join them again.
TEST_F(PetTreeTest, AnOldZoosPanesJoinTheSceneItsTreeMadeAndAreSavedBeforeTheTree)
{
    Write("glass-panes.comp", CompFile({{"crate.leaf", {0, 0, -5, 0, 0, 0}}}));
    LoadZoo(TreeEntry(300, 0, 0, 0, 0), 12);
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        // Called on the second pass too, when the reloaded zoo already has its panes: it must then
        // add nothing, or the scene would hold more than its 2 pieces.
        AddPanesToOldYard(dynamic_cast<LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr()));
        ExpectPanesWithTheCanopy();
        const std::string saved = SaveZoo();
        // The line breaks round the name make it match a whole line, the entry's type, and not a
        // part of some other text.
        const size_t panes = saved.find("\nsortscene\n");
        ASSERT_NE(panes, std::string::npos) << saved;
        EXPECT_LT(panes, saved.find("\npet-tree\n")) << saved;
        // Searches on from just past the first match, so any second scene entry in the save fails
        // the test.
        EXPECT_EQ(saved.find("\nsortscene\n", panes + 1), std::string::npos) << saved;
        Engine::Instance()->ClearGameObjects();
        LoadZooFile(saved);
    }
}

} // namespace
