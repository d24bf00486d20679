/*
 * Turns a polygon into a triangle fan: 5 vertices give 3 triangles, fewer than 3 give none.
 */
#include "scene/shadows/ShadowPolygon.h"

namespace Tovu
{

void ShadowPolygon::AppendTriangles(TovuGL::TriangleList* out) const
{
    for (size_t i = 1; i + 1 < vertices.size(); ++i) {
        TovuGL::Triangle t;
        t.v[0] = vertices[0];
        t.v[1] = vertices[i];
        t.v[2] = vertices[i + 1];
        out->push_back(t);
    }
}

} // namespace Tovu
