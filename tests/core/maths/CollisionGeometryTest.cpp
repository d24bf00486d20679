/*
 * Checks collision triangles, the floors and walls sorted from them, and the distance routines
 * that decide contact. The corner order of a triangle gives its normal, and the normal decides
 * whether a volume stores it as a floor for height queries or as a wall for sphere sweeps, so the
 * helpers here wind their corners with care. The early tests use small shapes with answers worked
 * by hand, and the last compares the closest-point routines with a dense sampling. Together they
 * fix the edge rules: which contacts count, which comparisons have a tolerance and what a failed
 * query leaves alone.
 */
#include "core/maths/BoundingSphere.h"
#include "core/maths/CollisionTri.h"
#include "core/maths/CollisionVolume.h"
#include "core/maths/Distance.h"
#include "core/maths/HeightPoly.h"
#include "core/maths/LineSeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace Tovu;

namespace
{

// The triangle faces the side from which its corners run anticlockwise: (0, 0, 0), (0, 0, 1), (1,
// 0, 0) faces up, and swapping the last two makes it face down.
CollisionTri Tri(const Vec3f& p0, const Vec3f& p1, const Vec3f& p2)
{
    CollisionTri tri;
    tri.SetVertex(p0, 0);
    tri.SetVertex(p1, 1);
    tri.SetVertex(p2, 2);
    return tri;
}

// A level floor at height y over [x0, x1] x [z0, z1], as two triangles facing up.
void AddFloor(CollisionVolume* volume, const float y, const float x0, const float x1, const float z0, const float z1)
{
    // The two triangles meet on the diagonal from (x0, z1) to (x1, z0). A query close to that line
    // can depend on which of them it falls in.
    volume->AddTri(Tri(Vec3f(x0, y, z0), Vec3f(x0, y, z1), Vec3f(x1, y, z0)));
    volume->AddTri(Tri(Vec3f(x1, y, z0), Vec3f(x0, y, z1), Vec3f(x1, y, z1)));
}

// The wall in the plane z = 0 over x, y in [-2, 2], facing +z.
CollisionTri WallFacingPlusZ()
{
    // This is one triangle and narrows upwards: at y = 0, where the spheres in these tests move,
    // it spans x from -1 to 1.
    return Tri(Vec3f(-2, -2, 0), Vec3f(2, -2, 0), Vec3f(0, 2, 0));
}

// The wall in the plane x = 0 over y, z in [-2, 2], facing +x.
CollisionTri WallFacingPlusX()
{
    // At y = 0 this triangle likewise spans z from -1 to 1.
    return Tri(Vec3f(0, -2, 2), Vec3f(0, -2, -2), Vec3f(0, 2, 0));
}

BoundingSphere Sphere(const float x, const float y, const float z, const float r)
{
    return BoundingSphere(Vec3f(x, y, z), r);
}

Vec3f RandomPoint(std::mt19937& rng, const float size)
{
    std::uniform_real_distribution<float> d(-size, size);
    return Vec3f(d(rng), d(rng), d(rng));
}

} // namespace

TEST(CollisionTriTest, FloorOrWallByNormal)
{
    // A floor needs a normal with y above 0.7, not equal to it, and whatever isn't a floor is a
    // wall, ceilings included. An edge falling 0.5 over 0.5 gives 0.5 / 0.7071 = 0.7071, a floor;
    // one falling 0.5101 over 0.5 gives 0.5 / 0.714286 = 0.7, a wall.
    const struct {
        const char* name;
        CollisionTri tri;
        bool floor;
    } cases[] = {
        {"level, facing up", Tri(Vec3f(0, 0, 0), Vec3f(0, 0, 1), Vec3f(1, 0, 0)), true},
        {"level, facing down", Tri(Vec3f(0, 0, 0), Vec3f(1, 0, 0), Vec3f(0, 0, 1)), false},
        {"vertical", Tri(Vec3f(0, 0, 0), Vec3f(0, 1, 0), Vec3f(1, 0, 0)), false},
        // Normal y exactly 0.7f.
        {"slope at 0.7", Tri(Vec3f(0, 0, 0), Vec3f(0, 0, 1), Vec3f(0.5f, -0.510102034f, 0)), false},
        {"slope just flatter", Tri(Vec3f(0, 0, 0), Vec3f(0, 0, 1), Vec3f(0.5f, -0.5f, 0)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.floor, c.tri.IsFloor());
        EXPECT_EQ(!c.floor, c.tri.IsWall());
    }
    // Makes sure that the slope case really lands on 0.7f to the last bit. If rounding moved it,
    // the case would no longer test the boundary.
    EXPECT_EQ(0.7f, cases[3].tri.GetNormal().y);
    const CollisionTri up = cases[0].tri;
    EXPECT_TRUE(up.GetNormal() == Vec3f(0, 1, 0));
    // The side is 0 in front, where the normal points, 1 behind and 2 on the plane.
    EXPECT_EQ(0, up.GetSide(Vec3f(5, 1, 5)));
    EXPECT_EQ(1, up.GetSide(Vec3f(5, -1, 5)));
    EXPECT_EQ(2, up.GetSide(Vec3f(5, 0, 5)));
    EXPECT_TRUE(GetCentroid(Tri(Vec3f(0, 0, 0), Vec3f(3, 0, 0), Vec3f(0, 3, 3))) == Vec3f(1, 1, 1));
}

TEST(CollisionTriTest, ZeroAreaHasTheZeroPlane)
{
    // The corners lie on one line, so the cross product of the edges is zero and there is no
    // normal to scale to length 1. With a zero normal and zero offset, any point counts as on the
    // plane, hence side 2, and the triangle falls among the walls because 0 isn't above 0.7.
    const CollisionTri line = Tri(Vec3f(0, 0, 0), Vec3f(1, 1, 1), Vec3f(2, 2, 2));
    EXPECT_TRUE(line.IsDegenerate());
    EXPECT_TRUE(line.IsWall());
    EXPECT_EQ(0.0f, line.GetPlaneD());
    EXPECT_EQ(2, line.GetSide(Vec3f(5, -3, 1)));
    // Its distances stay finite: the nearest point lies on the segment it collapses to.
    EXPECT_FLOAT_EQ(2.0f, line.GetSquaredDistance(Vec3f(1, 2, 0)));
    EXPECT_FALSE(Tri(Vec3f(0, 0, 0), Vec3f(0, 0, 1), Vec3f(1, 0, 0)).IsDegenerate());
}

TEST(CollisionTriTest, SamePlaneAndPlaneOrder)
{
    const CollisionTri a = Tri(Vec3f(0, 0, 0), Vec3f(0, 0, 1), Vec3f(1, 0, 0));
    // The plane is what counts, not the position in it: this triangle is moved by 5 in x and z and
    // still matches. Its height differs by 0.00002, within the tolerance, while 0.001 is outside
    // it.
    const CollisionTri shifted = Tri(Vec3f(5, 0.00002f, 5), Vec3f(5, 0.00002f, 6), Vec3f(6, 0.00002f, 5));
    const CollisionTri raised = Tri(Vec3f(0, 0.001f, 0), Vec3f(0, 0.001f, 1), Vec3f(1, 0.001f, 0));
    EXPECT_TRUE(a.IsSamePlane(shifted));
    EXPECT_FALSE(a.IsSamePlane(raised));
    EXPECT_FALSE(a.IsSamePlane(WallFacingPlusZ()));

    // Walls of a few planes, each plane in copies offset by less than the tolerance (where a
    // tolerance compare stops being transitive): sorting must be valid, and merging sorted
    // neighbours of one plane must leave one wall per plane.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> jitter(0.0f, 0.00003f);
    std::vector<CollisionTri> walls;
    for (int copy = 0; copy < 12; ++copy) {
        for (const float z : {0.0f, 1.0f, 2.0f}) {
            const float j = jitter(rng);
            walls.push_back(Tri(Vec3f(-2, -2, z + j), Vec3f(2, -2, z + j), Vec3f(0, 2, z + j)));
        }
        // These copies are exact, so equal planes take part in the ordering checks as well as
        // nearly equal ones.
        walls.push_back(WallFacingPlusX());
    }
    // std::sort has undefined behaviour unless its comparison is a strict weak ordering. The loops
    // check over all pairs and triples that no wall is less than itself, that two walls aren't
    // each less than the other, and that less carries over from p to q to r.
    for (const CollisionTri& p : walls) {
        EXPECT_FALSE(CollisionTri::PlaneLess(p, p));
        for (const CollisionTri& q : walls) {
            EXPECT_FALSE(CollisionTri::PlaneLess(p, q) && CollisionTri::PlaneLess(q, p));
            // Walls that the order can't tell apart must be on the same plane, or the merge below
            // could leave them unmerged or mix planes.
            if (!CollisionTri::PlaneLess(p, q) && !CollisionTri::PlaneLess(q, p)) {
                EXPECT_TRUE(p.IsSamePlane(q));
            }
            for (const CollisionTri& r : walls) {
                if (CollisionTri::PlaneLess(p, q) && CollisionTri::PlaneLess(q, r)) {
                    EXPECT_TRUE(CollisionTri::PlaneLess(p, r));
                }
            }
        }
    }
    std::sort(walls.begin(), walls.end(), CollisionTri::PlaneLess);
    // std::unique compares neighbours, so it depends on the sort having put the copies of a plane
    // side by side.
    const auto last = std::unique(walls.begin(), walls.end(),
                                  [](const CollisionTri& p, const CollisionTri& q) { return p.IsSamePlane(q); });
    // Three planes along z and one along x remain of the 48 walls.
    EXPECT_EQ(4, last - walls.begin());
}

TEST(HeightPolyTest, HeightBoundsAndInside)
{
    HeightPoly level(Tri(Vec3f(0, 2, 0), Vec3f(0, 2, 1), Vec3f(1, 2, 0)));
    // Build is called once the corners are in and before the first height or inside query.
    level.Build();
    // The height is that of the plane, with no check that the point is over the polygon: -5 and 40
    // are far outside it. Callers that need the polygon itself must ask IsPointInside.
    for (const float x : {-5.0f, 0.25f, 40.0f}) {
        EXPECT_FLOAT_EQ(2.0f, level.GetHeight(x, x * 0.5f));
    }
    EXPECT_EQ(3, level.GetNumPoints());
    EXPECT_FLOAT_EQ(0.0f, level.GetXMin());
    EXPECT_FLOAT_EQ(1.0f, level.GetXMax());
    EXPECT_FLOAT_EQ(1.0f, level.GetZMax());
    EXPECT_TRUE(level.IsPointInside(0.25f, 0.25f));
    // The slanted edge is x + z = 1, so 0.75 + 0.75 is outside the triangle although it is within
    // the bounding rectangle, which is what IsInBounds tests.
    EXPECT_FALSE(level.IsPointInside(0.75f, 0.75f));
    EXPECT_TRUE(level.IsInBounds(0.75f, 0.75f));
    EXPECT_FALSE(level.IsInBounds(1.5f, 0.5f));

    // A ramp rising one in x for every two.
    HeightPoly ramp(Tri(Vec3f(0, 0, 0), Vec3f(0, 0, 4), Vec3f(4, 2, 0)));
    ramp.Build();
    // The plane is y = x / 2 whatever z is, so x = 2 gives 1.
    EXPECT_NEAR(1.0f, ramp.GetHeight(2, 1), 1e-6f);

    // The rectangle meets the triangle itself just at the point (0.5, 0.5), but overlaps its
    // bounds by 0.5 in x and z. The bounds decide, so a hit here means that the polygon may
    // overlap, not that it does.
    EXPECT_TRUE(level.OverlapsRect(0.5f, 3, 0.5f, 3));
    // Rectangles that share an edge with the bounds don't overlap, nor does one that goes in by
    // less than the tolerance, as 0.99996 does in z.
    EXPECT_FALSE(level.OverlapsRect(1, 3, 0, 1));
    EXPECT_FALSE(level.OverlapsRect(-3, 0, 0, 1));
    EXPECT_FALSE(level.OverlapsRect(0, 1, 0.99996f, 3));
}

TEST(HeightPolyTest, PointInPolygonByCrossings)
{
    const Vec2f square[] = {Vec2f(0, 0), Vec2f(1, 0), Vec2f(1, 1), Vec2f(0, 1)};
    // A square with a V cut from its top down to (2, 1). At height 3 a line to the right from x =
    // 2 crosses edges at 3.33 and 4, an even number, so the point is outside; from x = 0.5 it also
    // crosses at 0.67, which makes three and puts it inside.
    const Vec2f notch[] = {Vec2f(0, 0), Vec2f(4, 0), Vec2f(4, 4), Vec2f(2, 1), Vec2f(0, 4)};
    const struct {
        const Vec2f* polygon;
        int count;
        Vec2f p;
        bool inside;
    } cases[] = {
        {square, 4, Vec2f(0.5f, 0.5f), true},  {square, 4, Vec2f(1.5f, 0.5f), false},
        {square, 4, Vec2f(0.5f, -0.1f), false}, {square, 4, Vec2f(-0.5f, 0.5f), false},
        {notch, 5, Vec2f(2, 0.5f), true},       {notch, 5, Vec2f(2, 3), false},
        {notch, 5, Vec2f(0.5f, 3), true},       {notch, 5, Vec2f(3.5f, 3), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.inside, IsPointInPolygon(c.count, c.polygon, c.p)) << c.p.x << "," << c.p.y;
    }
}

TEST(CollisionVolumeTest, SortsTrianglesAndSkipsThoseOfNoArea)
{
    CollisionVolume volume;
    // Taken as a copy, so the adds below can't change it.
    const BoundingBox empty = volume.GetBoundingBox();
    EXPECT_FLOAT_EQ(1000.0f, empty.GetXMin());
    EXPECT_FLOAT_EQ(-1000.0f, empty.GetXMax());
    volume.AddTri(Tri(Vec3f(0, 0, 0), Vec3f(1, 1, 1), Vec3f(2, 2, 2)));
    // If this point were added, the box would start at 5, so the unchanged 1000 shows that a
    // triangle of no area is dropped before the box grows.
    volume.AddTri(Tri(Vec3f(5, 5, 5), Vec3f(5, 5, 5), Vec3f(5, 5, 5)));
    EXPECT_TRUE(volume.GetWalls().empty());
    EXPECT_TRUE(volume.GetHeightPolys().empty());
    EXPECT_FLOAT_EQ(1000.0f, volume.GetBoundingBox().GetXMin());

    AddFloor(&volume, 0, 0, 4, 0, 4);
    volume.AddTri(WallFacingPlusZ());
    EXPECT_EQ(2u, volume.GetHeightPolys().size());
    EXPECT_EQ(1u, volume.GetWalls().size());
    const BoundingBox& box = volume.GetBoundingBox();
    // The box covers floors and walls together: -2 comes from the wall and 4 from the floor.
    EXPECT_FLOAT_EQ(-2.0f, box.GetXMin());
    EXPECT_FLOAT_EQ(4.0f, box.GetXMax());
    EXPECT_FLOAT_EQ(2.0f, box.GetYMax());

    CollisionVolume other;
    AddFloor(&other, 3, 10, 12, 10, 12);
    volume.Merge(other);
    EXPECT_EQ(4u, volume.GetHeightPolys().size());
    EXPECT_FLOAT_EQ(12.0f, volume.GetBoundingBox().GetZMax());
    // Merged floors go after the existing two, so index 3 is the second half of the other volume's
    // floor, and 11.5, 11.5 lies on that side of its diagonal.
    EXPECT_TRUE(volume.GetHeightPolys()[3].IsPointInside(11.5f, 11.5f));

    volume.Clear();
    EXPECT_TRUE(volume.GetHeightPolys().empty());
    EXPECT_FLOAT_EQ(1000.0f, volume.GetBoundingBox().GetXMin());
}

TEST(CollisionVolumeTest, StackedFloors)
{
    CollisionVolume volume;
    AddFloor(&volume, 0, -5, 5, -5, 5);
    AddFloor(&volume, 5, -5, 5, -5, 5);
    AddFloor(&volume, 20, 100, 101, 100, 101);
    // The highest floor within the range wins, and the upper limit is included: 5 still finds the
    // floor at 5, while 4.99 drops to the one at 0. A range between the floors, such as 4 down to
    // 1, finds nothing. The floor at 20 is elsewhere in x and z and must not turn up.
    const struct {
        float yMax;
        float yMin;
        bool found;
        float height;
    } cases[] = {
        {10, -1000, true, 5}, {5, -1000, true, 5},  {4.99f, -1000, true, 0},
        {0, -1000, true, 0},  {-0.01f, -1000, false, 0}, {10, 1, true, 5}, {4, 1, false, 0}, {10, 5.5f, false, 0},
    };
    for (const auto& c : cases) {
        const HeightPoly* poly = volume.GetHeightPolyInRange(1, c.yMax, c.yMin, 1);
        ASSERT_EQ(c.found, poly != nullptr) << c.yMax << " to " << c.yMin;
        if (poly) {
            EXPECT_FLOAT_EQ(c.height, poly->GetHeight(1, 1));
        }
        // GetHeightPoly is the same search with its lower limit at -1000, so it must return the
        // very same polygon.
        if (c.yMin == -1000) {
            EXPECT_EQ(poly, volume.GetHeightPoly(1, c.yMax, 1));
        }
    }
    // A marker value, set again before the failing call, to show that a miss leaves the caller's
    // height alone.
    float y = 123.0f;
    EXPECT_TRUE(volume.GetMaxHeight(1, 1, &y));
    EXPECT_FLOAT_EQ(5.0f, y);
    y = 123.0f;
    EXPECT_FALSE(volume.GetMaxHeight(50, 50, &y));
    EXPECT_FLOAT_EQ(123.0f, y);
    EXPECT_EQ(nullptr, volume.GetHeightPoly(50, 100, 50));

    // Of two floors at the same height the first stays; one at -1000 or below is never found.
    CollisionVolume twins;
    AddFloor(&twins, 2, 0, 1, 0, 1);
    AddFloor(&twins, 2, 0, 1, 0, 1);
    AddFloor(&twins, -1000, -1, 2, -1, 2);
    // Pointers are compared because the heights are equal, and just the address tells which of the
    // twins was chosen.
    EXPECT_EQ(&twins.GetHeightPolys()[0], twins.GetHeightPoly(0.2f, 3, 0.2f));
    EXPECT_EQ(nullptr, twins.GetHeightPoly(1.5f, 3, 1.5f));

    std::vector<const HeightPoly*> found;
    // The height range is given upper limit first. Both halves of the floor at 5 come back, since
    // the box overlaps the bounds of each.
    volume.GetHeightPolysInBox(0, 1, 6, 4, 0, 1, &found);
    ASSERT_EQ(2u, found.size());
    EXPECT_FLOAT_EQ(5.0f, found[0]->GetHeight(0, 0));
    volume.GetHeightPolysInBox(0, 1, 1, -1, 0, 1, &found);
    // The vector isn't emptied by the query: the two polygons of the floor at 0 are added to the
    // two already there, so callers clear it themselves.
    EXPECT_EQ(4u, found.size());
    found.clear();
    volume.GetHeightPolysInBox(50, 60, 100, -100, 50, 60, &found);
    EXPECT_TRUE(found.empty());
}

TEST(CollisionVolumeTest, MovingSphereAgainstAOneSidedWall)
{
    CollisionVolume volume;
    volume.AddTri(WallFacingPlusZ());
    // The wall stops spheres that start in front of it, on the +z side, and lets those from behind
    // through. With radius 0.5, ending 0.4 in front is contact and 0.6 is not. Passing through
    // counts as well, so a fast step can't skip the wall between its start and end.
    const struct {
        const char* name;
        BoundingSphere from;
        BoundingSphere to;
        bool hit;
    } cases[] = {
        {"from the front, ending 0.4 in front", Sphere(0, 0, 3, 0.5f), Sphere(0, 0, 0.4f, 0.5f), true},
        {"from the front, passing through", Sphere(0, 0, 3, 0.5f), Sphere(0, 0, -3, 0.5f), true},
        {"starting behind", Sphere(0, 0, -3, 0.5f), Sphere(0, 0, 0.4f, 0.5f), false},
        {"staying 0.6 in front", Sphere(0, 0, 3, 0.5f), Sphere(0, 0, 0.6f, 0.5f), false},
        {"beside the wall", Sphere(5, 0, 3, 0.5f), Sphere(5, 0, -3, 0.5f), false},
        {"standing against it", Sphere(0, 0, 0.3f, 0.5f), Sphere(0, 0, 0.3f, 0.5f), true},
        // Only the start sphere's radius counts: a small sphere growing into the wall misses.
        {"growing into it", Sphere(0, 0, 3, 0.1f), Sphere(0, 0, 0.5f, 2.0f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The triangle's own test and the two volume queries must agree on each case, as the
        // volume has a box check in front that could wrongly rule a sweep out.
        EXPECT_EQ(c.hit, volume.GetWalls()[0].IntersectsMovingSphere(c.from, c.to));
        EXPECT_EQ(c.hit, volume.GetFirstWallHit(c.from, c.to) != nullptr);
        EXPECT_EQ(c.hit, volume.HitsWall(c.from, c.to));
    }
    EXPECT_TRUE(volume.IntersectsSweptSphere(Vec3f(0, 0, 3), Vec3f(0, 0, 0.4f), 0.5f));
    // A LineSeg takes an origin and a direction, not two ends. This one ends at 3 - 2.6 = 0.4 from
    // the wall, within the radius, and the next at 0.6, beyond it.
    EXPECT_TRUE(volume.IntersectsCapsule(LineSeg(Vec3f(0, 0, 3), Vec3f(0, 0, -2.6f)), 0.5f));
    EXPECT_FALSE(volume.IntersectsCapsule(LineSeg(Vec3f(0, 0, 3), Vec3f(0, 0, -2.4f)), 0.5f));
}

TEST(CollisionVolumeTest, SweepsOutsideTheBoxFindNothing)
{
    CollisionVolume volume;
    volume.AddTri(WallFacingPlusZ());
    // The box is that of the wall, -2 to 2 in x and y and flat at z = 0. A sweep to x = -4 with
    // radius 1 reaches -3 and is outside; one to x = -3 reaches -2 and touches, which must not
    // count as outside, because the exact wall test still has to run.
    const struct {
        BoundingSphere from;
        BoundingSphere to;
        bool outside;
    } cases[] = {
        {Sphere(-5, 0, 1, 1), Sphere(-4, 0, 1, 1), true},
        {Sphere(-5, 0, 1, 1), Sphere(-3, 0, 1, 1), false},
        {Sphere(0, 5, 1, 1), Sphere(0, 3.5f, 1, 1), true},
        {Sphere(0, 0, 3, 1), Sphere(0, 0, 1.5f, 1), true},
        {Sphere(0, 0, 3, 1), Sphere(0, 0, 1, 1), false},
        {Sphere(0, 0, -3, 1), Sphere(0, 0, 3, 1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.outside, volume.IsSweepOutsideBox(c.from, c.to)) << c.from.GetCentre().x;
    }
    // Starts with one element so that the check after it shows a miss neither clears the vector
    // nor adds to it.
    std::vector<CollisionTri> hits(1);
    EXPECT_FALSE(volume.GetAllWallHits(Sphere(0, 0, 9, 1), Sphere(0, 0, 9, 1), &hits));
    EXPECT_EQ(1u, hits.size());
    const CollisionVolume empty;
    // With no triangles the box is inside out, so even a sphere of radius 100 at the origin finds
    // nothing.
    EXPECT_FALSE(empty.HitsWall(Sphere(0, 0, 0, 100), Sphere(0, 0, 0, 100)));
    EXPECT_EQ(nullptr, empty.GetHeightPoly(0, 1000, 0));
}

TEST(CollisionVolumeTest, SphereInACornerTouchesBothWalls)
{
    CollisionVolume volume;
    volume.AddTri(WallFacingPlusZ());
    // A floor is added between the two walls to show that wall queries leave floors out and that
    // the hits follow the order in which the walls were added.
    AddFloor(&volume, -2, -2, 2, -2, 2);
    volume.AddTri(WallFacingPlusX());
    const BoundingSphere standing = Sphere(0.3f, 0, 0.3f, 0.5f);
    std::vector<CollisionTri> hits;
    EXPECT_TRUE(volume.GetAllWallHits(standing, standing, &hits));
    ASSERT_EQ(2u, hits.size());
    EXPECT_TRUE(hits[0].GetNormal() == Vec3f(0, 0, 1));
    EXPECT_TRUE(hits[1].GetNormal() == Vec3f(1, 0, 0));
    // The centre is 0.3 from the wall at x = 0, and 0.3 squared is 0.09.
    EXPECT_NEAR(0.09f, hits[1].GetSquaredDistance(standing.GetCentre()), 1e-5f);
    // The result points into the volume's own list, not at a copy, so it is tied to the life of
    // that list.
    EXPECT_EQ(&volume.GetWalls()[0], volume.GetFirstWallHit(standing, standing));

    hits.clear();
    const BoundingSphere clear = Sphere(1, 0, 1, 0.5f);
    EXPECT_FALSE(volume.GetAllWallHits(clear, clear, &hits));
    EXPECT_TRUE(hits.empty());
}

TEST(DistanceTest, KnownCases)
{
    const EdgeTri tri(Vec3f(0, 0, 0), Vec3f(2, 0, 0), Vec3f(0, 0, 2));
    float r = -1.0f;
    float s = -1.0f;
    float t = -1.0f;
    // The segment starts 1 above the triangle and goes down 2, so it crosses at r = 0.5. The point
    // hit is 0.5 along edges of length 2, which makes s and t 0.25.
    EXPECT_FLOAT_EQ(0.0f, SegTriSquaredDistance(LineSeg(Vec3f(0.5f, 1, 0.5f), Vec3f(0, -2, 0)), tri, &r, &s, &t));
    EXPECT_FLOAT_EQ(0.5f, r);
    EXPECT_FLOAT_EQ(0.25f, s);
    EXPECT_FLOAT_EQ(0.25f, t);
    // Parallel to the triangle, one above it.
    EXPECT_FLOAT_EQ(1.0f, SegTriSquaredDistance(LineSeg(Vec3f(0.2f, 1, 0.2f), Vec3f(0.5f, 0, 0.5f)), tri));

    // Crossings of small pieces are crossings too.
    for (const float size : {1.0f, 0.05f, 0.001f}) {
        // At size 0.001 the cross product of the two edges is just 0.000001 long. A fixed
        // threshold for telling parallel pieces apart could take such a crossing for a parallel
        // one, so exactly 0 is expected at each size.
        const EdgeTri small(Vec3f(0, 0, 0), Vec3f(size, 0, 0), Vec3f(0, 0, size));
        EXPECT_EQ(0.0f, SegTriSquaredDistance(LineSeg(Vec3f(size / 4, 0.5f, size / 4), Vec3f(0, -1, 0)), small))
            << size;
        EXPECT_EQ(0.0f, SegSegSquaredDistance(LineSeg(Vec3f(-size, 0, 0), Vec3f(2 * size, 0, 0)),
                                              LineSeg(Vec3f(0, -size, 0), Vec3f(0, 2 * size, 0))))
            << size;
    }

    float s0 = -1.0f;
    float s1 = -1.0f;
    EXPECT_FLOAT_EQ(1.0f, SegSegSquaredDistance(LineSeg(Vec3f(0, 0, 0), Vec3f(4, 0, 0)),
                                                LineSeg(Vec3f(1, 1, 0), Vec3f(2, 0, 0)), &s0, &s1));
    // Parallel segments have many closest pairs, so no fixed s0 and s1 can be expected. The check
    // is that the two points they name are 1 apart.
    EXPECT_FLOAT_EQ(1.0f, (Vec3f(4 * s0, 0, 0) - Vec3f(1 + 2 * s1, 1, 0)).SquaredLength());
    EXPECT_FLOAT_EQ(0.0f, SegSegSquaredDistance(LineSeg(Vec3f(-1, 0, 0), Vec3f(2, 0, 0)),
                                                LineSeg(Vec3f(0, -1, 0), Vec3f(0, 2, 0)), &s0, &s1));
    EXPECT_FLOAT_EQ(0.5f, s0);
    EXPECT_FLOAT_EQ(0.5f, s1);

    EXPECT_FLOAT_EQ(1.0f, PointTriSquaredDistance(Vec3f(0.5f, 1, 0.5f), tri, &s, &t));
    EXPECT_FLOAT_EQ(0.25f, s);
    EXPECT_FLOAT_EQ(0.25f, t);
    // The nearest point is the corner at the origin, 1 away in x and in z, so 1 + 1 = 2.
    EXPECT_FLOAT_EQ(2.0f, PointTriSquaredDistance(Vec3f(-1, 0, -1), tri));
    EXPECT_TRUE(SphereIntersectsTri(tri, Sphere(0.5f, 0.9f, 0.5f, 1)));
    // At height 1 a sphere of radius 1 just touches the triangle, which doesn't count.
    EXPECT_FALSE(SphereIntersectsTri(tri, Sphere(0.5f, 1, 0.5f, 1)));
}

// The closest-point routines against the least distance over a fine sampling of the
// parameters: never more than the sampled least (beyond rounding), never below it by more than
// the sampling step allows, and the returned parameters give the returned distance.
TEST(DistanceTest, ClosestPointsAgreeWithBruteForceSampling)
{
    constexpr int N = 60;
    std::mt19937 rng(2024);
    const auto triangle = [&](const int i) {
        // Every fourth triangle is a sliver, every tenth has no area at all.
        const Vec3f p0 = RandomPoint(rng, 3);
        const Vec3f p1 = RandomPoint(rng, 3);
        Vec3f p2 = RandomPoint(rng, 3);
        // Tested before the multiple of 4, so numbers such as 20 give a triangle of no area and
        // not a sliver. The third corner is then the midpoint of the first edge.
        if (i % 10 == 0) {
            p2 = p0 + 0.5f * (p1 - p0);
        } else if (i % 4 == 0) {
            p2 = p0 + 0.5f * (p1 - p0) + Vec3f(0, 0.01f, 0);
        }
        return EdgeTri(p0, p1, p2);
    };
    // A sampled pair is one of the pairs the routine searches, so the computed value may be larger
    // than the sampled least by rounding alone. It may be smaller by as much as the grid can miss.
    // The scale fits the rounding term to the size of the squared distances.
    const auto within = [](float computed, float sampled, float step2, float scale) {
        return computed <= sampled + 1e-4f * scale && computed >= sampled - step2 - 1e-4f * scale;
    };
    for (int i = 0; i < 60; ++i) {
        const EdgeTri tri = triangle(i);
        const Vec3f p = RandomPoint(rng, 5);
        const LineSeg seg(RandomPoint(rng, 5), RandomPoint(rng, 5));
        const LineSeg other(RandomPoint(rng, 5), RandomPoint(rng, 5));

        float bestPointTri = 1e30f;
        float bestSegTri = 1e30f;
        float bestSegSeg = 1e30f;
        for (int a = 0; a <= N; ++a) {
            // Keeping a + b within N holds the samples inside the triangle, since s + t may not
            // pass 1.
            for (int b = 0; a + b <= N; ++b) {
                const Vec3f q = tri.At(float(a) / N, float(b) / N);
                bestPointTri = std::min(bestPointTri, (q - p).SquaredLength());
                // Every third step along the segment keeps the cost down, at 21 samples instead of
                // 61. The allowance for this routine therefore uses three times the segment step.
                for (int c = 0; c <= N; c += 3) {
                    const Vec3f onSeg = seg.GetOrigin() + (float(c) / N) * seg.GetDirection();
                    bestSegTri = std::min(bestSegTri, (q - onSeg).SquaredLength());
                }
            }
            for (int b = 0; b <= N; ++b) {
                const Vec3f u = seg.GetOrigin() + (float(a) / N) * seg.GetDirection();
                const Vec3f v = other.GetOrigin() + (float(b) / N) * other.GetDirection();
                bestSegSeg = std::min(bestSegSeg, (u - v).SquaredLength());
            }
        }
        // How far a sampled distance can exceed the true one with this grid.
        const float triStep = (tri.edge0.Length() + tri.edge1.Length()) / N;
        const float segStep = seg.GetDirection().Length() / N;
        const float otherStep = other.GetDirection().Length() / N;
        // If the nearest sample is at most one step further than the true distance, the squares
        // differ by no more than twice the sampled distance times the step; the squared step is
        // added on top. With a sampled square of 4 and a step of 0.1 the allowance is 0.4 + 0.01 =
        // 0.41.
        const auto slack = [](float best, float step) { return 2.0f * std::sqrt(best) * step + step * step; };

        float s = -1.0f;
        float t = -1.0f;
        const float pointTri = PointTriSquaredDistance(p, tri, &s, &t);
        EXPECT_TRUE(within(pointTri, bestPointTri, slack(bestPointTri, triStep), 25)) << i << ": " << pointTri << " vs " << bestPointTri;
        // The point must be in the triangle: neither parameter below 0 and their sum not above 1,
        // apart from rounding. Without this a routine could return the nearest point of the whole
        // plane.
        EXPECT_GE(s, -1e-6f);
        EXPECT_GE(t, -1e-6f);
        EXPECT_LE(s + t, 1.0f + 1e-5f);
        // Ties the parameters to the distance, so that a right distance with wrong parameters
        // fails. The parameters are used rather than compared, because a flat triangle can name
        // the same point in more than one way.
        EXPECT_NEAR(pointTri, (tri.At(s, t) - p).SquaredLength(), 1e-3f) << i;

        float r = -1.0f;
        const float segTri = SegTriSquaredDistance(seg, tri, &r, &s, &t);
        EXPECT_TRUE(within(segTri, bestSegTri, slack(bestSegTri, triStep + 3 * segStep), 25)) << i << ": " << segTri << " vs " << bestSegTri;
        // No rounding is allowed for here: r has to be held to exactly 0 to 1, so that the point
        // named is on the segment.
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, 1.0f);
        EXPECT_NEAR(segTri, (tri.At(s, t) - (seg.GetOrigin() + r * seg.GetDirection())).SquaredLength(), 1e-3f) << i;

        float s0 = -1.0f;
        float s1 = -1.0f;
        const float segSeg = SegSegSquaredDistance(seg, other, &s0, &s1);
        EXPECT_TRUE(within(segSeg, bestSegSeg, slack(bestSegSeg, segStep + otherStep), 25)) << i << ": " << segSeg << " vs " << bestSegSeg;
        // As for the triangle, the two named points must be as far apart as the distance returned.
        EXPECT_NEAR(segSeg,
                    ((seg.GetOrigin() + s0 * seg.GetDirection()) - (other.GetOrigin() + s1 * other.GetDirection()))
                        .SquaredLength(),
                    1e-3f)
            << i;
    }
}
