#pragma once

#include "render/gl/TovuGLVertex.h"

#include <vector>

namespace Tovu
{

// One piece of a shadow or decal lying on a floor triangle, in world coordinates.
struct ShadowPolygon
{
    std::vector<TovuGL::Vertex> vertices;

    // Appends the fan (vertex 0, vertex i, vertex i + 1) of the vertices.
    void AppendTriangles(TovuGL::TriangleList* out) const;
};

} // namespace Tovu
