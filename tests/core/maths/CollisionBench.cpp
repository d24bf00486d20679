/*
 * Times height and wall queries on one fixed collision room. Room builds the geometry on first use
 * and later calls share it; the benchmarks fetch it and their query positions before the timed
 * loop, so that setup stays out of the result. Seeded positions are then walked in a ring, which
 * spreads the queries over the room instead of repeating one spot.
 */
#include "core/maths/CollisionTri.h"
#include "core/maths/CollisionVolume.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Tovu;

namespace
{

// A floor cell is 50 / 50 = 1 wide, and a wall cell is 50 / 25 = 2 wide and 10 / 25 = 0.4 high.
// With two triangles to a cell, changing a cell count changes the load by its square.
constexpr float ROOM = 50.0f;
constexpr int FLOOR_CELLS = 50;
constexpr int WALL_CELLS = 25;
constexpr float WALL_HEIGHT = 10.0f;

CollisionTri Tri(const Vec3f& p0, const Vec3f& p1, const Vec3f& p2)
{
    CollisionTri tri;
    tri.SetVertex(p0, 0);
    tri.SetVertex(p1, 1);
    tri.SetVertex(p2, 2);
    return tri;
}

// Heights stay within 0.5 of zero and the slope below 0.15 in x and 0.1 in z, gentle enough for
// the triangles to count as floor and not as wall.
float Ground(const float x, const float z)
{
    return 0.5f * std::sin(x * 0.3f) * std::cos(z * 0.2f);
}

// A room 50 x 50 with a gently rolling floor of 5,000 triangles and four walls facing inwards
// of 1,250 triangles each: 10,000 triangles in all.
const CollisionVolume& Room()
{
    // A static local is built once, on the first call, and lives until the program ends, so the
    // reference returned stays valid.
    static const CollisionVolume room = [] {
        CollisionVolume v;
        const float step = ROOM / FLOOR_CELLS;
        for (int i = 0; i < FLOOR_CELLS; ++i) {
            for (int j = 0; j < FLOOR_CELLS; ++j) {
                const float x0 = i * step;
                const float z0 = j * step;
                const float x1 = x0 + step;
                const float z1 = z0 + step;
                const Vec3f a(x0, Ground(x0, z0), z0);
                const Vec3f b(x0, Ground(x0, z1), z1);
                const Vec3f c(x1, Ground(x1, z0), z0);
                const Vec3f d(x1, Ground(x1, z1), z1);
                // The corner order decides which way a triangle faces. Both halves of the cell are
                // wound to face up; reversed, they would be sorted among the walls.
                v.AddTri(Tri(a, b, c));
                v.AddTri(Tri(c, b, d));
            }
        }
        const float across = ROOM / WALL_CELLS;
        const float up = WALL_HEIGHT / WALL_CELLS;
        for (int i = 0; i < WALL_CELLS; ++i) {
            for (int j = 0; j < WALL_CELLS; ++j) {
                // u runs along the wall, which is x for two of the walls and z for the other two.
                const float u0 = i * across;
                const float u1 = u0 + across;
                const float y0 = j * up;
                const float y1 = y0 + up;
                // z = 0 facing +z, z = ROOM facing -z, x = 0 facing +x, x = ROOM facing -x.
                v.AddTri(Tri(Vec3f(u0, y0, 0), Vec3f(u1, y0, 0), Vec3f(u0, y1, 0)));
                v.AddTri(Tri(Vec3f(u1, y0, 0), Vec3f(u1, y1, 0), Vec3f(u0, y1, 0)));
                v.AddTri(Tri(Vec3f(u1, y0, ROOM), Vec3f(u0, y0, ROOM), Vec3f(u1, y1, ROOM)));
                v.AddTri(Tri(Vec3f(u0, y0, ROOM), Vec3f(u0, y1, ROOM), Vec3f(u1, y1, ROOM)));
                v.AddTri(Tri(Vec3f(0, y0, u1), Vec3f(0, y0, u0), Vec3f(0, y1, u1)));
                v.AddTri(Tri(Vec3f(0, y0, u0), Vec3f(0, y1, u0), Vec3f(0, y1, u1)));
                v.AddTri(Tri(Vec3f(ROOM, y0, u0), Vec3f(ROOM, y0, u1), Vec3f(ROOM, y1, u0)));
                v.AddTri(Tri(Vec3f(ROOM, y0, u1), Vec3f(ROOM, y1, u1), Vec3f(ROOM, y1, u0)));
            }
        }
        return v;
    }();
    return room;
}

// Fixed query positions, so every run asks the same questions.
std::vector<Vec3f> Positions(const float margin)
{
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> d(margin, ROOM - margin);
    std::vector<Vec3f> out;
    // The size must stay a power of two that matches the mask 1023 used by the benchmarks to wrap
    // their index.
    for (int i = 0; i < 1024; ++i) {
        out.emplace_back(d(rng), 1.0f, d(rng));
    }
    return out;
}

void BM_FloorHeight(benchmark::State& state)
{
    const CollisionVolume& room = Room();
    const std::vector<Vec3f> at = Positions(0.1f);
    size_t i = 0;
    for (auto _ : state) {
        const Vec3f& p = at[i++ & 1023];
        // Looks from y = 2 down to y = -1, a range that holds the whole rolling floor.
        // DoNotOptimize keeps the compiler from dropping a query whose result isn't used.
        benchmark::DoNotOptimize(room.GetHeightPolyInRange(p.x, p.y + 1.0f, p.y - 2.0f, p.z));
    }
    state.counters["triangles"] = double(room.GetHeightPolys().size() + room.GetWalls().size());
}
BENCHMARK(BM_FloorHeight);

void BM_MaxHeight(benchmark::State& state)
{
    const CollisionVolume& room = Room();
    const std::vector<Vec3f> at = Positions(0.1f);
    size_t i = 0;
    float y = 0.0f;
    for (auto _ : state) {
        const Vec3f& p = at[i++ & 1023];
        benchmark::DoNotOptimize(room.GetMaxHeight(p.x, p.z, &y));
    }
}
BENCHMARK(BM_MaxHeight);

// A step of a character-sized sphere somewhere in the room; the share of steps that end at a
// wall is reported beside the time.
void BM_HitsWall(benchmark::State& state)
{
    const CollisionVolume& room = Room();
    // A margin of 0.6 against a radius of 0.5 means that no sphere touches a wall before it moves.
    const std::vector<Vec3f> at = Positions(0.6f);
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Vec3f& p = at[i++ & 1023];
        const BoundingSphere from(Vec3f(p.x, 1.0f, p.z), 0.5f);
        // The step goes towards the walls at x = 0 and z = 0, so it ends at a wall when x or z
        // starts below about 3.5.
        const BoundingSphere to(Vec3f(p.x - 3.0f, 1.0f, p.z - 3.0f), 0.5f);
        const bool hit = room.HitsWall(from, to);
        benchmark::DoNotOptimize(hit);
        hits += hit ? 1 : 0;
    }
    state.counters["hit share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_HitsWall);

// The walls touching a standing sphere, as movement asks every frame.
void BM_AllWallHits(benchmark::State& state)
{
    const CollisionVolume& room = Room();
    // This margin is smaller than the radius of 0.5, so some of the spheres do touch a wall.
    const std::vector<Vec3f> at = Positions(0.2f);
    std::vector<CollisionTri> hits;
    size_t i = 0;
    for (auto _ : state) {
        const Vec3f& p = at[i++ & 1023];
        const BoundingSphere standing(Vec3f(p.x, 1.0f, p.z), 0.5f);
        // Emptied for each query so that walls from earlier ones don't pile up. The vector keeps
        // its memory, which soon takes allocation out of the timing.
        hits.clear();
        // The same sphere as start and end makes a sweep of no length.
        benchmark::DoNotOptimize(room.GetAllWallHits(standing, standing, &hits));
    }
}
BENCHMARK(BM_AllWallHits);

} // namespace
