/*
 * Reads a triangle mesh from a leaf file and serves it for drawing, collision and bounds. Load
 * takes the values strictly in file order, and LoadTriangles gives the vertices of each triangle
 * its face normal. For a smooth mesh SmoothNormals then replaces these with sums over the vertices
 * that share a position. The collision and bounds methods put the stored positions through the
 * caller's matrix and leave the mesh as it is, so one mesh can serve many placements.
 */
#include "scene/solids/LeafData.h"

#include "core/maths/BoundingBox.h"
#include "core/maths/BoundingSphere.h"
#include "core/maths/CollisionTri.h"
#include "core/maths/CollisionVolume.h"
#include "core/files/File.h"
#include "core/maths/Matrix.h"
#include "render/gl/TovuGL.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Tovu
{

namespace
{

// The fewest bytes a triangle takes in either form: nine values of at least two bytes each
// ("0" and a line end). A count read from the file never reserves more than the file can hold.
constexpr int MIN_TRIANGLE_BYTES = 18;
// Positions closer than this on every axis are one vertex.
constexpr float VERTEX_TOLERANCE = 0.00005f;

Vec3f Position(const TovuGL::Vertex& v) { return Vec3f(v.x, v.y, v.z); }

// A cell of the tolerance grid. Two positions within the tolerance lie in the same or in
// neighbouring cells, so a search of the 27 cells round a position finds every match.
struct Cell
{
    std::int64_t x, y, z;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct CellHash
{
    std::size_t operator()(const Cell& c) const
    {
        // Unsigned, so that negative indices and overflow wrap in a defined way. Each step mixes
        // in the hash so far, which makes the order of the coordinates count; cells whose hashes
        // still collide are told apart by operator==.
        std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(c.y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(c.z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

// Clamped, so that a huge or non-finite coordinate from a file still has a cell.
std::int64_t CellIndex(const float v)
{
    // Below the 64-bit maximum of about 9.22e18, so the cast cannot overflow and Find can still
    // step one cell to either side.
    const double limit = 4.0e18;
    // Rounded down on both sides of zero: 0.00012 is 2.4 steps and falls in cell 2, -0.00001 falls
    // in cell -1.
    const double index = std::floor(static_cast<double>(v) / VERTEX_TOLERANCE);
    // Negated so that a NaN comes in here as well; it gets cell 0, and minus infinity gets the
    // lower limit.
    if (!(index > -limit)) {
        return index != index ? 0 : static_cast<std::int64_t>(-limit);
    }
    return static_cast<std::int64_t>(std::min(index, limit));
}

Cell CellOf(const Vec3f& p) { return Cell{CellIndex(p.x), CellIndex(p.y), CellIndex(p.z)}; }

bool WithinTolerance(const Vec3f& a, const Vec3f& b)
{
    // A NaN matches nothing, not even itself, so each position that holds one gets an entry of its
    // own.
    return std::fabs(a.x - b.x) < VERTEX_TOLERANCE && std::fabs(a.y - b.y) < VERTEX_TOLERANCE &&
           std::fabs(a.z - b.z) < VERTEX_TOLERANCE;
}

// Shared positions, each the first position met of its group, with the sum of the normals
// of every vertex that matched it.
class SharedVertices
{
public:
    // The index of the shared position that p matches, made when there is none.
    int Find(const Vec3f& p)
    {
        const Cell home = CellOf(p);
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                for (std::int64_t dz = -1; dz <= 1; ++dz) {
                    const auto it = m_cells.find(Cell{home.x + dx, home.y + dy, home.z + dz});
                    if (it == m_cells.end()) {
                        continue;
                    }
                    for (const int index : it->second) {
                        // Compared with the group's first position, so groups do not grow in a
                        // chain: of 0, 0.00004 and 0.00008 on one axis, the second joins the
                        // first, but the third is too far from 0 and starts a new group. The first
                        // match found is taken, which need not be the nearest.
                        if (WithinTolerance(m_positions[index], p)) {
                            return index;
                        }
                    }
                }
            }
        }
        const int index = static_cast<int>(m_positions.size());
        m_positions.push_back(p);
        m_normals.push_back(Vec3f());
        // Filed under its home cell only, as the search above looks into the neighbours.
        m_cells[home].push_back(index);
        return index;
    }

    // The reference holds only until the next Find, which may grow the vector.
    Vec3f& Normal(const int index) { return m_normals[index]; }

private:
    std::vector<Vec3f> m_positions;
    // Runs parallel to m_positions; the lists in m_cells hold indices into both.
    std::vector<Vec3f> m_normals;
    std::unordered_map<Cell, std::vector<int>, CellHash> m_cells;
};

} // namespace

LeafData::LeafData(const std::string& name) : m_name(name) {}

bool LeafData::Load(File* file)
{
    m_textureMethod = CreateTextureMethod(file);
    if (!m_textureMethod) {
        return false;
    }
    if (!m_textureMethod->Load(file)) {
        file->ReportError("Couldn't load texture.");
        return false;
    }
    int normalFlag = 0;
    if (!file->GetInteger(&normalFlag)) {
        file->ReportError("Expected smooth/perpendicular normal flag.");
        return false;
    }
    if (normalFlag != 1 && normalFlag != 2) {
        file->ReportError("Bad normal flag.");
        return false;
    }
    m_smooth = normalFlag == 1;
    int count = 0;
    if (!file->GetInteger(&count)) {
        file->ReportError("Expected number of polygons.");
        return false;
    }
    if (!LoadTriangles(file, count)) {
        return false;
    }
    int solid = 0;
    if (!file->GetInteger(&solid)) {
        file->ReportError("Expected solidity flag.");
        return false;
    }
    // Anything but 1 means not solid, and below not visible; unlike the normal flag, no number is
    // refused here.
    m_solid = solid == 1;
    int visible = 0;
    if (!file->GetInteger(&visible)) {
        file->ReportError("Expected visibility flag.");
        return false;
    }
    m_visible = visible == 1;
    // Done after all triangles are read, since a vertex may share its position with one in any
    // other triangle.
    if (m_smooth) {
        SmoothNormals();
    }
    return true;
}

bool LeafData::LoadTriangles(File* file, const int count)
{
    m_triangles.clear();
    // A count of zero or less is an empty mesh, not an error.
    if (count <= 0) {
        return true;
    }
    // Limits the memory, not the count: a file of 1800 bytes reserves at most 100 triangles, and a
    // larger count fails in the loop when the values run out.
    m_triangles.reserve(std::min(count, file->GetSize() / MIN_TRIANGLE_BYTES));
    const bool countsVertices = file->GetVersion() < 12;
    // Needs the texture method that Load has set by now; it decides whether a vertex takes three
    // or five numbers, and a wrong choice would shift every read after it.
    const bool hasTexCoords = m_textureMethod->HasTexCoords();
    for (int t = 0; t < count; ++t) {
        if (countsVertices) {
            int vertices = 0;
            if (!file->GetInteger(&vertices)) {
                file->ReportError("Expected number of vertices.");
                return false;
            }
            if (vertices != 3) {
                file->ReportError("Bad number of vertices, only 3 is ok");
                return false;
            }
        }
        TovuGL::Triangle triangle;
        for (TovuGL::Vertex& v : triangle.v) {
            if (!file->GetFloat(&v.x) || !file->GetFloat(&v.y) || !file->GetFloat(&v.z)) {
                file->ReportError("Failed to load verts");
                return false;
            }
            if (hasTexCoords && (!file->GetFloat(&v.u) || !file->GetFloat(&v.v))) {
                file->ReportError("Failed to load tex coords");
                return false;
            }
        }
        Vec3f normal;
        // Set for smooth meshes too, as these face normals are what SmoothNormals adds up.
        GetTriangleNormal(Position(triangle.v[0]), Position(triangle.v[1]), Position(triangle.v[2]), &normal);
        for (TovuGL::Vertex& v : triangle.v) {
            v.nx = normal.x;
            v.ny = normal.y;
            v.nz = normal.z;
        }
        m_triangles.push_back(triangle);
    }
    return true;
}

void LeafData::SmoothNormals()
{
    SharedVertices shared;
    std::vector<int> indices;
    indices.reserve(m_triangles.size() * 3);
    // The first pass only sums, because a shared normal is not complete until every vertex has
    // been seen. It notes one index a vertex, so 2 triangles leave 6.
    for (const TovuGL::Triangle& triangle : m_triangles) {
        for (const TovuGL::Vertex& v : triangle.v) {
            const int index = shared.Find(Position(v));
            shared.Normal(index) += Vec3f(v.nx, v.ny, v.nz);
            indices.push_back(index);
        }
    }
    std::size_t next = 0;
    for (TovuGL::Triangle& triangle : m_triangles) {
        for (TovuGL::Vertex& v : triangle.v) {
            // Visits the vertices in the same order as the first pass, so next picks the index
            // noted for this vertex.
            const Vec3f& sum = shared.Normal(indices[next++]);
            // The sum is stored without normalizing: faces with normals (0, 1, 0) and (1, 0, 0)
            // give (1, 1, 0).
            v.nx = sum.x;
            v.ny = sum.y;
            v.nz = sum.z;
        }
    }
}

void LeafData::Draw() const
{
    if (!m_visible || !m_textureMethod) {
        return;
    }
    TovuGL::SetDrawKind(m_name);
    m_textureMethod->Bind();
    m_textureMethod->Use();
    TovuGL::DrawTriList(m_triangles);
}

void LeafData::CalcCollisionVolume(const Matrix& m, CollisionVolume* volume) const
{
    // Adds the triangles whatever the solidity flag says; a caller that minds asks IsSolid.
    for (const TovuGL::Triangle& triangle : m_triangles) {
        CollisionTri tri;
        for (int i = 0; i < 3; ++i) {
            tri.SetVertex(TransformPoint(Position(triangle.v[i]), m), i);
        }
        volume->AddTri(tri);
    }
}

void LeafData::AddToBoundingBox(BoundingBox* box, const Matrix& m) const
{
    for (const TovuGL::Triangle& triangle : m_triangles) {
        for (const TovuGL::Vertex& v : triangle.v) {
            // Every vertex is transformed, not the corners of a local box, so the box stays tight
            // under a rotation. Repeated positions do no harm.
            const Vec3f p = TransformPoint(Position(v), m);
            box->AddPoint(p.x, p.y, p.z);
        }
    }
}

void LeafData::CalcBoundingSphere(BoundingSphere* out, const Matrix& m) const
{
    // Starts from a fresh box, so the sphere covers this mesh alone and not what a caller gathered
    // before.
    BoundingBox box;
    AddToBoundingBox(&box, m);
    *out = box.GetBoundingSphere();
}

} // namespace Tovu
