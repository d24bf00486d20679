/*
 * Tests trees of composites and leaves: drawing, culling by bounding spheres, collision queries,
 * cloning and solid boxes. Leaves are written to files and loaded, then grouped with an
 * orientation each, and a recording renderer lists the drawing calls in place of a real one.
 * Spheres must be computed before culled drawing and before collision queries, and collision
 * volumes before collecting from them. Orientations belong to the children, so a parent's results
 * depend on where its children are placed at that moment.
 */
#include "support/SceneFixtures.h"

#include "core/maths/BoundingBox.h"
#include "core/maths/CollisionVolume.h"
#include "core/maths/Frustum.h"
#include "core/maths/LineSeg.h"
#include "core/maths/Matrix.h"
#include "render/gl/TovuGL.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SolidBounds.h"
#include "scene/solids/SolidComposite.h"
#include "scene/solids/SolidLeaf.h"
#include "support/RecordingGL.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace Tovu;
using namespace TovuTest;
using ::testing::ElementsAre;

namespace
{

class SceneGraphTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The recorder goes in after the base set-up and before a test loads or draws anything.
        m_gl = RecordingGL::Install();
        ViewCube();
    }
    void TearDown() override
    {
        // Takes the recorder out of the global renderer before the base tears down; m_gl still
        // holds its own reference.
        TovuGL::SetImpl(nullptr);
        SceneTest::TearDown();
    }

    // Goes through a file and the loader, as a game's leaves do. With solid 0 the leaf doesn't
    // count for widths and boxes.
    RCPtr<SolidComponent> Leaf(const std::vector<LeafVertex>& vertices, const int solid = 1)
    {
        LeafSpec spec;
        spec.vertices = vertices;
        spec.solid = solid;
        return LoadSolidComponent(WriteLeaf("leaf", spec));
    }
    // Writes each place into the child itself and then adds it, without a copy. A child put in a
    // second group therefore moves in the first one too.
    static RCPtr<SolidComposite> Group(const std::vector<std::pair<RCPtr<SolidComponent>, Orientation>>& children)
    {
        RCPtr<SolidComposite> group = new SolidComposite();
        for (const auto& [child, place] : children) {
            child->GetOrientation() = place;
            group->AddChild(child);
        }
        return group;
    }

    RCPtr<RecordingGL> m_gl;
};

TEST_F(SceneGraphTest, DrawPlacesEachChildBetweenPushAndPop)
{
    const RCPtr<SolidComposite> group = Group({{Leaf(FloorSquare()), Orientation(1, 2, 3, 10, 20, 30)}});
    group->Draw();
    EXPECT_THAT(m_gl->Names(), ElementsAre("PushMatrix", "Translate", "RotateX", "RotateY", "RotateZ", "DrawTriList", "PopMatrix"));
    EXPECT_EQ(m_gl->Named("Translate")[0].args, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(m_gl->Named("RotateY")[0].args, (std::vector<float>{20}));
}

TEST_F(SceneGraphTest, CullingSkipsWholeSubtreesOutsideTheView)
{
    const RCPtr<SolidComposite> far = Group({{Leaf(FloorSquare()), Orientation()}});
    const RCPtr<SolidComposite> root =
        Group({{far, Orientation(50, 0, 0, 0, 0, 0)}, {Leaf(FloorSquare()), Orientation(2, 0, 0, 0, 0, 0)}});
    // Computes the spheres of the whole tree, which the culling below relies on.
    root->CalcBoundingSphere(Identity());

    m_gl->Clear();
    root->DrawIfVisible(*Frustum::Instance());
    // The far composite is visited (its placement pushed) but draws nothing.
    EXPECT_EQ(m_gl->Count("DrawTriList"), 1);
    // The recorded value is in the leaf's own space: -1, not the 1 it would be after the move by
    // 2. The placement is left to the matrix calls.
    EXPECT_EQ(m_gl->Named("DrawTriList")[0].args[0], -1.0f);

    m_gl->Clear();
    far->CalcBoundingSphere(Identity());
    // This moves far from x 50 to z 40. Here the outer sphere itself is out of view, so not even a
    // push is recorded.
    const RCPtr<SolidComposite> outside = Group({{far, Orientation(0, 0, 40, 0, 0, 0)}});
    outside->CalcBoundingSphere(Identity());
    EXPECT_EQ(outside->DrawIfVisible(*Frustum::Instance()), 0);
    EXPECT_TRUE(m_gl->Calls().empty());
}

// An empty composite adds nothing to a union that has begun, but as the first child it starts the
// union as a point. The point at 0 and the square's sphere, which ends at 5 + 1.414, then give the
// span 0 to 6.414: centre and radius 3.207.
TEST_F(SceneGraphTest, SphereUnionIgnoresLaterEmptyChildren)
{
    const float r = std::sqrt(2.0f);
    struct Case
    {
        const char* what;
        bool emptyFirst;
        Vec3f centre;
        float radius;
    };
    // A floor square at x = 5 (sphere radius sqrt 2) with an empty composite before or after it.
    const Case cases[] = {
        {"empty child after", false, Vec3f(5, 0, 0), r},
        {"empty child first enters as a point", true, Vec3f((5 + r) / 2, 0, 0), (5 + r) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RCPtr<SolidComponent> empty = new SolidComposite();
        const RCPtr<SolidComponent> floor = Leaf(FloorSquare());
        const Orientation at5(5, 0, 0, 0, 0, 0);
        // The later empty child stands at x 30, far enough out to change the sphere plainly if it
        // were counted.
        const RCPtr<SolidComposite> group = c.emptyFirst ? Group({{empty, Orientation(0, 0, 0, 0, 0, 0)}, {floor, at5}})
                                                         : Group({{floor, at5}, {empty, Orientation(30, 0, 0, 0, 0, 0)}});
        group->CalcBoundingSphere(Identity());
        EXPECT_EQ(group->GetBoundingSphere()->GetCentre(), c.centre);
        EXPECT_NEAR(group->GetBoundingSphere()->GetRadius(), c.radius, 1e-4f);
    }
}

TEST_F(SceneGraphTest, FloorsAndWallsSplitUnderTheMatrix)
{
    // Floor and wall go into one leaf, so the split into height polygons and walls has to come
    // from the polygons themselves.
    std::vector<LeafVertex> shape = FloorSquare();
    const std::vector<LeafVertex> wall = WallSquare();
    shape.insert(shape.end(), wall.begin(), wall.end());
    // The turn is on the leaf and the move on the group above it, so both levels must be combined
    // to get the expected places.
    const RCPtr<SolidComposite> inner = Group({{Leaf(shape), Orientation(0, 0, 0, 0, 90, 0)}});
    const RCPtr<SolidComposite> root = Group({{inner, Orientation(10, 0, 0, 0, 0, 0)}});
    root->CalcBoundingSphere(Identity());
    root->CalcCollisionVolume(Identity());

    CollisionVolume out;
    root->CollectCollisionVolume(&out, BoundingSphere(Vec3f(10, 0, 0), 3));
    // Each square is two triangles, which gives two height polygons and two walls.
    ASSERT_EQ(out.GetHeightPolys().size(), 2u);
    ASSERT_EQ(out.GetWalls().size(), 2u);
    // The wall faced +z; turned 90 degrees about y it faces +x.
    EXPECT_EQ(out.GetWalls()[0].GetNormal(), Vec3f(1, 0, 0));
    EXPECT_NEAR(out.GetBoundingBox().GetXMin(), 9.0f, 1e-5f);
    EXPECT_NEAR(out.GetBoundingBox().GetXMax(), 11.0f, 1e-5f);
    float height = -1;
    EXPECT_TRUE(out.GetMaxHeight(10.5f, 0.5f, &height));
    // This point would be over the floor if the move to x 10 were lost.
    EXPECT_FALSE(out.GetMaxHeight(0.5f, 0.5f, &height));

    // Regions that miss the spheres collect nothing; a capsule through the floor hits it.
    CollisionVolume none;
    root->CollectCollisionVolume(&none, BoundingSphere(Vec3f(-10, 0, 0), 3));
    EXPECT_TRUE(none.GetHeightPolys().empty());
    // Capsules meet the walls, from their front.
    EXPECT_TRUE(root->IntersectsCapsule(LineSeg(Vec3f(10.5f, 1, 0.5f), Vec3f(-1, 0, 0)), 0.1f));
    // The wall now stands at x 10 and faces +x, so a start at 9.5 is behind it and must not hit,
    // while the start at 10.5 above does.
    EXPECT_FALSE(root->IntersectsCapsule(LineSeg(Vec3f(9.5f, 1, 0.5f), Vec3f(1, 0, 0)), 0.1f));
    EXPECT_FALSE(root->IntersectsCapsule(LineSeg(Vec3f(-10, 1, 0), Vec3f(1, 0, 0)), 0.1f));
    EXPECT_TRUE(root->IntersectsBox(BoundingBox(10, 10.5f, -0.5f, 0.5f, 0, 0.5f)));
    EXPECT_FALSE(root->IntersectsBox(BoundingBox(-10, -9, -1, 1, -1, 1)));
}

TEST_F(SceneGraphTest, CloneIsDeepButSharesMeshes)
{
    const RCPtr<SolidComposite> root = Group({{Leaf(FloorSquare()), Orientation(3, 0, 0, 0, 0, 0)}});
    const RCPtr<SolidComponent> copy = root->Clone();
    // A borrowed view of the clone, which copy keeps alive.
    auto* group = dynamic_cast<SolidComposite*>(copy.GetPtr());
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetNumChildren(), 1);
    EXPECT_NE(group->GetChild(0).GetPtr(), root->GetChild(0).GetPtr());
    EXPECT_EQ(group->GetChild(0)->GetOrientation(), Orientation(3, 0, 0, 0, 0, 0));
    // Both leaves point to the same mesh data, so a clone costs no second mesh, while each has its
    // own orientation.
    EXPECT_EQ(dynamic_cast<SolidLeaf*>(group->GetChild(0).GetPtr())->GetLeafData(),
              dynamic_cast<SolidLeaf*>(root->GetChild(0).GetPtr())->GetLeafData());
    // Moving the copy's child to 7 must leave the original at 3.
    group->GetChild(0)->GetOrientation().SetX(7);
    EXPECT_EQ(root->GetChild(0)->GetOrientation().GetX(), 3.0f);
}

TEST_F(SceneGraphTest, SolidWidthAndBoxes)
{
    EXPECT_NEAR(GetSolidWidth(Leaf(FloorSquare()).GetPtr()), 2.0f, 1e-5f);
    const RCPtr<SolidComposite> pair =
        Group({{Leaf(FloorSquare()), Orientation()}, {Leaf(FloorSquare()), Orientation(10, 0, 0, 0, 0, 0)}});
    // The squares reach from -1 to 1 and from 9 to 11, so the width is 11 - (-1) = 12: the
    // children's places count here.
    EXPECT_NEAR(GetSolidWidth(pair.GetPtr()), 12.0f, 1e-5f);
    const RCPtr<SolidComponent> empty = new SolidComposite();
    // Nothing solid means a width of 0, for an empty group as for a leaf with solid 0.
    EXPECT_EQ(GetSolidWidth(empty.GetPtr()), 0.0f);
    EXPECT_EQ(GetSolidWidth(Leaf(FloorSquare(), 0).GetPtr()), 0.0f);

    // Boxes take the solid leaves only, each in its own space.
    const RCPtr<SolidComposite> mixed = Group({{Leaf(FloorSquare(2)), Orientation()}, {Leaf(WallSquare(), 0), Orientation()}});
    BoundingBox box;
    // The floor lies flat at height 2, so the lowest and highest y are both 2. The wall has solid
    // 0; if it were taken in, its height would part the two.
    AddSolid(&box, *mixed);
    EXPECT_EQ(box.GetYMin(), 2.0f);
    EXPECT_EQ(box.GetYMax(), 2.0f);
    EXPECT_EQ(box.GetXMin(), -1.0f);
}

TEST_F(SceneGraphTest, HiddenLeavesDrawNothing)
{
    LeafSpec spec;
    spec.vertices = FloorSquare();
    spec.visible = 0;
    const RCPtr<SolidComponent> hidden = LoadSolidComponent(WriteLeaf("hidden", spec));
    // The leaf must load even though it is hidden, or the count of 0 below would prove nothing.
    ASSERT_TRUE(hidden);
    hidden->Draw();
    EXPECT_EQ(m_gl->Count("DrawTriList"), 0);
}

} // namespace
