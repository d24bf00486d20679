// Putting blocks down: where a carried block would go, the striped preview dimmed over taken
// spots, drops and positioning's "done" refused there, and each block's box kept current in its
// room's map.
#include "support/ZooFixture.h"

#include "core/state/GameState.h"
#include "core/maths/Orientation.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/shadows/ShadowBatch.h"
#include "support/HudTesting.h"
#include "support/RecordingGL.h"
#include "support/RoomFiles.h"
#include "world/levels/Level.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/items/BoxMap.h"
#include "zoo/items/PetBlock.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/items/RampAndRock.h"
#include "zoo/items/SnapOrientation.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// A block entry for another kind of block.
std::string OfType(std::string entry, const std::string& type)
{
    return entry.replace(entry.find("pet-block"), std::string("pet-block").size(), type);
}

class PetBlockTest : public ZooTest
{
protected:
    void SetUp() override
    {
        ZooTest::SetUp();
        Write("diag.bmp", SmallBmp(255, 255, 255));
        // The neighbour lies at (3, 0, -4), beside the spot (3, -3) the carried block snaps to.
        LoadZoo(BlockEntry(100, -5, 0, 5) + BlockEntry(101, 3, 0, -4));
        BuildCollisionMaps();
        block = Engine::Instance()->GetGameObjectAs<PetBlock>(100);
        other = Engine::Instance()->GetGameObjectAs<PetBlock>(101);
        ASSERT_TRUE(block);
        ASSERT_TRUE(other);
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
    }

    // The avatar at the place carries the block; one frame.
    void CarryTo(const float x, const float z, const float yRot = 0.0f)
    {
        Avatar()->SetOrientation(Orientation(x, 0, z, 0, yRot, 0));
        if (!Avatar()->GetCarried()) {
            block->TakeBy(Avatar());
        }
        Frame();
    }
    // The colours the preview was drawn in.
    std::vector<std::vector<float>> PreviewColours()
    {
        m_gl->Clear();
        block->DrawShadow();
        std::vector<std::vector<float>> colours;
        for (const RecordingGL::Call& call : m_gl->Named("SetColour")) {
            colours.push_back(call.args);
        }
        return colours;
    }
    static std::vector<float> Grey(const float b) { return {b, b, b, b}; }

    // Positioning: a click the block follows, a frame.
    void PositionAt(const float x, const float z)
    {
        Avatar()->OnMouseClick(Vec3f(x, 0, z), nullptr);
        Frame();
    }

    RCPtr<PetBlock> block;
    RCPtr<PetBlock> other;
};

// A block that counts what positioning tells it.
class CountedBlock : public PetBlock
{
public:
    void OnMovedByPlayer() override { ++moves; }
    int moves = 0;
};

TEST_F(PetBlockTest, ACarriedBlockPreviewsAndDropsAtItsSnappedPlace)
{
    CarryTo(3.4f, -2.6f, 130.0f);
    EXPECT_TRUE(block->IsPlacementFree());
    const BoundingBox& box = block->GetPlacementBox();
    EXPECT_FLOAT_EQ(box.GetXMin(), 2.5f);
    EXPECT_FLOAT_EQ(box.GetXMax(), 3.5f);
    EXPECT_NEAR(box.GetYMin(), 0.0f, 1e-5f);
    EXPECT_NEAR(box.GetYMax(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(box.GetZMin(), -3.5f);
    EXPECT_FLOAT_EQ(box.GetZMax(), -2.5f);
    // Its own volume stays where it is carried, at the carrier's side.
    EXPECT_NEAR(block->GetCollisionBox().GetYMin(), block->GetOrientation()->GetY(), 1e-5f);
    EXPECT_GT(block->GetCollisionBox().GetYMin(), 0.2f);

    m_gl->Clear();
    block->DrawShadow();
    EXPECT_GT(m_gl->Count("DrawTriList"), 0);
    EXPECT_EQ(m_gl->Count("PushMatrix"), m_gl->Count("PopMatrix"));

    Avatar()->DropCarried();
    EXPECT_EQ(block->GetState(), PetTakeable::STATE_DROPPED);
    const Orientation* at = block->GetOrientation();
    EXPECT_FLOAT_EQ(at->GetX(), 3.0f);
    EXPECT_FLOAT_EQ(at->GetZ(), -3.0f);
    EXPECT_FLOAT_EQ(at->GetYRot(), 90.0f);
}

// Among the shadows of a pass the preview is drawn under its scrolling stripes alone: the
// shadows gathered before it are drawn before the scroll, those after it after the scroll ends.
TEST_F(PetBlockTest, ThePreviewAmongGatheredShadowsAloneIsDrawnUnderTheScroll)
{
    Write("shadow.bmp", SmallBmp(0, 0, 0));
    Write("shadow_a.bmp", SmallBmp(255, 255, 255));
    ASSERT_TRUE(BasicShadow::LoadConfig());
    CarryTo(3.4f, -2.6f);
    m_gl->Clear();
    ShadowBatch* batch = ShadowBatch::Instance();
    batch->Begin();
    other->DrawShadow();
    block->DrawShadow();
    other->DrawShadow();
    batch->End();
    std::vector<std::string> order;
    for (const RecordingGL::Call& call : m_gl->Calls()) {
        if (call.name == "DrawTriList" || call.name == "DrawColouredTriList") {
            order.push_back("draw");
        } else if (call.name == "SetMatrixMode" && call.args == std::vector<float>{float(TovuGL::TEXTURE)}) {
            order.push_back("texture matrix");
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"draw", "texture matrix", "draw", "texture matrix", "draw"}));
}

TEST_F(PetBlockTest, OverlapDimsThePreviewAndRefusesTheDropWhileTouchingIsAllowed)
{
    struct Case
    {
        const char* name;
        float neighbourZ;
        bool free;
    };
    // The block would cover z -3.5 to -2.5, which the neighbour's box only touches; another box
    // lies in turn at each of these places.
    constexpr int PLACED = 500;
    const Case cases[] = {
        {"half over the neighbour", -3.5f, false},
        {"a sliver over it", -3.9f, false},
        {"touching it", -4.0f, true},
        {"beyond the neighbour", -6.0f, true},
    };
    for (const Case& c : cases) {
        BoxMap* map = GetBoxMap(0);
        ASSERT_NE(map, nullptr);
        map->Remove(PLACED);
        map->Add(BoundingBox(2.5f, 3.5f, 0, 1, c.neighbourZ - 0.5f, c.neighbourZ + 0.5f), PLACED);
        CarryTo(3.4f, -2.6f);
        EXPECT_EQ(block->IsPlacementFree(), c.free) << c.name;
        const std::vector<std::vector<float>> colours = PreviewColours();
        ASSERT_FALSE(colours.empty()) << c.name;
        EXPECT_EQ(colours.front(), Grey(c.free ? 1.0f : 0.5f)) << c.name;
        Avatar()->DropCarried();
        EXPECT_EQ(Avatar()->GetCarried() == nullptr, c.free) << c.name;
        EXPECT_EQ(block->GetState(), c.free ? PetTakeable::STATE_DROPPED : PetTakeable::STATE_CARRIED) << c.name;
        if (c.free) {
            // Lying again, not carried, for the next case.
            block->SetState(PetTakeable::STATE_LYING);
        }
    }
}

TEST_F(PetBlockTest, ADropTestsWhereTheBlockIsNowNotWhereItWasLastDrawn)
{
    // A placed box at (0, -8) that the avatar does not climb onto.
    GetBoxMap(0)->Add(BoundingBox(-0.5f, 0.5f, 0, 1, -8.5f, -7.5f), 500);
    // Never drawn: over the box the drop is refused.
    CarryTo(0.0f, -8.0f);
    Avatar()->DropCarried();
    EXPECT_EQ(Avatar()->GetCarried(), block.GetPtr());
    // Drawn over a free spot, then carried over the box without a draw.
    CarryTo(0.0f, 3.0f);
    EXPECT_EQ(PreviewColours().front(), Grey(1.0f));
    CarryTo(0.2f, -7.8f);
    Avatar()->DropCarried();
    EXPECT_EQ(Avatar()->GetCarried(), block.GetPtr());
    EXPECT_EQ(block->GetState(), PetTakeable::STATE_CARRIED);
    // And the other way round: drawn over the box, dropped beside it.
    EXPECT_EQ(PreviewColours().front(), Grey(0.5f));
    Avatar()->SetOrientation(Orientation(0, 0, 3, 0, 0, 0));
    Avatar()->DropCarried();
    EXPECT_EQ(Avatar()->GetCarried(), nullptr);
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetZ(), 3.0f);
}

TEST_F(PetBlockTest, ASpotWithNoGroundUnderItIsTaken)
{
    // Held in place as positioning holds it, following a pick beyond the floor's end at 30.
    struct Case
    {
        float x;
        bool free;
    };
    block->SetState(PetTakeable::STATE_CARRIED);
    for (const Case c : {Case{40.0f, false}, Case{29.0f, true}, Case{-31.0f, false}}) {
        block->SetOrientation(Orientation(c.x, 0, 0, 0, 0, 0));
        block->RecalcCollisionVolume();
        EXPECT_EQ(block->IsPlacementFree(), c.free) << c.x;
    }
}

TEST_F(PetBlockTest, APickedUpBlockLeavesTheMapAndFilesItsNewBoxAsItLands)
{
    const BoxMap* map = GetBoxMap(0);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetBoxes().count(block->GetId()), 1u);
    CarryTo(0.0f, 3.0f);
    EXPECT_EQ(map->GetBoxes().count(block->GetId()), 0u);
    // Its old spot is free for another block.
    EXPECT_FALSE(map->Intersects(BoundingBox(-5.4f, -4.6f, 0.1f, 0.9f, 4.6f, 5.4f)));

    Avatar()->DropCarried();
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    ASSERT_EQ(map->GetBoxes().count(block->GetId()), 1u);
    const BoundingBox& filed = map->GetBoxes().find(block->GetId())->second;
    EXPECT_FLOAT_EQ(filed.GetXMin(), -0.5f);
    EXPECT_FLOAT_EQ(filed.GetZMin(), 2.5f);
    EXPECT_NEAR(filed.GetYMin(), 0.0f, 1e-4f);
    EXPECT_FALSE(map->Intersects(BoundingBox(-5.4f, -4.6f, 0.1f, 0.9f, 4.6f, 5.4f)));
    // Lying again, it stays filed once.
    for (int i = 0; i < 70; ++i) {
        Frame();
    }
    EXPECT_EQ(block->GetState(), PetTakeable::STATE_LYING);
    EXPECT_EQ(map->GetBoxes().count(block->GetId()), 1u);
}

TEST_F(PetBlockTest, ABlockPickedUpAgainWhileItFallsStaysCarried)
{
    CarryTo(0.0f, 3.0f);
    Avatar()->DropCarried();
    Frame();
    ASSERT_TRUE(block->IsFalling());
    block->TakeBy(Avatar());
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_EQ(block->GetState(), PetTakeable::STATE_CARRIED);
    EXPECT_EQ(Avatar()->GetCarried(), block.GetPtr());
}

TEST_F(PetBlockTest, ABlockHeldWithoutACarrierIgnoresItsOwnBoxButNotANeighbours)
{
    // Held in place as positioning holds it: no carrier, so not lowered.
    block->SetState(PetTakeable::STATE_CARRIED);
    Frame();
    EXPECT_TRUE(block->IsPlacementFree());
    EXPECT_NEAR(block->GetPlacementBox().GetYMin(), 0.0f, 1e-4f);
    block->SetOrientation(Orientation(3.2f, 0, -3.7f, 0, 0, 0));
    Frame();
    EXPECT_FALSE(block->IsPlacementFree());
}

TEST_F(PetBlockTest, ARoomWithoutAMapFindsEverySpotOverGroundFree)
{
    level->GetRoom(0)->SetCollisionMap(nullptr);
    CarryTo(3.0f, -4.0f);
    EXPECT_TRUE(block->IsPlacementFree());
    Avatar()->DropCarried();
    EXPECT_EQ(Avatar()->GetCarried(), nullptr);
}

TEST_F(PetBlockTest, DoneIsRefusedOverANeighbourOrBeyondTheWallsAndPositioningGoesOn)
{
    PetBlock::PositionCommand(block.GetPtr()).Do();
    ASSERT_TRUE(Avatar()->IsDragging());
    struct Case
    {
        const char* name;
        float x, z;
    };
    for (const Case& c : {Case{"over the neighbour", 3.2f, -3.7f}, Case{"beyond the walls", 40.0f, 0.0f}}) {
        PositionAt(c.x, c.z);
        EXPECT_FALSE(PetPlayer::CommandCancelDrag().Do());
        EXPECT_TRUE(Avatar()->IsDragging()) << c.name;
        EXPECT_EQ(Avatar()->GetDragObject(), block.GetPtr()) << c.name;
        EXPECT_EQ(block->GetState(), PetTakeable::STATE_CARRIED) << c.name;
        EXPECT_THAT(ShownHudLabels(), testing::ElementsAre("rotate", "done")) << c.name;
    }
    PositionAt(3.4f, -2.6f);
    PetPlayer::CommandCancelDrag().Do();
    EXPECT_FALSE(Avatar()->IsDragging());
    EXPECT_EQ(block->GetState(), PetTakeable::STATE_DROPPED);
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetX(), 3.0f);
    EXPECT_FLOAT_EQ(block->GetOrientation()->GetZ(), -3.0f);
}

// The menu names what it picks up: a plain block by its solid, the other kinds by themselves.
TEST_F(PetBlockTest, EachBlockIsOfferedToBePickedUpByItsName)
{
    Write("stone-block.comp", CompFile({{"crate.leaf", {0, 0, 0, 0, 0, 0}}}));
    struct Case
    {
        RCPtr<PetBlock> block;
        const char* solid;
        const char* pickUp;
    };
    const Case cases[] = {
        {new PetBlock, "crate.comp", "pick up crate"},
        {new PetBlock, "stone-block.comp", "pick up stone block"},
        {new PetRock, "crate.comp", "pick up rock"},
        {new Ramp, "crate.comp", "pick up ramp"},
    };
    for (const Case& c : cases) {
        c.block->UseSolid(LoadSolidComponent(c.solid), Orientation(0, 0, 0, 0, 0, 0));
        SetTypeActivated(c.block->GetTypeNameString());
        c.block->ShowMenu();
        EXPECT_THAT(ShownHudLabels(), testing::ElementsAre(c.pickUp, "position")) << c.solid;
    }
}

TEST_F(PetBlockTest, APositioningCountsOneMoveWhenItChangedTheSpotOrTheTurn)
{
    SingleGameObjectFactory::Instance()->Add("counted-block", [] { return static_cast<GameObject*>(new CountedBlock); });
    Engine::Instance()->ClearGameObjects();
    LoadZoo(OfType(BlockEntry(102, -5, 0, 5), "counted-block"));
    BuildCollisionMaps();
    const RCPtr<CountedBlock> counted = Engine::Instance()->GetGameObjectAs<CountedBlock>(102);
    ASSERT_TRUE(counted);
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    struct Case
    {
        const char* name;
        // Where it is taken over several frames; the quarter turns it gets.
        std::vector<Vec3f> path;
        int turns;
        int moves;
    };
    const Case cases[] = {
        // Its own box, filed where it lies, does not refuse the spot.
        {"left where it lay", {}, 0, 0},
        {"turned a full circle", {}, 4, 0},
        {"taken away and back", {{3, 0, -3}, {-5.2f, 0, 5.3f}}, 0, 0},
        {"taken to a free spot", {{0, 0, 3}, {2, 0, 0}, {3.4f, 0, -2.6f}}, 0, 1},
        {"turned a quarter", {}, 1, 1},
        {"moved one unit", {{4.0f, 0, -3.0f}}, 0, 1},
    };
    for (const Case& c : cases) {
        counted->moves = 0;
        PetBlock::PositionCommand(counted.GetPtr()).Do();
        ASSERT_TRUE(Avatar()->IsDragging()) << c.name;
        for (const Vec3f& at : c.path) {
            PositionAt(at.x, at.z);
        }
        for (int i = 0; i < c.turns; ++i) {
            PetPlayer::CommandDragRotate().Do();
        }
        PetPlayer::CommandCancelDrag().Do();
        EXPECT_FALSE(Avatar()->IsDragging()) << c.name;
        EXPECT_EQ(counted->moves, c.moves) << c.name;
        for (int i = 0; i < 80; ++i) {
            Frame();
        }
        EXPECT_EQ(counted->GetState(), PetTakeable::STATE_LYING) << c.name;
    }
}

TEST_F(PetBlockTest, RocksFencesAndGatesCountAMoveOncePerPositioningThatMovedThemAndNeverForCarrying)
{
    struct Case
    {
        const char* type;
        Statistic statistic;
        int sellValue;
        std::string kind;
        bool filed;
        std::string entry;
    };
    // A gate whose door is the crate's leaf.
    Write("door-gate-hinge.comp", CompFile({{"crate.leaf", {0, 0, 0, 0, 0, 0}}}));
    Write("door-gate.comp", CompFile({{"door-gate-hinge.comp", {-0.5f, 0, 0, 0, 0, 0}}}));
    const Case cases[] = {
        {"pet-rock", Statistic::ROCKS_MOVED, 2, "crate.comp", true, OfType(BlockEntry(102, -5, 0, 5), "pet-rock")},
        // Blocks may go right up to a fence: it keeps no box in the map.
        {"pet-fence", Statistic::FENCES_MOVED, 5, "pet-fence", false, OfType(BlockEntry(102, -5, 0, 5), "pet-fence")},
        // A gate counts as a gate only, not as a fence too.
        {"pet-gate", Statistic::GATES_MOVED, 20, "door-gate.comp", false,
         GameObjectEntry(102, "pet-gate", 0,
                         "-5\n0\n5\n0\n0\n0\n// Solid name\ndoor-gate.comp\n// Lock solid name\ncrate.comp\n"
                         "// Locked flag\n0\n")},
    };
    GameState* records = Engine::Instance()->GetGameState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        records->ClearPlayerInfos();
        records->AddPlayerInfo(new PetPlayerInfo(0, "keeper"));
        Engine::Instance()->ClearGameObjects();
        LoadZoo(c.entry + OfType(BlockEntry(103, 8, 0, 8), "ramp"));
        BuildCollisionMaps();
        const RCPtr<PetBlock> item = Engine::Instance()->GetGameObjectAs<PetBlock>(102);
        ASSERT_TRUE(item);
        EXPECT_STREQ(item->GetTypeName(), c.type);
        EXPECT_EQ(item->GetSellValue(), c.sellValue);
        EXPECT_EQ(item->GetTypeNameString(), c.kind);
        EXPECT_EQ(GetBoxMap(0)->Intersects(BoundingBox(-5.2f, -4.8f, 0.2f, 0.8f, 4.8f, 5.2f)), c.filed);
        const RCPtr<Ramp> ramp = Engine::Instance()->GetGameObjectAs<Ramp>(103);
        ASSERT_TRUE(ramp);
        EXPECT_EQ(ramp->GetSellValue(), 50);
        EXPECT_EQ(GetBoxMap(0)->GetBoxes().count(103), 1u) << "a ramp's box is in the map";
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
        const PetPlayerInfo* record = GetPetPlayerInfo(0);
        // Carried away and dropped: no count.
        Avatar()->SetOrientation(Orientation(0, 0, 3, 0, 0, 0));
        item->TakeBy(Avatar());
        Frame();
        Avatar()->DropCarried();
        for (int i = 0; i < 80; ++i) {
            Frame();
        }
        EXPECT_EQ(record->GetStat(c.statistic), 0);
        // Positioned where it lies, then to another spot: one count.
        for (const bool moved : {false, true}) {
            PetBlock::PositionCommand(item.GetPtr()).Do();
            if (moved) {
                PositionAt(2.0f, 2.0f);
                PositionAt(3.0f, 0.0f);
            }
            PetPlayer::CommandCancelDrag().Do();
            for (int i = 0; i < 80; ++i) {
                Frame();
            }
        }
        for (const Statistic statistic : {Statistic::FENCES_MOVED, Statistic::GATES_MOVED, Statistic::ROCKS_MOVED}) {
            EXPECT_EQ(record->GetStat(statistic), statistic == c.statistic ? 1 : 0)
                << "statistic " << static_cast<int>(statistic);
        }
    }
    records->ClearPlayerInfos();
}

} // namespace
