/*
 * Tests moving solids loaded from ".move" files: the messages of failed loads, the refusal of
 * files that contain themselves, and what drawing, culling, collision and cloning do with the
 * inner solid's motion. Most tests write a small file, load it, step the clock, call Update and
 * then read the orientation, the last move or the recorded drawing calls. The order matters: a
 * step shows in the solid only after its Update.
 */
#include "support/SceneFixtures.h"

#include "core/maths/CollisionVolume.h"
#include "core/maths/Frustum.h"
#include "core/maths/Matrix.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/MovingSolid.h"
#include "scene/solids/SolidComposite.h"

#include <gmock/gmock.h>

using namespace Tovu;
using namespace TovuTest;
using ::testing::ElementsAre;

namespace
{

const std::string STILL = "0 0 0 0 0 0";
// x moves by sin(t / 4 2 pi) 2 + 1.
const std::vector<std::string> SINE_X = {"4 0 2 1", "0 0 0 0", "0 0 0 0"};

class MovingSolidTest : public TimedSceneTest
{
protected:
    // The base set-up comes first; the culling calls in the tests then use the view that ViewCube
    // leaves in place.
    void SetUp() override
    {
        TimedSceneTest::SetUp();
        ViewCube();
    }

    // Gives null when the load fails or yields another kind of component, so callers assert on the
    // result. The cast and the new reference are made in one expression, while the loader's
    // temporary still holds the solid; a raw pointer kept in a local could outlive it.
    RCPtr<MovingSolid> Load(const std::string& place, const std::string& function,
                            const std::vector<std::string>& body)
    {
        const std::string name = Name("moving", "move");
        Write(name, MoveFile(FloorLeaf(), place, function, body));
        return dynamic_cast<MovingSolid*>(LoadSolidComponent(name).GetPtr());
    }
};

// Each row breaks a file at one place. Messages run from the innermost cause outwards, so a bad
// control point reports the missing number, then the point, then the platform.
TEST_F(MovingSolidTest, FileErrorsEndWithThePlatformLine)
{
    const std::string floor = FloorLeaf();
    const std::string missing = Name("missing", "leaf");
    const auto orientation = ValueLines({STILL});
    struct Case
    {
        const char* what;
        std::vector<std::string> lines;
        // The messages from the row's own on, the loader's last line left out.
        std::vector<std::string> expected;
    };
    // Builds a file that is good up to the function's name, so that the error can only come from
    // the name or the values after it. For "rotate" with "0 90" the lines are the floor, six
    // zeros, the name and two values, and the load ends for want of z.
    const auto body = [&](const std::string& function, const std::vector<std::string>& values) {
        std::vector<std::string> lines = {floor};
        lines.insert(lines.end(), orientation.begin(), orientation.end());
        lines.push_back(function);
        const auto rest = ValueLines(values);
        lines.insert(lines.end(), rest.begin(), rest.end());
        return lines;
    };
    const std::string platform = "Failed to load platform.";
    // The rows cut the input just before the value that the message names. Four orientation
    // numbers cover x, y, z and the x rotation, so the y rotation is reported; eleven of the
    // twelve sine values leave the last one, offset Z, missing. A blocker's duration of 0 or below
    // gets the same message as a missing one. In the row with a missing inner solid the rest of
    // the file is complete, so nothing else can fail.
    const Case cases[] = {
        {"no inner solid", {}, {"Expected moving solid name.", platform}},
        {"inner solid missing",
         {missing, "0", "0", "0", "0", "0", "0", "rotate", "0", "0", "0"},
         {"Couldn't open file.", "Failed to load component: " + missing, "Failed to load moving solid.", platform}},
        {"orientation cut short", {floor, "0", "0", "0", "0"}, {"Expected orientation Y rotation.", platform}},
        {"no function name", {floor, "0", "0", "0", "0", "0", "0"}, {"Expected moving solid function name.", platform}},
        {"unknown function", body("wobble", {}), {"Bad moving solid function name.", platform}},
        {"function names are case-sensitive", body("Rotate", {"0 0 0"}), {"Bad moving solid function name.", platform}},
        {"sine body cut short", body("shm_move", {"1 0 1 0", "1 0 1 0", "1 0 1"}), {"Expected function offset Z.", platform}},
        {"sine rotation body empty", body("shm_rotate", {}), {"Expected function period X.", platform}},
        {"points without a count", body("points", {}), {"Expected number of control points.", platform}},
        {"three points", body("points", {"3", "0", STILL, "1", STILL, "2", STILL}),
         {"Required at least four control points.", platform}},
        {"a point without its time", body("points", {"4", "0", STILL}), {"Expected control point time value.", platform}},
        {"a point's orientation cut short", body("points", {"4", "0", "0 0 0"}),
         {"Expected orientation X rotation.", "Failed to load orientation for control point.", platform}},
        {"decreasing times", body("points", {"4", "0", STILL, "2", STILL, "1", STILL, "3", STILL}),
         {"Control point times must not decrease.", platform}},
        {"spin without z", body("rotate", {"0 90"}), {"Function rotate expected z vel", platform}},
        {"blocker before cut short", body("blocker", {"0 0"}),
         {"Expected orientation Z.", "Failed to load Before orientation in function.", platform}},
        {"blocker after cut short", body("blocker", {STILL, "0"}),
         {"Expected orientation Y.", "Failed to load After orientation in function.", platform}},
        {"blocker without duration", body("blocker", {STILL, STILL}), {"Failed to load duration in function.", platform}},
        {"blocker duration 0", body("blocker", {STILL, STILL, "0"}), {"Failed to load duration in function.", platform}},
        {"blocker duration below 0", body("blocker", {STILL, STILL, "-1"}),
         {"Failed to load duration in function.", platform}},
        {"timed blocker duration 0", body("timed_blocker", {STILL, STILL, "0", "1"}),
         {"Failed to load duration in function.", platform}},
        {"timed blocker without open time", body("timed_blocker", {STILL, STILL, "2"}), {"Expected open time.", platform}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = Name("bad", "move");
        Write(name, TextFile(1, c.lines));
        ExpectLoadFailsWith(name, c.expected);
    }
    // A file that can't be opened never gets as far as the platform line.
    ExpectLoadFailsWith(Name("absent", "move"), {"Couldn't open file."});
}

// A late first point is a warning and not an error: the load goes on and gives a solid. Putting 0
// for 0.5 keeps the times in order, 0, 1, 2, 3. The exact match also proves that no second message
// is printed.
TEST_F(MovingSolidTest, FirstControlPointTimeIsMadeZeroWithAWarning)
{
    const std::string name = Name("late", "move");
    Write(name, MoveFile(FloorLeaf(), "5 0 0 0 0 0", "points", {"4", "0.5", STILL, "1", STILL, "2", "1 0 0 0 0 0", "3", STILL}));
    RCPtr<SolidComponent> loaded;
    const auto messages = Messages(ConsoleLines([&] { loaded = LoadSolidComponent(name); }));
    ASSERT_TRUE(loaded);
    EXPECT_THAT(messages, ElementsAre("Warning: first control point time should be 0."));
}

// Covers a file that holds itself directly and one that comes back to itself through a composite.
// Without the refusal the loader would open the same files again without end.
TEST_F(MovingSolidTest, FilesThatNameThemselvesAreRefusedByTheLoader)
{
    const std::string self = Name("self", "move");
    Write(self, MoveFile(self, STILL, "rotate", {"0 0 0"}));
    // Both names are needed before either file is written, as each file names the other.
    const std::string outer = Name("outer", "move");
    const std::string group = Name("group", "comp");
    Write(outer, MoveFile(group, STILL, "rotate", {"0 0 0"}));
    Write(group, CompFile({{outer, {0, 0, 0, 0, 0, 0}}}));

    RCPtr<SolidComponent> loaded;
    auto messages = Messages(ConsoleLines([&] { loaded = LoadSolidComponent(self); }));
    EXPECT_FALSE(loaded);
    EXPECT_THAT(messages, ElementsAre("Component file names itself: " + self, "Failed to load moving solid.",
                                      "Failed to load platform.", "Failed to load component: " + self));

    // The refusal falls at the second meeting with outer, inside group. Each level then adds its
    // own lines on the way out: the composite, the group's component, the moving solid and at last
    // outer itself.
    messages = Messages(ConsoleLines([&] { loaded = LoadSolidComponent(outer); }));
    EXPECT_FALSE(loaded);
    EXPECT_THAT(messages, ElementsAre("Component file names itself: " + outer, "Failed to load composite: " + outer,
                                      "Failed to load component: " + group, "Failed to load moving solid.",
                                      "Failed to load platform.", "Failed to load component: " + outer));
}

// The room draws its scene through DrawIfVisible, so a moving solid there stands still where it
// collides; a game object draws its solid through Draw, which shows the motion.
TEST_F(MovingSolidTest, DrawShowsTheMotionAndDrawIfVisibleDoesNot)
{
    const RCPtr<MovingSolid> solid = Load("0 2 3 10 20 30", "shm_move", SINE_X);
    ASSERT_TRUE(solid);
    // Needed because the whole second is taken in a single step.
    AllowLongFrames();
    Step(1.0);
    solid->Update();
    // Drop what was recorded before, so that the list below holds the calls of this one Draw.
    m_gl->Clear();
    solid->Draw();
    EXPECT_THAT(m_gl->Names(), ElementsAre("PushMatrix", "Translate", "RotateX", "RotateY", "RotateZ", "DrawTriList", "PopMatrix"));
    // At 1 s the sine is at its top: x = 3.
    EXPECT_EQ(m_gl->Named("Translate")[0].args, (std::vector<float>{3, 2, 3}));
    // The sine replaces x alone; y, z and the three rotations still come from the file.
    EXPECT_EQ(m_gl->Named("RotateZ")[0].args, (std::vector<float>{30}));

    // The visibility test works on the bounding sphere, so it has to be computed before
    // DrawIfVisible.
    solid->CalcBoundingSphere(Identity());
    m_gl->Clear();
    EXPECT_EQ(solid->DrawIfVisible(*Frustum::Instance()), solid->GetPolygonCount());
    // No push, translation or rotation: the mesh is drawn in its own place.
    EXPECT_THAT(m_gl->Names(), ElementsAre("DrawTriList"));

    // The collision volume ignores the inner orientation too: the floor lies at y 0, not 2.
    solid->CalcCollisionVolume(Identity());
    CollisionVolume volume;
    solid->CollectCollisionVolume(&volume, BoundingSphere(Vec3f(0, 0, 0), 100));
    // Starts at a value the floor doesn't have, so the 0 below must have been written by
    // GetMaxHeight.
    float y = -1;
    ASSERT_TRUE(volume.GetMaxHeight(0.0f, 0.0f, &y));
    EXPECT_EQ(y, 0.0f);
    // The sphere follows the inner orientation of the moment it was computed.
    EXPECT_GT(solid->GetBoundingSphere()->GetCentre().y, 1.9f);
}

TEST_F(MovingSolidTest, ClonesShareOneClockAndKeepTheirOwnLastMove)
{
    const RCPtr<MovingSolid> solid = Load("0 5 0 0 0 0", "shm_move", SINE_X);
    ASSERT_TRUE(solid);
    const RCPtr<MovingSolid> clone = dynamic_cast<MovingSolid*>(solid->Clone().GetPtr());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetName(), solid->GetName());
    // The inner solid is cloned too. If both shared one, each update would overwrite the other's
    // orientation.
    EXPECT_NE(clone->GetSolid().GetPtr(), solid->GetSolid().GetPtr());
    Orientation move;
    clone->GetLastMove(&move);
    EXPECT_EQ(move, Orientation());

    // Half a second each: the original's update takes the clock to 0.5 s, the clone's to 1 s.
    AllowLongFrames();
    Step(0.5);
    solid->Update();
    clone->Update();
    EXPECT_NEAR(solid->GetSolid()->GetOrientation().GetX(), 1 + 2 * std::sin(0.25 * M_PI), 1e-5);
    EXPECT_NEAR(clone->GetSolid()->GetOrientation().GetX(), 3.0f, 1e-5);

    // Only the original updates, so the shared clock goes from 1 s to 1.25 s. Its x goes from 1 +
    // 2 sin(0.25 pi), about 2.414, to 1 + 2 sin(0.625 pi), about 2.848, a move of about 0.434 that
    // spans the clone's update as well.
    Step(0.25);
    solid->Update();
    solid->GetLastMove(&move);
    // From x at 0.5 s to x at 1.25 s; y stays at the file's 5.
    EXPECT_NEAR(move.GetX(), 2 * std::sin(0.625 * M_PI) - 2 * std::sin(0.25 * M_PI), 1e-5);
    // The last move is a difference and not a place: y rests at 5 and its move is 0.
    EXPECT_EQ(move.GetY(), 0.0f);
    EXPECT_EQ(solid->GetSolid()->GetOrientation().GetY(), 5.0f);
    clone->GetLastMove(&move);
    EXPECT_NEAR(move.GetX(), 3.0f, 1e-5) << "the clone's move is its own last update's, from the file's 0 to 3";
}

// A moving solid made without a file has no inner solid, yet every call here must still work: the
// sphere exists with radius 0, and updating and drawing do nothing.
TEST_F(MovingSolidTest, WithoutAnInnerSolidItIsAPointInItsComposite)
{
    const RCPtr<MovingSolid> empty = new MovingSolid;
    ASSERT_NE(empty->GetBoundingSphere(), nullptr);
    EXPECT_EQ(empty->GetBoundingSphere()->GetRadius(), 0.0f);
    EXPECT_EQ(empty->GetPolygonCount(), 0);
    EXPECT_EQ(empty->DrawIfVisible(*Frustum::Instance()), 0);
    empty->Update();
    empty->Draw();
    EXPECT_TRUE(m_gl->Names().empty());

    // As a later child it changes nothing; the composite's sphere is the leaf's.
    LeafSpec spec;
    spec.vertices = FloorSquare();
    RCPtr<SolidComposite> group = new SolidComposite;
    // The leaf has to go in first. An empty first child would enter the union as a point, as
    // SceneGraphTest shows.
    group->AddChild(LoadSolidComponent(WriteLeaf("floor", spec)));
    group->AddChild(empty);
    group->CalcBoundingSphere(Identity());
    EXPECT_NEAR(group->GetBoundingSphere()->GetRadius(), std::sqrt(2.0f), 1e-5);
}

} // namespace
