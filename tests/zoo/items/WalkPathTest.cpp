// The avatar's walk over small rooms of its own: a floor ten units square with crates, fences,
// a pen, a raised platform with and without its ramp, and a post to stand in. Each walk must
// keep every leg off what stands in the way, end at the target when the target can be reached,
// and else end as near to it as the walker can get, marked as not reaching it.
#include "zoo/items/WalkPath.h"

#include "core/maths/CollisionVolume.h"
#include "support/CollisionShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr float kRadius = 0.4f;
constexpr float kCentreHeight = 0.5f;

// A flat x-z rectangle.
struct Area
{
    float x0, z0, x1, z1;
    bool Holds(const float x, const float z) const { return x > x0 && x < x1 && z > z0 && z < z1; }
};

// An up-facing floor over the area, its corners at those heights (x0 and x1 sides).
void AddFloor(CollisionVolume* volume, const Area& area, const float y0, const float y1)
{
    const Vec3f a(area.x0, y0, area.z0);
    const Vec3f b(area.x1, y1, area.z0);
    const Vec3f c(area.x1, y1, area.z1);
    const Vec3f d(area.x0, y0, area.z1);
    const Vec3f up(0, 1, 0);
    volume->AddTri(Facing(a, b, c, up));
    volume->AddTri(Facing(a, c, d, up));
}

// An upright wall from (x0, z0) to (x1, z1), from the floor to the height, facing the given way.
void AddWall(CollisionVolume* volume, const float x0, const float z0, const float x1, const float z1,
             const float height, const Vec3f& facing)
{
    const Vec3f a(x0, 0, z0);
    const Vec3f b(x1, 0, z1);
    const Vec3f c(x1, height, z1);
    const Vec3f d(x0, height, z0);
    volume->AddTri(Facing(a, b, c, facing));
    volume->AddTri(Facing(a, c, d, facing));
}

// The four sides of a box on the floor, facing out (a crate, a pen).
void AddBox(CollisionVolume* volume, const Area& area, const float height)
{
    AddWall(volume, area.x0, area.z0, area.x1, area.z0, height, Vec3f(0, 0, -1));
    AddWall(volume, area.x1, area.z0, area.x1, area.z1, height, Vec3f(1, 0, 0));
    AddWall(volume, area.x1, area.z1, area.x0, area.z1, height, Vec3f(0, 0, 1));
    AddWall(volume, area.x0, area.z1, area.x0, area.z0, height, Vec3f(-1, 0, 0));
}

void AddGround(CollisionVolume* volume) { AddFloor(volume, Area{-5, -5, 5, 5}, 0, 0); }

// Whether any leg of the walk from the start passes over the area.
bool CrossesArea(const Vec3f& from, const std::vector<Vec3f>& way, const Area& area)
{
    Vec3f at = from;
    for (const Vec3f& next : way) {
        const float length = std::hypot(next.x - at.x, next.z - at.z);
        const int steps = std::max(1, static_cast<int>(length / 0.02f));
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            if (area.Holds(at.x + (next.x - at.x) * t, at.z + (next.z - at.z) * t)) {
                return true;
            }
        }
        at = next;
    }
    return false;
}

float FlatDistance(const Vec3f& a, const Vec3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct Walk
{
    const char* what;
    void (*build)(CollisionVolume*);
    Vec3f from;
    Vec3f to;
    bool reaches;
    // What no leg may pass over (the crates and fences, widened by a little less than the
    // walker's radius); an empty area when nothing stands in the way.
    std::vector<Area> keepOff;
    // When the walk ends short of the target (beside it or as near as it can): how far from it
    // its end may lie, at most; 0 for a walk that ends at the target.
    float endWithin = 0.0f;
};

TEST(WalkPath, EachWalkKeepsOffWhatStandsInTheWayAndEndsAsNearAsItCan)
{
    // Widened by half the walker's radius: its middle keeps that far off at the least.
    const float margin = 0.5f * kRadius;
    const Area crate{-0.5f, -1.5f, 0.5f, 1.5f};
    const Area pen{2.0f, -1.0f, 4.0f, 1.0f};
    const std::vector<Walk> walks = {
        {"nothing in the way", [](CollisionVolume* v) { AddGround(v); }, Vec3f(-3, 0, 0), Vec3f(3, 0, 0), true, {}},
        {"a crate in the way",
         [](CollisionVolume* v) {
             AddGround(v);
             AddBox(v, Area{-0.5f, -1.5f, 0.5f, 1.5f}, 1.0f);
             AddFloor(v, Area{-0.5f, -1.5f, 0.5f, 1.5f}, 1.0f, 1.0f);
         },
         Vec3f(-3, 0, 0), Vec3f(3, 0, 0), true,
         {Area{crate.x0 - margin, crate.z0 - margin, crate.x1 + margin, crate.z1 + margin}}},
        // A click on a crate walks up to its side.
        {"a target on a crate",
         [](CollisionVolume* v) {
             AddGround(v);
             AddBox(v, Area{-0.5f, -1.5f, 0.5f, 1.5f}, 1.0f);
             AddFloor(v, Area{-0.5f, -1.5f, 0.5f, 1.5f}, 1.0f, 1.0f);
         },
         Vec3f(-3, 0, 0), Vec3f(-0.2f, 1.0f, 0), true, {Area{crate.x0 + 0.05f, crate.z0, crate.x1, crate.z1}},
         1.0f},
        {"a fence across the room with a gap near its end",
         [](CollisionVolume* v) {
             AddGround(v);
             AddWall(v, 0, -5, 0, 3, 1.0f, Vec3f(-1, 0, 0));
             AddWall(v, 0, 3, 0, -5, 1.0f, Vec3f(1, 0, 0));
         },
         Vec3f(-3, 0, -2), Vec3f(3, 0, -2), true, {Area{-margin, -5.0f, margin, 3.0f}}},
        {"a fence across the whole room",
         [](CollisionVolume* v) {
             AddGround(v);
             AddWall(v, 0, -6, 0, 6, 1.0f, Vec3f(-1, 0, 0));
             AddWall(v, 0, 6, 0, -6, 1.0f, Vec3f(1, 0, 0));
         },
         Vec3f(-3, 0, 0), Vec3f(3, 0, 0), false, {Area{-margin, -6.0f, margin, 6.0f}}, 3.0f + kRadius + 0.5f},
        {"a target walled in by a pen",
         [](CollisionVolume* v) {
             AddGround(v);
             AddBox(v, Area{2.0f, -1.0f, 4.0f, 1.0f}, 1.0f);
         },
         Vec3f(-3, 0, 0), Vec3f(3, 0, 0), false, {pen}, 1.0f + kRadius + 0.5f},
        {"a target off every floor", [](CollisionVolume* v) { AddGround(v); }, Vec3f(-3, 0, 0), Vec3f(9, 0, 0), false,
         {}, 4.0f + 0.5f},
        // The target lies farther in than a click on a crate's side would (which walks up to it).
        {"a platform a step too high",
         [](CollisionVolume* v) {
             AddGround(v);
             AddFloor(v, Area{1.0f, -2.0f, 4.0f, 2.0f}, 0.8f, 0.8f);
         },
         Vec3f(-3, 0, 0), Vec3f(2.5f, 0.8f, 0), false, {}, 2.0f},
        {"a platform up its ramp",
         [](CollisionVolume* v) {
             AddGround(v);
             AddFloor(v, Area{1.0f, -2.0f, 4.0f, 2.0f}, 0.8f, 0.8f);
             AddFloor(v, Area{-2.0f, -1.0f, 1.0f, 1.0f}, 0.0f, 0.8f);
         },
         Vec3f(-3, 0, 0), Vec3f(2.5f, 0.8f, 0), true, {}},
        {"a start pressed into a post",
         [](CollisionVolume* v) {
             AddGround(v);
             AddBox(v, Area{-3.1f, -0.1f, -2.9f, 0.1f}, 1.0f);
         },
         Vec3f(-3, 0, 0), Vec3f(3, 0, 0), true, {}},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.what);
        CollisionVolume volume;
        walk.build(&volume);
        WalkPath path(kRadius, kCentreHeight);
        ASSERT_TRUE(path.Plan(volume, walk.from, walk.to));
        const std::vector<Vec3f>& way = path.GetWaypoints();
        ASSERT_FALSE(way.empty());
        EXPECT_EQ(path.ReachesTarget(), walk.reaches);
        if (walk.reaches && walk.endWithin == 0.0f) {
            EXPECT_LT(FlatDistance(way.back(), walk.to), 0.01f);
            EXPECT_NEAR(way.back().y, walk.to.y, 0.01f);
        } else {
            EXPECT_LE(FlatDistance(way.back(), walk.to), walk.endWithin);
        }
        for (const Area& area : walk.keepOff) {
            EXPECT_FALSE(CrossesArea(walk.from, way, area));
        }
    }
}

TEST(WalkPath, AWalkWithNothingInTheWayIsOneStraightLeg)
{
    CollisionVolume volume;
    AddGround(&volume);
    WalkPath path(kRadius, kCentreHeight);
    ASSERT_TRUE(path.Plan(volume, Vec3f(-3, 0, -3), Vec3f(2.5f, 0, 3.7f)));
    ASSERT_EQ(path.GetWaypoints().size(), 1u);
    EXPECT_LT(FlatDistance(path.GetWaypoints().front(), Vec3f(2.5f, 0, 3.7f)), 0.01f);
}

TEST(WalkPath, AWalkRoundACrateTakesNoLongDetour)
{
    CollisionVolume volume;
    AddGround(&volume);
    AddBox(&volume, Area{-0.5f, -1.5f, 0.5f, 1.5f}, 1.0f);
    WalkPath path(kRadius, kCentreHeight);
    ASSERT_TRUE(path.Plan(volume, Vec3f(-3, 0, 0), Vec3f(3, 0, 0)));
    float length = 0.0f;
    Vec3f at(-3, 0, 0);
    for (const Vec3f& next : path.GetWaypoints()) {
        length += FlatDistance(at, next);
        at = next;
    }
    // Round either end of the crate: up to its corner's side and down again, about 7.
    EXPECT_LT(length, 8.0f);
    EXPECT_GT(path.GetWaypoints().size(), 1u);
}

TEST(WalkPath, AWalkNeverSqueezesBetweenTwoCratesMeetingAtACorner)
{
    // A thin walker, that fits the ground on either side of the corner where the crates meet.
    CollisionVolume volume;
    AddGround(&volume);
    const Area a{-0.875f, 0.125f, 0.125f, 1.125f};
    const Area b{0.125f, -0.875f, 1.125f, 0.125f};
    for (const Area& crate : {a, b}) {
        AddBox(&volume, crate, 1.0f);
        AddFloor(&volume, crate, 1.0f, 1.0f);
    }
    const struct
    {
        Vec3f from;
        Vec3f to;
    } walks[] = {{Vec3f(-2, 0, -2), Vec3f(2, 0, 2)}, {Vec3f(2, 0, 2), Vec3f(-2, 0, -2)},
                 {Vec3f(-1.5f, 0, -1.6f), Vec3f(1.4f, 0, 1.5f)}};
    for (const auto& walk : walks) {
        WalkPath path(0.1f, 0.1f);
        ASSERT_TRUE(path.Plan(volume, walk.from, walk.to));
        EXPECT_TRUE(path.ReachesTarget());
        EXPECT_FALSE(CrossesArea(walk.from, path.GetWaypoints(), Area{0.0f, 0.0f, 0.25f, 0.25f}))
            << walk.from.x << " " << walk.from.z;
    }
}

struct NoWalk
{
    const char* what;
    Vec3f from;
};

TEST(WalkPath, AStartWithNoGroundNearItPlansNoWalk)
{
    CollisionVolume volume;
    AddGround(&volume);
    const NoWalk cases[] = {
        {"off every floor", Vec3f(9, 0, 9)},
        {"far beyond the room's edge", Vec3f(-100, 0, 0)},
    };
    for (const NoWalk& one : cases) {
        SCOPED_TRACE(one.what);
        WalkPath path(kRadius, kCentreHeight);
        EXPECT_FALSE(path.Plan(volume, one.from, Vec3f(3, 0, 3)));
        EXPECT_TRUE(path.GetWaypoints().empty());
        EXPECT_FALSE(path.ReachesTarget());
    }
}

TEST(WalkPath, APlanForgetsTheWalkBeforeIt)
{
    CollisionVolume volume;
    AddGround(&volume);
    WalkPath path(kRadius, kCentreHeight);
    ASSERT_TRUE(path.Plan(volume, Vec3f(-3, 0, 0), Vec3f(3, 0, 0)));
    EXPECT_FALSE(path.Plan(volume, Vec3f(9, 0, 9), Vec3f(3, 0, 0)));
    EXPECT_TRUE(path.GetWaypoints().empty());
    EXPECT_FALSE(path.ReachesTarget());
}

} // namespace
