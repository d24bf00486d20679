#pragma once

#include "core/maths/Vec3f.h"

#include <vector>

namespace Tovu
{

class CollisionVolume;

// A walk over a room's ground that goes round what stands in the way. The ground is a grid of
// square cells over the volume's box; a cell is open when a floor lies under its middle no
// higher than a positioned block's top and the walker's sphere, standing on that floor, meets
// no wall; two neighbouring cells join when their floors lie within a step of each other. The
// way is the shortest over open cells (diagonals only past two open sides), pulled straight
// wherever the cells between two points are open, so a walk with nothing in the way is one
// straight leg. A target that cannot be reached gives the open cell nearest to it.
class WalkPath
{
public:
    // The walker's sphere: its radius and the height of its middle above its feet.
    WalkPath(float radius, float centreHeight);

    // Plans from one point to the other over the volume's floors and walls; false, with no
    // way, when there is no open cell near the start.
    bool Plan(const CollisionVolume& volume, const Vec3f& from, const Vec3f& to);

    // The points to walk to in turn, the last the end of the walk, heights on the floor.
    const std::vector<Vec3f>& GetWaypoints() const { return m_waypoints; }
    // Whether the end is the target (or beside it: a click on an object walks up to it), rather
    // than the nearest point to a target that cannot be reached.
    bool ReachesTarget() const { return m_reachesTarget; }

private:
    struct Cell
    {
        float ground = 0.0f;
        bool open = false;
    };

    void BuildCells(const CollisionVolume& volume);
    int CellAt(float x, float z) const;
    Vec3f Middle(int cell) const;
    bool Joined(int a, int b) const;
    // The open cell nearest the point within reach; -1 when none.
    int NearestOpen(const Vec3f& at, float reach) const;
    // Whether the cells under the straight line between the points are all open and joined.
    bool IsClear(const Vec3f& from, const Vec3f& to) const;
    // Shortest way from the cell; the parents of every cell reached, -1 unreached.
    void Search(int start, int goal, std::vector<int>* parents) const;

    float m_radius;
    float m_centreHeight;
    float m_x0 = 0.0f;
    float m_z0 = 0.0f;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<Cell> m_cells;
    std::vector<Vec3f> m_waypoints;
    bool m_reachesTarget = false;
};

} // namespace Tovu
