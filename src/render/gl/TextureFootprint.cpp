#include "render/gl/TextureFootprint.h"

#include <algorithm>
#include <cmath>

namespace Tovu
{

namespace
{

// A texel this much of a pixel or less: a rasteriser's rounding of its level of detail cannot
// reach the first mipmap.
constexpr float MOST_TEXELS_PER_PIXEL = 0.99f;
// Corners' clip w this close (relative) count as one distance.
constexpr float SAME_W = 1e-5f;

struct WindowPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float s = 0.0f;
    float t = 0.0f;
};

// Texels per pixel of the affine map through three corners: for each window axis, the sum of the
// texel steps along it, which bounds every way of measuring the step from above. Infinite for a
// triangle with no area.
float TexelsPerPixel(const WindowPoint& a, const WindowPoint& b, const WindowPoint& c)
{
    const float x1 = b.x - a.x;
    const float y1 = b.y - a.y;
    const float x2 = c.x - a.x;
    const float y2 = c.y - a.y;
    const float det = x1 * y2 - x2 * y1;
    if (std::fabs(det) < 1e-6f) {
        return INFINITY;
    }
    const float s1 = b.s - a.s;
    const float t1 = b.t - a.t;
    const float s2 = c.s - a.s;
    const float t2 = c.t - a.t;
    const float dsdx = (s1 * y2 - s2 * y1) / det;
    const float dsdy = (s2 * x1 - s1 * x2) / det;
    const float dtdx = (t1 * y2 - t2 * y1) / det;
    const float dtdy = (t2 * x1 - t1 * x2) / det;
    return std::max(std::fabs(dsdx) + std::fabs(dtdx), std::fabs(dsdy) + std::fabs(dtdy));
}

} // namespace

float MostTexelsPerPixel(const Matrix& modelview, const Matrix& projection, const ViewportRect& viewport,
                         const TovuGL::Vertex* vertices, const int count, const int textureWidth,
                         const int textureHeight)
{
    if (count <= 0 || count % 4 != 0 || textureWidth <= 0 || textureHeight <= 0) {
        return INFINITY;
    }
    const Matrix view = MultiplyMatrices(modelview, projection);
    float most = 0.0f;
    for (int q = 0; q < count; q += 4) {
        WindowPoint corners[4];
        float firstW = 0.0f;
        for (int i = 0; i < 4; ++i) {
            const TovuGL::Vertex& v = vertices[q + i];
            const float* m = view.GetElements();
            const float cx = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
            const float cy = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
            const float cw = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
            if (i == 0) {
                firstW = cw;
            }
            if (!(cw > 0.0f) || std::fabs(cw - firstW) > SAME_W * std::fabs(firstW)) {
                return INFINITY;
            }
            corners[i].x = viewport.x + (cx / cw * 0.5f + 0.5f) * viewport.width;
            corners[i].y = viewport.y + (cy / cw * 0.5f + 0.5f) * viewport.height;
            corners[i].s = v.u * textureWidth;
            corners[i].t = v.v * textureHeight;
        }
        // Whichever way the quad is cut into triangles, each of them is one of these four.
        const int triangles[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 1, 3}, {1, 2, 3}};
        for (const auto& tri : triangles) {
            const float texels = TexelsPerPixel(corners[tri[0]], corners[tri[1]], corners[tri[2]]);
            most = texels > most || std::isnan(texels) ? texels : most;
        }
    }
    return std::isnan(most) ? INFINITY : most;
}

bool IsMagnifiedEverywhere(const Matrix& modelview, const Matrix& projection, const ViewportRect& viewport,
                           const TovuGL::Vertex* vertices, const int count, const int textureWidth,
                           const int textureHeight)
{
    return MostTexelsPerPixel(modelview, projection, viewport, vertices, count, textureWidth, textureHeight) <=
           MOST_TEXELS_PER_PIXEL;
}

} // namespace Tovu
