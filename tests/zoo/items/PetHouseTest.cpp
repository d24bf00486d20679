// Houses of storeys: the storeys above the one the avatar is inside fade and the play camera
// goes overhead; the chain upwards followed once; the storey's entry read, refused and saved.
#include "support/ZooFixture.h"

#include "support/BodyFiles.h"

#include "game/play/EsPetMain.h"
#include "core/maths/Matrix.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetHouse.h"
#include "zoo/items/PetPlayer.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

using namespace Tovu;
using namespace TovuTest;
using testing::HasSubstr;

namespace
{

// std::to_string writes six decimals, so 10 becomes "10.000000". The save tests look for this text
// verbatim in the saved level, so the format must match what the save writes.
std::string Number(const float v) { return std::to_string(v); }

// A storey at (x, 0, z) turned yRot, its inside "house-in.comp" (4 wide, 3 high, 2 deep), in the
// form the zoo saves it.
std::string HouseEntry(const int id, const int next, const float x = 0.0f, const float z = 0.0f, const float yRot = 0.0f,
                       const std::vector<std::string>& solids = {"crate.comp"}, const std::string& inside = "house-in.comp")
{
    // The lines starting with // matter as well: the save tests expect them back, and the cut-off
    // test finds its cutting points by them. The number of solids stands before their names, so an
    // empty list ends the entry with 0.
    std::string text = "pet-house\n// Room ID\n0\n// Storey Orientation\n// Translation x, y, z\n" + Number(x) + "\n" +
                       Number(0) + "\n" + Number(z) + "\n// Rotation x, y, z\n" + Number(0) + "\n" + Number(yRot) + "\n" +
                       Number(0) + "\n// Storey ID\n" + std::to_string(id) + "\n// NEXT Storey ID\n" + std::to_string(next) +
                       "\n// Inside solid name\n" + inside + "\n" + std::to_string(solids.size()) + "\n";
    for (const std::string& solid : solids) {
        text += solid + "\n";
    }
    return text;
}

// A test calls Load() first, then Frames() to play or SavedZoo() to save. Frames() needs a storey
// with id 100, which it uses without a check.
class PetHouseTest : public ZooTest
{
protected:
    void SetUp() override
    {
        ZooTest::SetUp();
        // Frames() steps by 0.05 s, longer than the 1/30 s that the gate tests give as the game's
        // limit on a frame.
        AllowLongFrames();
        LeafSpec inside;
        // The cube is centred in x and z and stands on y 0, so the inside reaches from -2 to 2, 0
        // to 3 and -1 to 1 about the storey's position.
        for (LeafVertex v : UnitCube()) {
            v.x *= 4.0f;
            v.y *= 3.0f;
            v.z *= 2.0f;
            inside.vertices.push_back(v);
        }
        Write("house-in.leaf", LeafFile(inside, false));
        Write("house-in.comp", CompFile({{"house-in.leaf", {0, 0, 0, 0, 0, 0}}}));
        Engine::Instance()->AddState("pet-main", play.GetPtr());
    }
    void TearDown() override
    {
        // Takes the play state out of the shared engine, so that it is not left registered for the
        // next test. The fixture's own pointer keeps the object alive until after this.
        Engine::Instance()->AddState("pet-main", nullptr);
        ZooTest::TearDown();
    }
    void Load(const std::string& entries)
    {
        // Only the load's output is kept in console; what OnNewGame prints is not captured.
        // OnNewGame must still run before Frames(), which needs the pet camera it brings.
        testing::internal::CaptureStdout();
        LoadZoo(entries);
        console = testing::internal::GetCapturedStdout();
        play->OnNewGame();
    }
    static RCPtr<PetHouse> Storey(const int id) { return Engine::Instance()->GetGameObjectAs<PetHouse>(id); }
    // Frames of play as the storeys see them: all opaque, then storey 100 met by the avatar
    // standing at (x, 0, z), then every storey drawn; the camera's wish for the overhead view is
    // reset as play does.
    void Frames(const int n, const float x, const float z)
    {
        Avatar()->SetOrientation(Orientation(x, 0, z, 0, 0, 0));
        for (int i = 0; i < n; ++i) {
            // The resets come before the collision, which sets the wish and the fading anew. What
            // a test reads afterwards therefore comes from the last frame and not from an earlier
            // one. The collision is reported wherever the avatar stands, so the storey itself has
            // to tell whether the avatar is inside.
            GetPetCamera(0)->SetOverhead(false);
            Occluder::MakeAllOpaque();
            Storey(100)->OnPlayerCollision(Avatar());
            Step(0.05);
            for (const int id : {100, 101, 102}) {
                // Few tests load all three storeys, and a refused one has no object, so missing
                // ids are skipped.
                if (const RCPtr<PetHouse> storey = Storey(id)) {
                    storey->Draw();
                }
            }
        }
    }
    std::string SavedZoo()
    {
        const std::string path = (m_saveDir.Path() / "saved.lvl").string();
        // A failed save does not stop the test here. If no file was written, the text comes back
        // empty and the caller's search for its entry fails too.
        EXPECT_TRUE(LevelServer::Instance()->SaveLevel(path));
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    RCPtr<EsPetMain> play = new EsPetMain;
    std::string console;
};

TEST_F(PetHouseTest, InsideTheGroundStoreyTheUpperFadesAndTheCameraGoesOverheadUntilTheAvatarLeaves)
{
    // Both storeys stand at x 10, so their inside covers x 8 to 12. That leaves x 0 clearly
    // outside for the second half of the test.
    Load(HouseEntry(100, 101, 10, 0) + HouseEntry(101, -1, 10, 0));
    ASSERT_TRUE(Storey(100));
    ASSERT_TRUE(Storey(101));
    EXPECT_EQ(Storey(100)->GetNextStoreyId(), 101);
    Frames(30, 10, 0);
    // 30 frames of 0.05 s make 1.5 s, long enough for the fade to have come to rest at 0.1 instead
    // of going on to 0.
    EXPECT_FLOAT_EQ(Storey(101)->GetAlpha(), 0.1f);
    EXPECT_EQ(Storey(100)->GetAlpha(), 1.0f) << "the storey the avatar is in stays solid";
    EXPECT_TRUE(GetPetCamera(0)->IsOverhead());

    // The collision is still reported each frame, but x 0 lies outside the box, so the storey must
    // ask for neither fading nor the overhead view. 1.5 s is also enough to become fully solid
    // again.
    Frames(30, 0, 0);
    EXPECT_EQ(Storey(101)->GetAlpha(), 1.0f);
    EXPECT_FALSE(GetPetCamera(0)->IsOverhead());
}

TEST_F(PetHouseTest, TheChainUpwardsIsFollowedOnceAndEndsAtAStoreyMetBeforeOrAnIdOfNoStorey)
{
    // In the loop, 100 leads to 101 and back to 100: the walk has to end there without fading the
    // storey the avatar is in. Id 300 belongs to a real object that is no storey, while 555
    // belongs to nothing; both end the chain.
    const struct
    {
        const char* name;
        std::string entries;
        std::vector<int> faded;
        std::vector<int> solid;
    } cases[] = {
        {"three storeys", HouseEntry(100, 101) + HouseEntry(101, 102) + HouseEntry(102, -1), {101, 102}, {100}},
        {"a loop", HouseEntry(100, 101) + HouseEntry(101, 100), {101}, {100}},
        {"a self-link", HouseEntry(100, 100), {}, {100}},
        {"a block above", HouseEntry(100, 300) + BlockEntry(300, 20, 0, 20), {}, {100}},
        {"an id of nothing", HouseEntry(100, 555), {}, {100}},
    };
    for (const auto& c : cases) {
        Load(c.entries);
        Frames(20, 0, 0);
        for (const int id : c.faded) {
            EXPECT_TRUE(Storey(id)->IsFading()) << c.name << " " << id;
        }
        for (const int id : c.solid) {
            EXPECT_FALSE(Storey(id)->IsFading()) << c.name << " " << id;
        }
        // Expected in every case, even where nothing fades: the overhead view depends on the
        // avatar being inside and not on there being a storey above.
        EXPECT_TRUE(GetPetCamera(0)->IsOverhead()) << c.name;
        // The cases reuse the same ids, so the objects of one must be gone before the next loads.
        Engine::Instance()->ClearGameObjects();
    }
}

TEST_F(PetHouseTest, TheEntrySavesBackAsReadWithEverySolidNameAndOnlyTheFirstIsTheLook)
{
    // roof.comp can be loaded, whereas nothing.comp is never written. The load must still print
    // nothing about the house, since names after the first are only kept for saving.
    Write("roof.comp", CompFile({{"crate.leaf", {0, 2, 0, 0, 0, 0}}}));
    Load(HouseEntry(100, -1, 4, -2, 0, {"crate.comp", "roof.comp", "nothing.comp"}));
    ASSERT_TRUE(Storey(100));
    EXPECT_THAT(console, testing::Not(HasSubstr("house")));
    EXPECT_THAT(SavedZoo(), HasSubstr(HouseEntry(100, -1, 4, -2, 0, {"crate.comp", "roof.comp", "nothing.comp"})));
    // The storey's own solid, drawn where the storey stands.
    m_gl->Clear();
    Storey(100)->Draw();
    // One draw call is the crate alone; drawing roof.comp too would add a second.
    EXPECT_EQ(m_gl->Count("DrawTriList"), 1);
}

TEST_F(PetHouseTest, AStoreyWithoutItsInsideOrItsLookIsLeftOutAndTheZooLoadsAndSavesItBack)
{
    // In the last case the second solid exists, but it does not stand in for a missing first one.
    const struct
    {
        std::string entry;
        const char* message;
    } cases[] = {
        {HouseEntry(101, -1, 0, 0, 0, {"crate.comp"}, "missing-in.comp"), "Bad inside solid for house"},
        {HouseEntry(101, -1, 0, 0, 0, {}), "Bad solid for house"},
        {HouseEntry(101, -1, 0, 0, 0, {"missing.comp", "crate.comp"}), "Bad solid for house"},
    };
    for (const auto& c : cases) {
        Load(HouseEntry(100, 101) + c.entry);
        EXPECT_THAT(console, HasSubstr(c.message));
        EXPECT_TRUE(Storey(100)) << c.message;
        EXPECT_FALSE(Storey(101)) << c.message;
        // The refused storey has no object, yet its entry must reach the saved file unchanged, so
        // that saving does not lose it from the level.
        EXPECT_THAT(SavedZoo(), HasSubstr(c.entry)) << c.message;
        // The storey below fades nothing it cannot find.
        Frames(2, 0, 0);
        // Storey 100 still names 101 as the next one up, which is now an id without an object.
        EXPECT_FALSE(Storey(100)->IsFading());
        Engine::Instance()->ClearGameObjects();
    }
}

TEST_F(PetHouseTest, ACutOffEntryFailsWithTheLineOfItsMissingValue)
{
    // roof.comp need not exist here, as every cut falls before its name.
    const std::string whole = HouseEntry(100, -1, 0, 0, 0, {"crate.comp", "roof.comp"});
    const struct
    {
        const char* after;
        const char* message;
    } cases[] = {
        {"// Storey Orientation\n", "Expected house or."},
        {"// Storey ID\n", "Expected house ID"},
        {"// NEXT Storey ID\n", "Expected house upper storey ID"},
        {"// Inside solid name\n", "Expected house inside solid name"},
        {"house-in.comp\n", "Expected number of solids."},
        {"house-in.comp\n2\ncrate.comp\n", "Expected solid name."},
    };
    for (const auto& c : cases) {
        // Keeps the text up to and including the marker, so the value after it is the first thing
        // missing. In the last case the count promises 2 solids and only one name follows.
        const std::string cut = whole.substr(0, whole.find(c.after) + std::string(c.after).size());
        Write("cut.lvl", "11\n3\nadd_room\n2\nout.room\nout.room\nadd-pet-player\n1\nplayer\n" + cut);
        LevelServer::Instance()->ResetFactory();
        // Each case writes the same file name with other contents, so a cached copy would hide the
        // new cut.
        LevelServer::Instance()->ClearCache();
        testing::internal::CaptureStdout();
        int answer = LevelFactory::STEP_MORE;
        // Loading goes on in steps until the answer changes; the limit of 100 keeps a load that
        // never ends from hanging the test.
        for (int step = 0; step < 100 && answer == LevelFactory::STEP_MORE; ++step) {
            answer = LevelServer::Instance()->LoadLevel("cut.lvl", false, 0, false);
        }
        EXPECT_NE(answer, LevelFactory::STEP_DONE) << c.after;
        EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr(c.message)) << c.after;
        Engine::Instance()->ClearGameObjects();
    }
}

TEST_F(PetHouseTest, TheBoxIsTheInsideMovedToTheStoreyNotTurnedWithIt)
{
    Load(HouseEntry(100, -1, 10, 5, 90));
    const BoundingBox& box = Storey(100)->GetBox();
    // Turning the box by 90 degrees with the storey would swap its width and depth, giving x 9 to
    // 11 and z 3 to 7. Expected instead is the unturned 4 by 2 box about (10, 5).
    EXPECT_EQ(std::vector<float>({box.GetXMin(), box.GetXMax(), box.GetYMin(), box.GetYMax(), box.GetZMin(), box.GetZMax()}),
              std::vector<float>({8, 12, 0, 3, 4, 6}));
}

TEST_F(PetHouseTest, AStoreyIsNeverTheObjectUnderAClick)
{
    Load(HouseEntry(100, -1, 10, 0));
    const RCPtr<PetHouse> storey = Storey(100);
    // Gives the storey a real sphere first, as the checks below confirm. Without one, finding
    // nothing at its centre would prove little.
    storey->UpdateBoundingSphere(Matrix());
    const BoundingSphere* sphere = storey->GetBoundingSphere();
    ASSERT_NE(sphere, nullptr);
    ASSERT_GT(sphere->GetRadius(), 0.0f);
    EXPECT_EQ(FindObjectAtPoint(sphere->GetCentre()), nullptr);
}

// A click on a house itself (its walls or its roof, which the pick meets above the floor) walks
// the avatar to the foot of the house outside it, on the side clicked; only a click on the floor
// within, seen through its door, walks it in. The inside's box: x 8 to 12, y 0 to 3, z -1 to 1.
TEST_F(PetHouseTest, AClickOnAHousesWallsOrRoofWalksToItsFootOutsideAndOnlyItsFloorWalksIn)
{
    Load(HouseEntry(100, -1, 10, 0));
    struct Case
    {
        const char* what;
        Vec3f clicked;
        // Where the walk ends, seen from above: inside the house's walls, or past which side.
        bool staysInside;
        // F is towards +z, B towards -z, R towards +x and L towards -x; a blank means past no
        // side.
        char side;
    };
    // The nearest wall decides for the roof: (10.5, 0.6) is 0.4 from the front and 1.5 from the
    // right, while (11.8, 0.2) is 0.2 from the right and 0.8 from the front.
    const Case cases[] = {
        {"the roof, near its front", {10.5f, 3.1f, 0.6f}, false, 'F'},
        {"the roof, near its right", {11.8f, 3.1f, 0.2f}, false, 'R'},
        {"the front wall at head height", {9.0f, 1.5f, 1.1f}, false, 'F'},
        {"the back wall", {10.0f, 1.0f, -1.1f}, false, 'B'},
        {"the left wall", {7.9f, 0.5f, 0.0f}, false, 'L'},
        {"the floor within, through the door", {10.3f, 0.0f, 0.4f}, true, ' '},
        {"the ground beside it", {14.0f, 0.0f, 0.0f}, false, 'R'},
    };
    // The walls are widened by the avatar's radius below, so a destination counts as outside only
    // if the whole avatar clears the house.
    const float radius = Avatar()->GetBoundingSphere()->GetRadius();
    for (const Case& c : cases) {
        // Each click starts from 5 in front of the front wall, so ending at the back or left shows
        // that the click decides the side and not where the avatar stands.
        Avatar()->SetOrientation(Orientation(10, 0, 6, 0, 0, 0));
        Avatar()->OnMouseClick(c.clicked, nullptr);
        const Vec3f to = Avatar()->GetDestination();
        const bool inside = to.x > 8.0f - radius && to.x < 12.0f + radius && to.z > -1.0f - radius && to.z < 1.0f + radius;
        EXPECT_EQ(inside, c.staysInside) << c.what << ": to (" << to.x << ", " << to.z << ")";
        // Front and back are tried before right and left, so a destination past a corner counts as
        // front or back.
        const char side = to.z >= 1.0f + radius ? 'F' : to.z <= -1.0f - radius ? 'B' : to.x >= 12.0f + radius ? 'R'
                        : to.x <= 8.0f - radius ? 'L' : ' ';
        EXPECT_EQ(side, c.side) << c.what << ": to (" << to.x << ", " << to.z << ")";
        // Clicks at floor height are walked to exactly, inside or out; wall and roof clicks are
        // moved to the foot, so only their side is checked.
        if (c.staysInside || c.clicked.y == 0.0f) {
            EXPECT_EQ(to.x, c.clicked.x) << c.what;
            EXPECT_EQ(to.z, c.clicked.z) << c.what;
        }
        Avatar()->StandStill();
    }
}

} // namespace
