/*
 * Cuts a polygon into a fan of triangles and draws them, so MakeTriangles must run before Draw.
 */
#include "scene/ShadowPolygon.h"

#include "render/TovuGL.h"

namespace Tovu
{

void ShadowPolygon::MakeTriangles()
{
    // Five vertices give 0-1-2, 0-2-3 and 0-3-4. Adding to i, not subtracting from the unsigned
    // size, keeps an empty polygon out of the loop.
    for (size_t i = 1; i + 1 < vertices.size(); ++i) {
        TovuGL::Triangle t;
        t.v[0] = vertices[0];
        t.v[1] = vertices[i];
        t.v[2] = vertices[i + 1];
        triangles.push_back(t);
    }
}

void ShadowPolygon::Draw() const
{
    TovuGL::SetTextureMode(TovuGL::TEXTURE_REGULAR);
    TovuGL::DrawTriList(triangles);
}

} // namespace Tovu
