#include "FirstScene.h"
#include "support/SceneFixtures.h"

#include "core/maths/CollisionVolume.h"
#include "core/maths/Frustum.h"
#include "core/maths/Matrix.h"
#include "render/gl/TovuGL.h"
#include "scene/solids/LeafData.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/MovingSolid.h"
#include "scene/solids/SolidComposite.h"
#include "scene/solids/SolidLeaf.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

using namespace Tovu;
using namespace TovuTest;

namespace
{

class FirstSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TOVU_SAVE_DIR", m_saveDir.Path().c_str(), 1);
        m_gl = RecordingGL::Install();
        m_room = LoadSolidComponent(FIRST_ROOM);
        ASSERT_TRUE(m_room);
        m_room->CalcBoundingSphere(Identity());
        m_room->CalcCollisionVolume(Identity());
    }
    void TearDown() override { TovuGL::SetImpl(nullptr); }

    // Every leaf mesh of the tree with its depth below the room (billboards have none).
    void ForEachLeaf(const std::function<void(const SolidLeaf&, int)>& fn) const
    {
        const std::function<void(const SolidComponent&, int)> visit = [&](const SolidComponent& c, const int depth) {
            if (const auto* leaf = dynamic_cast<const SolidLeaf*>(&c)) {
                if (leaf->GetLeafData() != nullptr) {
                    fn(*leaf, depth);
                }
            } else if (const auto* group = dynamic_cast<const SolidComposite*>(&c)) {
                for (int i = 0; i < group->GetNumChildren(); ++i) {
                    visit(*group->GetChild(i), depth + 1);
                }
            } else if (const auto* moving = dynamic_cast<const MovingSolid*>(&c)) {
                visit(*moving->GetSolid(), depth + 1);
            }
        };
        visit(*m_room, 0);
    }

    TempDir m_saveDir;
    FirstSceneRoot m_root;
    RCPtr<RecordingGL> m_gl;
    RCPtr<SolidComponent> m_room;
};

TEST_F(FirstSceneTest, OneFloorUnderItsCompositeAndFourWalls)
{
    int floors = 0;
    std::map<std::string, int> others;
    ForEachLeaf([&](const SolidLeaf& leaf, const int depth) {
        const BoundingSphere& s = leaf.GetSphere();
        if (leaf.GetName() == "floor.leaf") {
            ++floors;
            EXPECT_EQ(depth, 2);
            EXPECT_NEAR(s.GetRadius(), 12.0f * std::sqrt(2.0f), 1e-4f);
        } else {
            ++others[leaf.GetName()];
            if (leaf.GetName() == "wall.leaf" || leaf.GetName() == "step.leaf" || leaf.GetName() == "block.leaf") {
                EXPECT_EQ(depth, 1);
            }
        }
    });
    EXPECT_EQ(floors, 1);
    EXPECT_EQ(others, (std::map<std::string, int>{{"block.leaf", 1},
                                                  {"doorway.leaf", 1},
                                                  {"flower-bed.leaf", 1},
                                                  {"gate.leaf", 1},
                                                  {"lamp-bulb.leaf", 1},
                                                  {"lamp-post.leaf", 1},
                                                  {"pond-water.leaf", 1},
                                                  {"sign-board.leaf", 1},
                                                  {"sign-face.leaf", 1},
                                                  {"sign-post.leaf", 1},
                                                  {"step.leaf", 1},
                                                  {"wall.leaf", 4}}));
}

TEST_F(FirstSceneTest, WalkableFloorAndInwardWalls)
{
    CollisionVolume volume;
    m_room->CollectCollisionVolume(&volume, BoundingSphere(Vec3f(0, 0, 0), 100));
    // The floor's two triangles, and the tops of the step, the block, the flower bed, the gate, the sign's post
    // and board, the lamp's post and the eight characters' prisms; two triangles a side for the
    // four walls and the five sides of each box, and the sides and bottoms of the prisms (the
    // avatar, the dinosaur and six parts of a rabbit). The pond, the sign's face and the bulb do
    // not collide.
    EXPECT_EQ(volume.GetHeightPolys().size(), 16u + 8 * 4);
    ASSERT_EQ(volume.GetWalls().size(), 64u + 8 * 16);
    for (const float x : {-11.5f, -3.9f, 0.0f, 4.1f, 11.5f}) {
        for (const float z : {-11.5f, 0.3f, 11.5f}) {
            float y = -1;
            EXPECT_TRUE(volume.GetMaxHeight(x, z, &y)) << x << ", " << z;
            EXPECT_EQ(y, 0.0f);
        }
    }
    // The gate collides where it lands, whatever its slide has reached.
    const std::pair<Vec3f, float> tops[] = {
        {Vec3f(-4, 0, -5), 0.5f}, {Vec3f(7, 0, -1), 2.0f}, {Vec3f(-9, 0, 5), 0.4f}, {Vec3f(1.5f, 0, -9), 1.6f}};
    for (const auto& [at, height] : tops) {
        float y = -1;
        EXPECT_TRUE(volume.GetMaxHeight(at.x, at.z, &y));
        EXPECT_EQ(y, height);
    }
    for (const CollisionTri& wall : volume.GetWalls()) {
        const Vec3f centroid = GetCentroid(wall);
        if (std::fabs(centroid.x) < 11.9f && std::fabs(centroid.z) < 11.9f) {
            continue;
        }
        const Vec3f toCentre = Vec3f(0, 1.5f, 0) - centroid;
        EXPECT_GT(wall.GetNormal().DotProduct(toCentre), 0.0f) << "walls face into the room";
    }
    // A sphere walking into a wall from inside hits it; from outside it passes.
    EXPECT_TRUE(volume.HitsWall(BoundingSphere(Vec3f(0, 1, 10), 0.5f), BoundingSphere(Vec3f(0, 1, 12.2f), 0.5f)));
    EXPECT_FALSE(volume.HitsWall(BoundingSphere(Vec3f(0, 1, 14), 0.5f), BoundingSphere(Vec3f(0, 1, 11.8f), 0.5f)));
}

TEST_F(FirstSceneTest, LeavesAreWoundCounterClockwiseFromTheirVisibleSide)
{
    ForEachLeaf([](const SolidLeaf& leaf, int) {
        for (const TovuGL::Triangle& t : leaf.GetLeafData()->GetTriangles()) {
            const Vec3f normal(t.v[0].nx, t.v[0].ny, t.v[0].nz);
            if (leaf.GetName() == "floor.leaf") {
                EXPECT_GT(normal.y, 0.7f);
            } else if (leaf.GetName() == "wall.leaf" || leaf.GetName() == "sign-face.leaf" ||
                       leaf.GetName() == "doorway.leaf") {
                EXPECT_EQ(normal, Vec3f(0, 0, 1)) << "made facing +z and turned into place";
            } else if (leaf.GetName() == "pond-water.leaf") {
                EXPECT_EQ(normal, Vec3f(0, 1, 0));
            } else {
                // Boxes standing on their own origin face outwards.
                const Vec3f centroid = (1.0f / 3.0f) * (Vec3f(t.v[0].x, t.v[0].y, t.v[0].z) +
                                                        Vec3f(t.v[1].x, t.v[1].y, t.v[1].z) +
                                                        Vec3f(t.v[2].x, t.v[2].y, t.v[2].z));
                EXPECT_GT(normal.DotProduct(centroid - Vec3f(0, 0.1f, 0)), 0.0f) << leaf.GetName();
            }
        }
    });
}

TEST_F(FirstSceneTest, CullingDrawsOnlyWhatIsInView)
{
    // An orthographic view straight down on the 8 x 8 corner round (8, 0, -8).
    Matrix projection = Identity();
    projection[0] = projection[5] = 0.25f;
    projection[10] = -0.1f;
    Matrix view = Identity();
    view.SetRotateX(1.5707964f);
    view[12] = -8;
    view[13] = -8;
    Frustum::Instance()->SetPlanes(projection, view);
    m_gl->Clear();
    m_room->DrawIfVisible(*Frustum::Instance());
    // At least the floor and the corner's two walls, few of the rest.
    const int drawn = m_gl->Count("DrawTriList");
    EXPECT_GE(drawn, 3);
    EXPECT_LT(drawn, 10);

    m_gl->Clear();
    m_room->Draw();
    // The floor, 4 walls, the step, the block, 8 characters (the avatar, the dinosaur and six
    // parts of a rabbit), and the gate, the flower bed, the sign's three and the lamp's two leaves,
    // the pond and the doorway.
    EXPECT_EQ(m_gl->Count("DrawTriList"), 24);
}

} // namespace
