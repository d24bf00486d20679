#pragma once

#include <vector>

namespace Tovu::TovuGL
{

// One vertex as the renderer takes it: position, normal, texture coordinates, eight floats
// back to back so that a list of them is one interleaved array.
struct Vertex
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    float u = 0.0f, v = 0.0f;

    Vertex() = default;
    // Texture coordinates come before the normal here, unlike the memory order.
    Vertex(float x_, float y_, float z_, float u_, float v_, float nx_, float ny_, float nz_)
        : x(x_), y(y_), z(z_), nx(nx_), ny(ny_), nz(nz_), u(u_), v(v_)
    {
    }
};
static_assert(sizeof(Vertex) == 8 * sizeof(float), "vertices must pack into one interleaved array");

struct Triangle
{
    Vertex v[3];
};
static_assert(sizeof(Triangle) == 3 * sizeof(Vertex));

struct Quad
{
    Vertex v[4];
};
static_assert(sizeof(Quad) == 4 * sizeof(Vertex));

using TriangleList = std::vector<Triangle>;
using QuadList = std::vector<Quad>;

// Enable flags: one bit each, one flag per Enable or Disable call.
enum EnableFlag
{
    DEPTH_TEST = 1,
    LIGHTING = 2,
    BLENDING = 4,
};
constexpr int ALL_FLAGS = DEPTH_TEST | LIGHTING | BLENDING;

enum MatrixMode
{
    MODELVIEW = 0,
    PROJECTION = 1,
    TEXTURE = 2,
};

enum TextureMode
{
    TEXTURE_REGULAR = 0,   // texture coordinates come from the vertices
    TEXTURE_SPHERE_MAP = 1 // coordinates generated for environment mapping
};

} // namespace Tovu::TovuGL
