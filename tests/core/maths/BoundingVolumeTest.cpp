/*
 * Checks spheres, boxes, segments, the view frustum and the pixel reach of spheres, mostly through
 * tables of cases with hand-worked answers. The frustum and reach tests share one projection,
 * built by Perspective, whose 90-degree view makes the side planes run at x = z and y = z in size,
 * so distances are easy to work out. Two seeded random tests check properties that a table can't
 * cover. The frustum and the GL implementation are shared by the process, so tests set the planes
 * before use and clear the implementation afterwards.
 */
#include "support/RecordingGL.h"
#include "core/maths/Angle.h"
#include "core/maths/BoundingBox.h"
#include "core/maths/BoundingSphere.h"
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/maths/Frustum.h"
#include "core/maths/LineSeg.h"
#include "core/maths/Matrix.h"
#include "render/gl/GLView.h"
#include "render/gl/ScreenReach.h"
#include "render/gl/TovuGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using namespace Tovu;

namespace
{

// The bounds come in pairs, minimum then maximum for one axis after another, in the same order as
// the BoundingBox constructor takes them.
void ExpectBox(const BoundingBox& box, float xMin, float xMax, float yMin, float yMax, float zMin, float zMax)
{
    EXPECT_FLOAT_EQ(xMin, box.GetXMin());
    EXPECT_FLOAT_EQ(xMax, box.GetXMax());
    EXPECT_FLOAT_EQ(yMin, box.GetYMin());
    EXPECT_FLOAT_EQ(yMax, box.GetYMax());
    EXPECT_FLOAT_EQ(zMin, box.GetZMin());
    EXPECT_FLOAT_EQ(zMax, box.GetZMax());
}

// The perspective projection a renderer builds for a vertical field of view in degrees.
Matrix Perspective(const float fovDegrees, const float aspect, const float zNear, const float zFar)
{
    // Dividing by 360 rather than 180 gives half the angle in radians. For 90 degrees that is the
    // tangent of 45 degrees, so f is 1.
    const float f = 1.0f / std::tan(fovDegrees * PI / 360.0f);
    Matrix m;
    m[0] = f / aspect;
    m[5] = f;
    // With near 1 and far 100 this is -1.0202 and m[14] is -2.0202. A point at z = -1 then gets
    // depth -1 with w = 1, and one at z = -100 gets 100 with w = 100, so the range maps to -1 to
    // 1.
    m[10] = (zFar + zNear) / (zNear - zFar);
    // Puts -z into w, so that the later division by w shrinks things with their distance ahead of
    // the eye.
    m[11] = -1.0f;
    m[14] = 2.0f * zFar * zNear / (zNear - zFar);
    return m;
}

// A recorder whose renderer holds a given projection and modelview.
class MatrixGL : public TovuTest::RecordingGL
{
public:
    void GetMatrix(const int mode, float out[16]) override
    {
        // The base class is called first so that it counts the call, which a test relies on, and
        // so that whatever it puts into out is then overwritten.
        RecordingGL::GetMatrix(mode, out);
        // Mode 1 picks the projection and any other mode the modelview.
        const Matrix& m = (mode == 1) ? projection : modelView;
        for (int i = 0; i < 16; ++i) {
            out[i] = m[i];
        }
    }

    Matrix projection;
    Matrix modelView;
};

std::string SavedSphere(const BoundingSphere& sphere)
{
    File file(false, File::IMPL_MEM);
    // These are EXPECT checks because the ASSERT macros return without a value and can't be used
    // in a function that returns a string.
    EXPECT_TRUE(file.OpenWrite("sphere"));
    EXPECT_TRUE(sphere.Save(&file));
    EXPECT_TRUE(file.Close());
    return file.GetMemImpl()->GetBuffer();
}

} // namespace

TEST(BoundingSphereTest, IntersectsOnlyWhenOverlapping)
{
    // Touching isn't overlapping: centres 2 apart with radii 1 and 1 miss, while 1.999 apart they
    // hit. A radius of 0.00001 counts as no sphere, so it misses even at the centre of a big one.
    // In the last case the centres are 5 apart and the radii add up to 4.9.
    const struct {
        BoundingSphere a;
        BoundingSphere b;
        bool hit;
    } cases[] = {
        {{Vec3f(0, 0, 0), 1}, {Vec3f(2, 0, 0), 1}, false},
        {{Vec3f(0, 0, 0), 1}, {Vec3f(1.999f, 0, 0), 1}, true},
        {{Vec3f(0, 0, 0), 0.00001f}, {Vec3f(0, 0, 0), 5}, false},
        {{Vec3f(0, 0, 0), 5}, {Vec3f(0, 0, 0), 0.00001f}, false},
        {{Vec3f(0, 0, 0), 5}, {Vec3f(1, 1, 1), 0.5f}, true},
        {{Vec3f(0, 3, 0), 1}, {Vec3f(0, 0, 4), 3.9f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hit, c.a.Intersects(c.b)) << c.b.GetCentre().x << " r " << c.b.GetRadius();
        EXPECT_EQ(c.hit, c.b.Intersects(c.a));
    }
}

TEST(BoundingSphereTest, MergeGivesTheSphereRoundBoth)
{
    // The merged sphere spans both far sides. Radius 1 at x = 0 and at x = 3 reach from -1 to 4,
    // which gives centre 1.5 and radius 2.5. A sphere inside the other adds nothing, whichever
    // side it is on, and one of radius 0 is ignored wherever it lies.
    const struct {
        BoundingSphere a;
        BoundingSphere b;
        BoundingSphere merged;
    } cases[] = {
        {{Vec3f(1, 2, 3), 2}, {Vec3f(9, 9, 9), 0}, {Vec3f(1, 2, 3), 2}},
        {{Vec3f(0, 0, 0), 1}, {Vec3f(3, 0, 0), 1}, {Vec3f(1.5f, 0, 0), 2.5f}},
        {{Vec3f(0, 0, 0), 5}, {Vec3f(1, 0, 0), 1}, {Vec3f(0, 0, 0), 5}},
        {{Vec3f(1, 0, 0), 1}, {Vec3f(0, 0, 0), 5}, {Vec3f(0, 0, 0), 5}},
        {{Vec3f(0, 0, 0), 1}, {Vec3f(0, 4, 0), 3}, {Vec3f(0, 3, 0), 4}},
    };
    for (const auto& c : cases) {
        BoundingSphere sum = c.a;
        sum += c.b;
        EXPECT_TRUE(sum.GetCentre() == c.merged.GetCentre());
        EXPECT_FLOAT_EQ(c.merged.GetRadius(), sum.GetRadius());
    }
    // No sphere on the left either: the union is the other sphere, not one grown to the origin.
    BoundingSphere scene;
    scene += BoundingSphere(Vec3f(4, 0, 0), 1);
    EXPECT_TRUE(scene == BoundingSphere(Vec3f(4, 0, 0), 1));

    // The fixed seed gives the same engine output on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-10, 10);
    std::uniform_real_distribution<float> radius(0.1f, 5);
    for (int i = 0; i < 200; ++i) {
        const BoundingSphere a(Vec3f(coord(rng), coord(rng), coord(rng)), radius(rng));
        const BoundingSphere b(Vec3f(coord(rng), coord(rng), coord(rng)), radius(rng));
        const BoundingSphere m = MergeSpheres(a, b);
        for (const BoundingSphere& s : {a, b}) {
            // A sphere lies inside the merged one when the distance between centres plus its own
            // radius is no more than the merged radius. The slack covers float rounding, partly in
            // proportion to the size. This proves that both are enclosed, not that the result is
            // the smallest; the table above does that for its cases.
            EXPECT_LE((s.GetCentre() - m.GetCentre()).Length() + s.GetRadius(), m.GetRadius() * 1.0001f + 1e-4f);
        }
    }
}

TEST(BoundingSphereTest, EqualityAndLineSegment)
{
    EXPECT_TRUE(BoundingSphere(Vec3f(1, 1, 1), 2) == BoundingSphere(Vec3f(1.00001f, 1, 1), 2));
    // The same difference of 0.00001 that is forgiven in a centre is not forgiven in a radius.
    EXPECT_FALSE(BoundingSphere(Vec3f(1, 1, 1), 2) == BoundingSphere(Vec3f(1, 1, 1), 2.00001f));

    const BoundingSphere sphere(Vec3f(5, 2, 0), 1);
    const LineSeg along(Vec3f(0, 0, 0), Vec3f(10, 0, 0));
    EXPECT_TRUE(sphere.IntersectsLineSeg(LineSeg(Vec3f(0, 1.5f, 0), Vec3f(10, 0, 0)), 0));
    // The segment passes 1 below the centre of a radius-1 sphere, and here touching does count as
    // a hit, unlike between two spheres.
    EXPECT_TRUE(sphere.IntersectsLineSeg(LineSeg(Vec3f(0, 1, 0), Vec3f(10, 0, 0)), 0));
    // The capsule radius is accepted and not applied: a segment 2 away misses a radius-1
    // sphere whatever the capsule radius, as the callers are tuned on the bare segment.
    EXPECT_FALSE(sphere.IntersectsLineSeg(along, 0));
    EXPECT_FALSE(sphere.IntersectsLineSeg(along, 5));
}

TEST(LineSegTest, PointDistanceAndParameter)
{
    const LineSeg seg(Vec3f(0, 0, 0), Vec3f(10, 0, 0));
    // The parameter is held to 0 to 1. From (12, 0, 0) the nearest point is the end at x = 10, so
    // t is 1 and the squared distance is 4; from (-1, 1, 0) it is the origin, which gives 1 + 1 =
    // 2.
    const struct {
        Vec3f p;
        float t;
        float squared;
    } cases[] = {
        {Vec3f(-1, 1, 0), 0.0f, 2.0f},
        {Vec3f(5, 1, 0), 0.5f, 1.0f},
        {Vec3f(12, 0, 0), 1.0f, 4.0f},
        {Vec3f(10, 0, 3), 1.0f, 9.0f},
        {Vec3f(2.5f, 0, 0), 0.25f, 0.0f},
    };
    for (const auto& c : cases) {
        // Starts outside 0 to 1, so a call that forgets to write the parameter is caught.
        float t = -1.0f;
        EXPECT_FLOAT_EQ(c.squared, PointSegSquaredDistance(c.p, seg, &t)) << c.p.x;
        EXPECT_FLOAT_EQ(c.t, t) << c.p.x;
        EXPECT_FLOAT_EQ(c.squared, PointSegSquaredDistance(c.p, seg));
    }
    // A segment of no length is its origin.
    float t = -1.0f;
    // With a direction of zero length there is nothing to divide by, so the parameter must come
    // back as 0 and the distance as that to the origin, 1 + 1 + 1.
    EXPECT_FLOAT_EQ(3.0f, PointSegSquaredDistance(Vec3f(1, 1, 1), LineSeg(Vec3f(0, 0, 0), Vec3f()), &t));
    EXPECT_FLOAT_EQ(0.0f, t);
    EXPECT_TRUE(seg.GetEnd() == Vec3f(10, 0, 0));
}

TEST(BoundingBoxTest, GrowsFromEmpty)
{
    BoundingBox box;
    // An empty box is inside out, minimum 1000 and maximum -1000, so that the first point added
    // replaces both bounds without a special case. This holds for coordinates within that range.
    ExpectBox(box, 1000, -1000, 1000, -1000, 1000, -1000);
    box.AddPoint(2, 3, 4);
    ExpectBox(box, 2, 2, 3, 3, 4, 4);
    box.AddPoint(-1, 5, 4);
    ExpectBox(box, -1, 2, 3, 5, 4, 4);
    box.AddBox(BoundingBox(0, 7, -2, 0, 1, 2));
    ExpectBox(box, -1, 7, -2, 5, 1, 4);
    // The inside-out bounds of an empty box lose each minimum and maximum comparison, so adding
    // one changes nothing.
    box.AddBox(BoundingBox());
    ExpectBox(box, -1, 7, -2, 5, 1, 4);
    box.Translate(1, -1, 0.5f);
    ExpectBox(box, 0, 8, -3, 4, 1.5f, 4.5f);
}

TEST(BoundingBoxTest, IntersectsOnlyBeyondTheTolerance)
{
    const BoundingBox unit(0, 1, 0, 1, 0, 1);
    // Faces that touch don't intersect, and neither does an overlap within the tolerance: starting
    // at 0.99996 overlaps the unit box by 0.00004 and misses, while 0.9 overlaps by 0.1 and hits.
    const struct {
        BoundingBox other;
        bool hit;
    } cases[] = {
        {BoundingBox(1, 2, 0, 1, 0, 1), false},
        {BoundingBox(0.9f, 2, 0, 1, 0, 1), true},
        {BoundingBox(0.99996f, 2, 0, 1, 0, 1), false},
        {BoundingBox(-2, 0, 0, 1, 0, 1), false},
        {BoundingBox(0, 1, 0.5f, 2, 0, 1), true},
        {BoundingBox(0, 1, 0, 1, 1.5f, 2), false},
        {BoundingBox(0.2f, 0.8f, 0.2f, 0.8f, 0.2f, 0.8f), true},
        {BoundingBox(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hit, unit.Intersects(c.other)) << c.other.GetXMin() << " " << c.other.GetZMin();
        EXPECT_EQ(c.hit, c.other.Intersects(unit));
    }
    // The centre lies 0.5 outside the face at x = 1, so radius 0.6 reaches in and radius 0.5 just
    // touches, which is a miss.
    EXPECT_TRUE(unit.IntersectsSphere(BoundingSphere(Vec3f(1.5f, 0.5f, 0.5f), 0.6f)));
    EXPECT_FALSE(unit.IntersectsSphere(BoundingSphere(Vec3f(1.5f, 0.5f, 0.5f), 0.5f)));
}

TEST(BoundingBoxTest, MeetsTheLinesThatCrossIt)
{
    // A trunk 1 wide and 10 high at the origin, the eye up and back along +z as the play
    // camera's is.
    const BoundingBox trunk(-0.5f, 0.5f, 0, 10, -0.5f, 0.5f);
    const Vec3f eye(0, 10, 20);
    // For the line straight behind, z falls by 22 and y by 9. It meets the front face z = 0.5
    // after 19.5/22 = 0.886 of its length, at y = 2.02, which is within the trunk. The one over
    // the top is still at y = 11.67 when it passes z = 0.
    const struct {
        const char* what;
        Vec3f from;
        Vec3f to;
        bool hit;
    } cases[] = {
        {"straight behind it", eye, Vec3f(0, 1, -2), true},
        {"behind it and beside its edge", eye, Vec3f(0.45f, 1, -2), true},
        {"behind it but off to the side", eye, Vec3f(1.5f, 1, -2), false},
        {"in front of it", eye, Vec3f(0, 1, 2), false},
        {"far behind, over its top", Vec3f(0, 12, 20), Vec3f(0, 11, -40), false},
        {"an end inside it", eye, Vec3f(0, 5, 0), true},
        {"along an axis through it", Vec3f(0, 5, 5), Vec3f(0, 5, -5), true},
        {"along an axis beside it", Vec3f(2, 5, 5), Vec3f(2, 5, -5), false},
        {"stopping short of it", Vec3f(0, 5, 5), Vec3f(0, 5, 1), false},
        {"one point, outside", Vec3f(3, 3, 3), Vec3f(3, 3, 3), false},
        {"slanting through every axis", Vec3f(-1, -1, -1), Vec3f(1, 11, 1), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hit, trunk.IntersectsSegment(c.from, c.to)) << c.what;
        EXPECT_EQ(c.hit, trunk.IntersectsSegment(c.to, c.from)) << c.what << ", the other way";
    }
    // Sorting the bounds of each axis inside the test would turn the empty box into a cube from
    // -1000 to 1000, which both of these lines enter.
    EXPECT_FALSE(BoundingBox().IntersectsSegment(eye, Vec3f(0, 0, 0))) << "an empty box";
    EXPECT_FALSE(BoundingBox().IntersectsSegment(Vec3f(-2000, -1500, -2500), Vec3f(2000, 1500, 2500)))
        << "an empty box, a line through all it would span turned inside out";
}

TEST(BoundingBoxTest, ConvertsToAndFromSpheres)
{
    BoundingBox box;
    box.SetFromSphere(BoundingSphere(Vec3f(1, 2, 3), 2));
    ExpectBox(box, -1, 3, 0, 4, 1, 5);
    // The sphere goes round the corners, so its radius is half the diagonal. A box made from that
    // sphere would be larger than the one it came from.
    const BoundingSphere round = BoundingBox(0, 2, 0, 2, 0, 2).GetBoundingSphere();
    EXPECT_TRUE(round.GetCentre() == Vec3f(1, 1, 1));
    EXPECT_FLOAT_EQ(std::sqrt(3.0f), round.GetRadius());
}

// A 90-degree view looking down -z from the origin, near 1, far 100.
class FrustumTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Matrix modelView;
        modelView.SetIdentity();
        // Set before each test, because the instance is shared and some tests in this fixture move
        // its view.
        Frustum::Instance()->SetPlanes(Perspective(90, 1, 1, 100), modelView);
    }
};

TEST_F(FrustumTest, CullsSpheresAgainstEachPlane)
{
    const Frustum* const frustum = Frustum::Instance();
    // The right plane is where x equals the distance ahead. A centre at (12, 0, -10) is 2 / 1.414
    // = 1.41 outside it, too far for radius 1, while (11, 0, -10) is 0.71 outside and radius 1.5
    // reaches in. Near and far work the same way: 0.5 short of the near plane, radius 0.4 misses
    // and 0.6 crosses.
    const struct {
        const char* where;
        Vec3f centre;
        float radius;
        bool visible;
    } cases[] = {
        {"ahead", Vec3f(0, 0, -10), 1, true},
        {"behind", Vec3f(0, 0, 10), 1, false},
        {"closer than near", Vec3f(0, 0, -0.5f), 0.4f, false},
        {"straddling near", Vec3f(0, 0, -0.5f), 0.6f, true},
        {"beyond far", Vec3f(0, 0, -102), 1, false},
        {"straddling far", Vec3f(0, 0, -100.5f), 1, true},
        {"off right", Vec3f(12, 0, -10), 1, false},
        {"touching right", Vec3f(11, 0, -10), 1.5f, true},
        {"off left", Vec3f(-12, 0, -10), 1, false},
        {"off top", Vec3f(0, 12, -10), 1, false},
        {"off bottom", Vec3f(0, -12, -10), 1, false},
        {"big round the eye", Vec3f(0, 0, 0), 50, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.visible, frustum->Contains(BoundingSphere(c.centre, c.radius))) << c.where;
        EXPECT_EQ(c.visible, frustum->ContainsSphere(c.centre.x, c.centre.y, c.centre.z, c.radius)) << c.where;
    }
    // A sphere of radius 0 is no sphere and counts as visible wherever it lies.
    EXPECT_TRUE(frustum->Contains(BoundingSphere(Vec3f(0, 0, 500), 0)));
}

// The same view over a viewport of 100 x 100 pixels at (10, 20) of the window.
TEST(ScreenReachTest, ReachesThePixelsRoundTheSpheresPicture)
{
    Matrix eye;
    eye.SetIdentity();
    const ViewportRect viewport{10, 20, 100, 100};
    const ScreenReach reach(eye, Perspective(90, 1, 1, 100), viewport);
    // Columns and rows are window pixels, offset included: the middle of the view is 10 + 50 = 60
    // and 20 + 50 = 70. A centre at x = 5 and 10 ahead lies halfway to the right edge, at column
    // 60 + 25 = 85. A sphere that reaches the eye's plane has no bounded picture, so even the
    // corner pixel 11, 21 must count as reached.
    const struct {
        const char* what;
        Vec3f centre;
        float radius;
        int column;
        int row;
        bool reached;
    } cases[] = {
        // Radius 1 at 10 ahead: its cube's picture spans 1/9 of the half-width, 5.6 pixels.
        {"its middle", Vec3f(0, 0, -10), 1, 60, 70, true},
        {"within its picture", Vec3f(0, 0, -10), 1, 65, 70, true},
        {"past its picture", Vec3f(0, 0, -10), 1, 68, 70, false},
        {"above its picture", Vec3f(0, 0, -10), 1, 60, 78, false},
        {"off to the right, at its middle", Vec3f(5, 0, -10), 1, 85, 70, true},
        {"off to the right, at the view's middle", Vec3f(5, 0, -10), 1, 60, 70, false},
        {"behind the eye", Vec3f(0, 0, 10), 1, 60, 70, false},
        {"reaching the eye's plane", Vec3f(0, 0, -0.5f), 1, 11, 21, true},
        {"round the eye", Vec3f(0, 0, 0), 50, 100, 100, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reached, reach.MayCover(BoundingSphere(c.centre, c.radius), c.column, c.row)) << c.what;
    }
    // The nearest point of the sphere is its centre depth less its radius, 10 - 1.
    EXPECT_FLOAT_EQ(reach.NearDepth(BoundingSphere(Vec3f(0, 0, -10), 1)), 9.0f);
    EXPECT_TRUE(ScreenReach().MayCover(BoundingSphere(Vec3f(0, 0, 10), 1), 0, 0)) << "no view reaches everything";

    // The camera moved 20 along +x: the sphere ahead of it is in the middle again.
    Matrix moved;
    // The view matrix moves the world against the camera, hence the minus sign.
    moved.SetTranslate(-20, 0, 0);
    const ScreenReach movedReach(moved, Perspective(90, 1, 1, 100), viewport);
    EXPECT_TRUE(movedReach.MayCover(BoundingSphere(Vec3f(20, 0, -10), 1), 60, 70));
    EXPECT_FALSE(movedReach.MayCover(BoundingSphere(Vec3f(0, 0, -10), 1), 60, 70));
}

// Guards the one error that matters to a caller which skips work on the answer: a sphere must not
// be ruled out at a pixel where a point of it is drawn. Reaching too many pixels isn't tested
// here.
TEST(ScreenReachTest, EveryPixelOfAPointInsideTheSphereIsReached)
{
    Matrix view;
    view.SetTranslate(-3, -8, -12);
    const Matrix projection = Perspective(45, 4.0f / 3.0f, 0.5f, 1500);
    const ViewportRect viewport{0, 0, 800, 600};
    const ScreenReach reach(view, projection, viewport);
    std::mt19937 random(53);
    std::uniform_real_distribution<float> place(-15, 15);
    std::uniform_real_distribution<float> unit(-1, 1);
    int inView = 0;
    for (int i = 0; i < 300; ++i) {
        // The radius runs from 0.2 to 2.2.
        const BoundingSphere sphere(Vec3f(place(random), place(random), place(random)), 0.2f + (unit(random) + 1));
        for (int j = 0; j < 20; ++j) {
            Vec3f offset(unit(random), unit(random), unit(random));
            // The offsets fill a cube. Those outside the unit ball are dropped, as they would give
            // points outside the sphere.
            if (offset.Length() > 1) {
                continue;
            }
            const Vec3f p = sphere.GetCentre() + sphere.GetRadius() * offset;
            const Vec3f e = TransformPoint(p, view);
            // Points nearer than the near plane aren't drawn, and leaving them out also keeps the
            // division below away from zero and negative depths.
            if (-e.z < 0.5f) {
                continue;
            }
            // The pixel the renderer draws the point at.
            const float w = -e.z;
            // The projected position runs from -1 to 1 across the view, so adding 1 and halving
            // gives a share of the width. The viewport starts at 0, 0, so no offset is added.
            const float column = (projection[0] * e.x / w + 1) * 0.5f * 800;
            const float row = (projection[5] * e.y / w + 1) * 0.5f * 600;
            if (column < 0 || column >= 800 || row < 0 || row >= 600) {
                continue;
            }
            ++inView;
            EXPECT_TRUE(reach.MayCover(sphere, static_cast<int>(column), static_cast<int>(row)))
                << "sphere " << i << " at pixel " << column << ", " << row;
        }
    }
    // Without this the test would pass even if nearly all the 6,000 tries were skipped.
    EXPECT_GT(inView, 500) << "points drawn in the view";
}

TEST_F(FrustumTest, FollowsTheModelView)
{
    // The camera moved 20 along +x: what lay ahead now lies off to the left.
    Matrix modelView;
    modelView.SetTranslate(-20, 0, 0);
    Frustum::Instance()->SetPlanes(Perspective(90, 1, 1, 100), modelView);
    // The planes from SetUp would contain this sphere, so a miss shows that the new modelview
    // replaced them.
    EXPECT_FALSE(Frustum::Instance()->Contains(BoundingSphere(Vec3f(0, 0, -10), 1)));
    EXPECT_TRUE(Frustum::Instance()->Contains(BoundingSphere(Vec3f(20, 0, -10), 1)));
}

TEST_F(FrustumTest, UpdateFrustumReadsTheRenderersMatrices)
{
    const Tovu::RCPtr<MatrixGL> gl(new MatrixGL);
    // The implementation is shared by the process, hence the reset to null at the end of the test.
    Tovu::TovuGL::SetImpl(gl);
    gl->projection = Perspective(90, 1, 1, 100);
    gl->modelView.SetTranslate(-20, 0, 0);
    UpdateFrustum(Frustum::Instance());
    // One read for the projection and one for the modelview.
    ASSERT_EQ(2, gl->Count("GetMatrix"));
    EXPECT_FALSE(Frustum::Instance()->Contains(BoundingSphere(Vec3f(0, 0, -10), 1)));
    EXPECT_TRUE(Frustum::Instance()->Contains(BoundingSphere(Vec3f(20, 0, -10), 1)));
    Tovu::TovuGL::SetImpl(nullptr);
}

TEST(BoundingSphereTest, SavesAndLoads)
{
    const std::string text = SavedSphere(BoundingSphere(Vec3f(1, -2, 3.5f), 4));
    // The leading comment line is part of the saved text, and the load below has to skip it.
    EXPECT_EQ("// Sphere x, y, z, r\n1.000000\n-2.000000\n3.500000\n4.000000\n", text);
    File file(false, File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(text);
    ASSERT_TRUE(file.OpenRead("sphere.txt"));
    BoundingSphere back;
    EXPECT_TRUE(back.Load(&file));
    EXPECT_TRUE(back == BoundingSphere(Vec3f(1, -2, 3.5f), 4));
}

TEST(BoundingSphereTest, LoadFailsWithTheSphereUnchanged)
{
    // In the last case the centre is complete and just the radius is missing. The sphere must
    // still keep its old centre, so the values can't be stored before the whole read has
    // succeeded.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1\n2\n", "Failed to load bounding sphere centre"},
        {"", "Failed to load bounding sphere centre"},
        {"1\n2\n3\n", "Failed to load bounding sphere radius"},
    };
    for (const auto& c : cases) {
        File file(false, File::IMPL_MEM);
        file.GetMemImpl()->SetBuffer(c.text);
        ASSERT_TRUE(file.OpenRead("sphere.txt"));
        BoundingSphere sphere(Vec3f(7, 7, 7), 7);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(sphere.Load(&file));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find(std::string(c.message) + "\n")) << out;
        EXPECT_TRUE(sphere == BoundingSphere(Vec3f(7, 7, 7), 7));
    }
}

TEST(MouseWorldPosTest, UnprojectsTheWindowPixelGiven)
{
    const Tovu::RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    gl->SetMouseToWorldResult(1.5f, 0, -4);
    EXPECT_TRUE(GetMouseWorldPos(120, 80) == Vec3f(1.5f, 0, -4));
    ASSERT_EQ(1, gl->Count("MouseToWorld"));
    // The pixel is passed on as given, with the row not flipped.
    EXPECT_EQ((std::vector<float>{120, 80}), gl->Named("MouseToWorld")[0].args);
    Tovu::TovuGL::SetImpl(nullptr);
}
