// The rooms' maps of placed boxes: which boxes count as taken, removal by owner, and the maps
// built for a loaded zoo from what lies in each room.
#include "support/ZooFixture.h"

#include "runtime/Engine.h"
#include "support/RoomFiles.h"
#include "world/levels/Level.h"
#include "world/levels/Room.h"
#include "zoo/items/BoxMap.h"
#include "zoo/items/PetBlock.h"
#include "zoo/items/PetPlayer.h"

#include <gtest/gtest.h>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Checks when a box counts as taken, how boxes are removed by owner, and how the maps are built
// for a loaded zoo. The first two tests fill a BoxMap by hand; the later ones load a zoo, call
// BuildCollisionMaps and read the map back from each room. An id names an owner and may stand for
// several boxes, with one shared id for trees. The maps are a snapshot: a block that changes state
// or is put down shows up only after another build.
struct BoxCase
{
    const char* name;
    BoundingBox box;
    int ignoredId;
    bool taken;
};

TEST(BoxMapTest, ABoxIsTakenOnlyWhereAnotherOwnersBoxOverlapsIt)
{
    BoxMap map;
    // An empty map has nothing to overlap, however large the box. Bounds are given as minimum and
    // maximum for x, then y, then z.
    EXPECT_FALSE(map.Intersects(BoundingBox(-100, 100, -100, 100, -100, 100)));
    // A tree at (5, 0, 5) and a block of id 7 at (0, 0, 0).
    map.Add(BoundingBox(4, 6, -1, 10, 4, 6), BoxMap::TREE_ID);
    map.Add(BoundingBox(-0.5f, 0.5f, 0, 1, -0.5f, 0.5f), 7);
    // Sharing a face is not overlap, so blocks can stand side by side or be stacked. The tolerance
    // case reaches 0.00002 into the block (0.49998 against its side at 0.5) and still counts as
    // touching, which leaves room for rounding. Ignoring an id hides that owner's boxes alone:
    // with 7 ignored the block no longer matters but the tree still does.
    const BoxCase cases[] = {
        {"under the tree", BoundingBox(4.5f, 5.5f, 0, 1, 4.5f, 5.5f), BoxMap::NO_ID, true},
        {"high in the tree", BoundingBox(4.5f, 5.5f, 9, 9.5f, 4.5f, 5.5f), BoxMap::NO_ID, true},
        {"beside the tree, touching", BoundingBox(6, 7, 0, 1, 4.5f, 5.5f), BoxMap::NO_ID, false},
        {"above the tree's box", BoundingBox(4.5f, 5.5f, 10, 11, 4.5f, 5.5f), BoxMap::NO_ID, false},
        {"half over the block", BoundingBox(0, 1, 0, 1, 0, 1), BoxMap::NO_ID, true},
        {"over the block, its own id ignored", BoundingBox(0, 1, 0, 1, 0, 1), 7, false},
        {"over the tree, another id ignored", BoundingBox(4.5f, 5.5f, 0, 1, 4.5f, 5.5f), 7, true},
        {"touching the block's side", BoundingBox(0.5f, 1.5f, 0, 1, -0.5f, 0.5f), BoxMap::NO_ID, false},
        {"on top of the block", BoundingBox(-0.5f, 0.5f, 1, 2, -0.5f, 0.5f), BoxMap::NO_ID, false},
        {"within the tolerance", BoundingBox(0.49998f, 1.5f, 0, 1, -0.5f, 0.5f), BoxMap::NO_ID, false},
    };
    for (const BoxCase& c : cases) {
        EXPECT_EQ(map.Intersects(c.box, c.ignoredId), c.taken) << c.name;
    }
}

TEST(BoxMapTest, RemovingAnIdRemovesAllItsBoxesAndNothingElse)
{
    BoxMap map;
    map.Add(BoundingBox(0, 1, 0, 1, 0, 1), 3);
    map.Add(BoundingBox(5, 6, 0, 1, 0, 1), 3);
    map.Add(BoundingBox(10, 11, 0, 1, 0, 1), BoxMap::TREE_ID);
    map.Add(BoundingBox(20, 21, 0, 1, 0, 1), BoxMap::TREE_ID);
    map.Add(BoundingBox(30, 31, 0, 1, 0, 1), 4);
    // Removing an id that owns nothing leaves the map as it was.
    map.Remove(99);
    EXPECT_EQ(map.GetBoxes().size(), 5u);
    map.Remove(3);
    EXPECT_FALSE(map.Intersects(BoundingBox(0.2f, 0.8f, 0.2f, 0.8f, 0.2f, 0.8f)));
    EXPECT_FALSE(map.Intersects(BoundingBox(5.2f, 5.8f, 0.2f, 0.8f, 0.2f, 0.8f)));
    map.Remove(BoxMap::TREE_ID);
    // One probe from 10.2 to 20.8 reaches into both tree boxes, so it would hit whichever of them
    // was left behind.
    EXPECT_FALSE(map.Intersects(BoundingBox(10.2f, 20.8f, 0.2f, 0.8f, 0.2f, 0.8f)));
    EXPECT_TRUE(map.Intersects(BoundingBox(30.2f, 30.8f, 0.2f, 0.8f, 0.2f, 0.8f)));
    ASSERT_EQ(map.GetBoxes().size(), 1u);
    EXPECT_EQ(map.GetBoxes().begin()->first, 4);
}

class BuildMapsTest : public ZooTest
{
protected:
    // Gives null when the room has no collision map or has one of another kind, so callers check
    // the result before using it.
    static const BoxMap* MapOf(const Level& level, const int room)
    {
        return dynamic_cast<const BoxMap*>(level.GetRoom(room)->GetCollisionMap().GetPtr());
    }
    // An owner with several boxes would appear once for each, so a comparison of ids also catches
    // a box filed twice.
    static std::vector<int> Ids(const BoxMap& map)
    {
        std::vector<int> ids;
        for (const auto& [id, box] : map.GetBoxes()) {
            ids.push_back(id);
        }
        return ids;
    }
};

TEST_F(BuildMapsTest, EachRoomGetsTheBoxesOfTheBlocksLyingInIt)
{
    // Blocks 100 to 102 lie in room 0 and block 103 in room 1, at x 2 and z 2.
    LoadZoo(BlockEntry(100, 3, 0, 0) + BlockEntry(101, -3, 0, 4) + BlockEntry(102, 6, 0, 6) +
            GameObjectEntry(103, "pet-block", 1, "2\n0\n2\n0\n0\n0\n// Solid name\ncrate.comp\n"));
    Engine* engine = Engine::Instance();
    // Both states have to be set before the build, which looks at each block as it is at that
    // moment.
    engine->GetGameObjectAs<PetBlock>(101)->SetState(PetTakeable::STATE_DROPPED);
    Avatar()->SetCarried(engine->GetGameObjectAs<PetBlock>(102).GetPtr());
    BuildCollisionMaps();
    const BoxMap* yard = MapOf(*level, 0);
    const BoxMap* hall = MapOf(*level, 1);
    ASSERT_NE(yard, nullptr);
    ASSERT_NE(hall, nullptr);
    // Neither the just-dropped nor the carried block is filed.
    EXPECT_EQ(Ids(*yard), std::vector<int>{100});
    EXPECT_TRUE(yard->Intersects(BoundingBox(2.6f, 3.4f, 0.1f, 0.9f, -0.4f, 0.4f)));
    // Same height and depth as the probe before, but one unit to the side, where the box of block
    // 100 no longer reaches.
    EXPECT_FALSE(yard->Intersects(BoundingBox(1.6f, 2.4f, 0.1f, 0.9f, -0.4f, 0.4f)));
    EXPECT_EQ(Ids(*hall), std::vector<int>{103});
    EXPECT_TRUE(hall->Intersects(BoundingBox(1.6f, 2.4f, 0.1f, 0.9f, 1.6f, 2.4f)));
    EXPECT_EQ(GetBoxMap(1), hall);

    // A new build replaces the maps; what was carried and has landed is filed now.
    Avatar()->SetCarried(nullptr);
    // Letting go is followed by setting the state to lying. Block 101 is still in its dropped
    // state, so the second build leaves it out again.
    engine->GetGameObjectAs<PetBlock>(102)->SetState(PetTakeable::STATE_LYING);
    BuildCollisionMaps();
    EXPECT_NE(MapOf(*level, 0), yard);
    EXPECT_EQ(Ids(*MapOf(*level, 0)), (std::vector<int>{100, 102}));
}

TEST_F(BuildMapsTest, AZooWithoutBlocksHasEmptyMapsAndARoomWithoutAMapHasNone)
{
    LoadZoo();
    // Loading alone does not make the maps; until the build runs, the lookup gives null.
    EXPECT_EQ(GetBoxMap(0), nullptr);
    BuildCollisionMaps();
    for (int room = 0; room < level->GetRoomCount(); ++room) {
        // Stops the test on a missing map, since the next line reads through the pointer.
        ASSERT_NE(MapOf(*level, room), nullptr);
        EXPECT_TRUE(MapOf(*level, room)->GetBoxes().empty());
    }
    // Room numbers 2 and -1 give null, so a caller may ask with a number that has no map but must
    // check the answer.
    EXPECT_EQ(GetBoxMap(2), nullptr);
    EXPECT_EQ(GetBoxMap(-1), nullptr);
}

} // namespace
