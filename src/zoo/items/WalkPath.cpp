/*
 * Finds a way on foot across a room. Plan lays a grid of square cells over the collision volume,
 * opens those with walkable ground, closes those too near a wall, runs an A* search over the open
 * ones and pulls the found chain of cells straight into waypoints. If the target cannot be
 * reached, the way ends at the reached cell nearest to it. The other methods read the grid that
 * BuildCells leaves in m_cells, m_columns and m_rows, so it must run first; it is rebuilt at each
 * Plan and does not follow later changes of the volume.
 */
#include "zoo/items/WalkPath.h"

#include "core/maths/BoundingBox.h"
#include "core/maths/CollisionTri.h"
#include "core/maths/CollisionVolume.h"
#include "core/maths/HeightPoly.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace Tovu
{

namespace
{

constexpr float CELL = 0.25f;
// Fine enough that the line between two points meets every cell it crosses.
constexpr float SAMPLE = 0.1f;
// A room is never wider than this: a stray far-off box does not make the grid huge.
constexpr float MOST_SPAN = 64.0f;
// Floors above this are no ground to walk on (a positioned block's top, 1, still is).
constexpr float HIGHEST_GROUND = 1.2f;
// Floors below this are ignored, and a cell without a usable floor keeps it as its ground.
constexpr float LOWEST_GROUND = -1.0f;
// The most a floor may rise or fall from one cell to the next: a ramp, not a crate's side.
constexpr float MOST_STEP = 0.5f;
// A way that ends this near a target that stands in a wall (a click on a crate or on a
// doorway) walks up to it.
constexpr float BESIDE = 1.0f;
// How far round a start on no open cell (pressed into a wall) an open one is looked for.
constexpr float START_REACH = 1.0f;
// The walker slides along what it grazes: a gap a little narrower than its sphere (a gate
// between two fence posts) is still a way through.
constexpr float GRAZE = 0.75f;

float FlatDistance(const Vec3f& a, const Vec3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

} // namespace

WalkPath::WalkPath(const float radius, const float centreHeight) : m_radius(radius), m_centreHeight(centreHeight) {}

// False when there is no open cell to start from, and the waypoints are then empty. True may still
// mean a way that stops short, which m_reachesTarget tells.
bool WalkPath::Plan(const CollisionVolume& volume, const Vec3f& from, const Vec3f& to)
{
    m_waypoints.clear();
    m_reachesTarget = false;
    BuildCells(volume);
    int start = CellAt(from.x, from.z);
    if (start < 0 || !m_cells[start].open) {
        start = NearestOpen(from, START_REACH);
    }
    if (start < 0) {
        return false;
    }
    int goal = CellAt(to.x, to.z);
    // From here on -1 stands for a target off the grid or in a closed cell. It makes Search spread
    // over everything it can reach instead of heading for one cell.
    if (goal >= 0 && !m_cells[goal].open) {
        goal = -1;
    }
    // A plain line needs no search. The height comes from the grid, so the y of the target given
    // is not used.
    if (goal >= 0 && start == CellAt(from.x, from.z) && IsClear(from, to)) {
        m_waypoints.push_back(Vec3f(to.x, m_cells[goal].ground, to.z));
        m_reachesTarget = true;
        return true;
    }
    std::vector<int> parents;
    Search(start, goal, &parents);
    // A parent of -1 marks a cell the search never reached.
    int end = goal >= 0 && parents[goal] != -1 ? goal : -1;
    if (end < 0) {
        float nearest = std::numeric_limits<float>::max();
        // The search has run dry in this case, so the cells with a parent are exactly those the
        // walker can get to. The start is one of them, so an end is always found.
        for (int cell = 0; cell < static_cast<int>(m_cells.size()); ++cell) {
            const float d = FlatDistance(Middle(cell), to);
            if (parents[cell] != -1 && d < nearest) {
                nearest = d;
                end = cell;
            }
        }
    }
    std::vector<Vec3f> way;
    const Vec3f last = end == goal ? Vec3f(to.x, m_cells[goal].ground, to.z) : Middle(end);
    way.push_back(last);
    // Follows the parents back from the end. The start is its own parent, so the loop must stop
    // there, and its middle is left out because the walker normally stands in that cell already.
    for (int cell = parents[end]; cell != start && cell >= 0 && end != start; cell = parents[cell]) {
        way.push_back(Middle(cell));
    }
    // The walker stands outside the start cell, pressed into a wall, and has to step to its middle
    // first.
    if (CellAt(from.x, from.z) != start) {
        way.push_back(Middle(start));
    }
    std::reverse(way.begin(), way.end());
    // Pulled straight: from each point on to the farthest one in plain line.
    Vec3f at = from;
    size_t next = 0;
    while (next < way.size()) {
        size_t farthest = next;
        // Tries the last point first: with 5 points and next at 1 it tests 4, 3, then 2. If none
        // is in plain line, point 1 itself is taken untested, as a neighbour in the chain, so the
        // loop moves on each time.
        for (size_t i = way.size(); i-- > next + 1;) {
            if (IsClear(at, way[i])) {
                farthest = i;
                break;
            }
        }
        m_waypoints.push_back(way[farthest]);
        at = way[farthest];
        next = farthest + 1;
    }
    m_reachesTarget = end == goal || FlatDistance(last, to) <= BESIDE;
    return true;
}

void WalkPath::BuildCells(const CollisionVolume& volume)
{
    const BoundingBox& box = volume.GetBoundingBox();
    const float xMin = std::max(box.GetXMin(), -MOST_SPAN);
    const float zMin = std::max(box.GetZMin(), -MOST_SPAN);
    const float xMax = std::min(box.GetXMax(), MOST_SPAN);
    const float zMax = std::min(box.GetZMax(), MOST_SPAN);
    // Cells centred on whole and half units, where gaps between placed blocks lie.
    m_x0 = std::floor(xMin / CELL) * CELL - 0.5f * CELL;
    // With a least z of -3 the grid begins at -3.125, which puts the first row's middle at -3.
    m_z0 = std::floor(zMin / CELL) * CELL - 0.5f * CELL;
    // A box that is empty, or lies wholly beyond the span, gives no columns or no rows. There are
    // then no cells, every lookup misses and Plan returns false before anything divides by
    // m_columns.
    m_columns = xMax > xMin ? static_cast<int>(std::ceil((xMax - m_x0) / CELL)) : 0;
    m_rows = zMax > zMin ? static_cast<int>(std::ceil((zMax - m_z0) / CELL)) : 0;
    // Every cell begins closed; only a floor can open it.
    m_cells.assign(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), Cell{LOWEST_GROUND, false});
    // The range of cells whose middles lie in the rectangle, widened by the margin.
    const auto cellRange = [this](const float x0, const float x1, const float z0, const float z1, const float margin,
                                  const std::function<void(int, float, float)>& each) {
        // Clamped to the grid, so a rectangle wholly off it gives an empty range. Cells only
        // partly covered are passed on too, which is why both callers test the middle themselves.
        const int c0 = std::max(0, static_cast<int>(std::floor((x0 - margin - m_x0) / CELL)));
        const int c1 = std::min(m_columns - 1, static_cast<int>(std::floor((x1 + margin - m_x0) / CELL)));
        const int r0 = std::max(0, static_cast<int>(std::floor((z0 - margin - m_z0) / CELL)));
        const int r1 = std::min(m_rows - 1, static_cast<int>(std::floor((z1 + margin - m_z0) / CELL)));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                each(r * m_columns + c, m_x0 + (static_cast<float>(c) + 0.5f) * CELL,
                     m_z0 + (static_cast<float>(r) + 0.5f) * CELL);
            }
        }
    };
    // Floors must come before walls: the wall test needs each cell's final ground height, and a
    // later floor could open a cell that a wall had closed.
    for (const HeightPoly& floor : volume.GetHeightPolys()) {
        cellRange(floor.GetXMin(), floor.GetXMax(), floor.GetZMin(), floor.GetZMax(), 0.0f,
                  [&](const int cell, const float x, const float z) {
                      if (!floor.IsPointInside(x, z)) {
                          return;
                      }
                      const float y = floor.GetHeight(x, z);
                      Cell& c = m_cells[cell];
                      // The highest floor within the limits wins. Floors at 0, 1 and 2.5 over one
                      // cell give 1, the 2.5 being out of range.
                      if (y <= HIGHEST_GROUND && y >= LOWEST_GROUND && (!c.open || y > c.ground)) {
                          c.ground = y;
                          c.open = true;
                      }
                  });
    }
    const float reach = m_radius * GRAZE;
    for (const CollisionTri& wall : volume.GetWalls()) {
        if (!wall.IsWall()) {
            continue;
        }
        const Vec3f& a = wall.GetVertex(0);
        const Vec3f& b = wall.GetVertex(1);
        const Vec3f& c = wall.GetVertex(2);
        const float lowest = std::min({a.y, b.y, c.y});
        // The margin is the full radius, the larger of the two distances tested below, so no cell
        // that might close is missed.
        cellRange(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                  std::max({a.z, b.z, c.z}), m_radius, [&](const int cell, const float x, const float z) {
                      Cell& open = m_cells[cell];
                      const float middle = open.ground + m_centreHeight;
                      // What hangs over the walker's middle (a sign's board) meets its head: no
                      // sliding along it.
                      const float r = lowest > middle ? m_radius : reach;
                      // Measured in three dimensions from the walker's middle, so a low edge that
                      // its sphere clears closes nothing. With a radius of 0.4 a cell 0.35 from an
                      // ordinary wall stays open, as the reach is 0.3, but closes under an
                      // overhang.
                      if (open.open && wall.GetSquaredDistance(Vec3f(x, middle, z)) < r * r) {
                          open.open = false;
                      }
                  });
    }
}

int WalkPath::CellAt(const float x, const float z) const
{
    // Rounded down, not cut off: a cast alone would turn -0.5 into 0 and take a point just outside
    // for one in the first column.
    const int c = static_cast<int>(std::floor((x - m_x0) / CELL));
    const int r = static_cast<int>(std::floor((z - m_z0) / CELL));
    if (c < 0 || r < 0 || c >= m_columns || r >= m_rows) {
        return -1;
    }
    return r * m_columns + c;
}

Vec3f WalkPath::Middle(const int cell) const
{
    const int c = cell % m_columns;
    const int r = cell / m_columns;
    return Vec3f(m_x0 + (static_cast<float>(c) + 0.5f) * CELL, m_cells[cell].ground,
                 m_z0 + (static_cast<float>(r) + 0.5f) * CELL);
}

bool WalkPath::Joined(const int a, const int b) const
{
    // Grounds of 0 and 0.5 join, 0 and 1 do not. The test is the same in both directions, so a
    // drop blocks as a rise does.
    return m_cells[a].open && m_cells[b].open && std::fabs(m_cells[a].ground - m_cells[b].ground) <= MOST_STEP;
}

int WalkPath::NearestOpen(const Vec3f& at, const float reach) const
{
    int nearest = -1;
    float best = reach;
    // Looks through a square of cells, 4 each way for a reach of 1. Starting best at reach then
    // rules out the corners that lie farther off. The point itself may be off the grid.
    const int span = static_cast<int>(std::ceil(reach / CELL));
    const int c0 = static_cast<int>(std::floor((at.x - m_x0) / CELL));
    const int r0 = static_cast<int>(std::floor((at.z - m_z0) / CELL));
    for (int r = r0 - span; r <= r0 + span; ++r) {
        for (int c = c0 - span; c <= c0 + span; ++c) {
            if (c < 0 || r < 0 || c >= m_columns || r >= m_rows || !m_cells[r * m_columns + c].open) {
                continue;
            }
            const float d = FlatDistance(Middle(r * m_columns + c), at);
            if (d <= best) {
                best = d;
                nearest = r * m_columns + c;
            }
        }
    }
    return nearest;
}

bool WalkPath::IsClear(const Vec3f& from, const Vec3f& to) const
{
    const float length = FlatDistance(from, to);
    // A line of 0.45 is tested in 5 steps of 0.09. There is at least one step, so equal points do
    // not divide by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / SAMPLE)));
    int previous = CellAt(from.x, from.z);
    if (previous < 0 || !m_cells[previous].open) {
        return false;
    }
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const int cell = CellAt(from.x + (to.x - from.x) * t, from.z + (to.z - from.z) * t);
        if (cell < 0) {
            return false;
        }
        if (cell == previous) {
            continue;
        }
        if (!Joined(previous, cell)) {
            return false;
        }
        // Across a corner: both cells beside it must be open too.
        const int pc = previous % m_columns;
        const int pr = previous / m_columns;
        const int cc = cell % m_columns;
        const int cr = cell / m_columns;
        // From column 2, row 2 to column 3, row 3, the cells at column 3, row 2 and column 2, row
        // 3 must both join the first, or the line would cut a blocked corner.
        if (pc != cc && pr != cr && (!Joined(previous, pr * m_columns + cc) || !Joined(previous, cr * m_columns + pc))) {
            return false;
        }
        previous = cell;
    }
    return true;
}

void WalkPath::Search(const int start, const int goal, std::vector<int>* parents) const
{
    parents->assign(m_cells.size(), -1);
    std::vector<float> cost(m_cells.size(), std::numeric_limits<float>::max());
    const Vec3f target = goal >= 0 ? Middle(goal) : Vec3f();
    // The flat distance is never longer than the way still to go, which keeps the first arrival at
    // the goal a shortest one. Without a goal it is 0, and cells are taken purely by cost.
    const auto estimate = [&](const int cell) { return goal >= 0 ? FlatDistance(Middle(cell), target) : 0.0f; };
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[start] = 0.0f;
    (*parents)[start] = start;
    open.push({estimate(start), start});
    while (!open.empty()) {
        const auto [f, cell] = open.top();
        open.pop();
        // A goal of -1 matches no cell, so the loop then runs until all reachable cells have a
        // parent.
        if (cell == goal) {
            return;
        }
        if (f - estimate(cell) > cost[cell]) {
            continue;
        }
        const int c = cell % m_columns;
        const int r = cell / m_columns;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int nc = c + dc;
                const int nr = r + dr;
                if ((dc == 0 && dr == 0) || nc < 0 || nr < 0 || nc >= m_columns || nr >= m_rows) {
                    continue;
                }
                const int next = nr * m_columns + nc;
                // Diagonal steps follow the same corner rule as IsClear.
                if (!Joined(cell, next) ||
                    (dc != 0 && dr != 0 && (!Joined(cell, r * m_columns + nc) || !Joined(cell, nr * m_columns + c)))) {
                    continue;
                }
                // A straight step costs 0.25 and a diagonal about 0.354. Height adds nothing,
                // which keeps costs comparable with the flat estimate.
                const float step = (dc != 0 && dr != 0 ? 1.41421356f : 1.0f) * CELL;
                if (cost[cell] + step < cost[next]) {
                    cost[next] = cost[cell] + step;
                    (*parents)[next] = cell;
                    // An entry already in the queue cannot be changed, so a cheaper way to a cell
                    // is pushed as a further one.
                    open.push({cost[next] + estimate(next), next});
                }
            }
        }
    }
}

} // namespace Tovu
