/*
 * Bounds a sphere's picture by arithmetic alone: the centre is moved into eye space, the eight
 * corners of the cube round the sphere are projected, and the window rectangle round them is
 * compared with a pixel's centre. Where no bound can be had the answer is yes, so a caller may
 * only rely on a no. The radius is used unscaled, so the modelview must turn and shift but not
 * scale.
 */
#include "render/gl/ScreenReach.h"

#include "render/gl/TovuGL.h"

#include <algorithm>

namespace Tovu
{

namespace
{

// Nearer to the eye's plane than this, a point's picture lies too far out to bound.
constexpr float NEAREST_BOUNDED = 1e-3f;
// Rounding of the rasteriser at the picture's edge, in pixels.
constexpr float EDGE_PIXELS = 1.0f;

} // namespace

ScreenReach::ScreenReach(const Matrix& modelview, const Matrix& projection, const ViewportRect& viewport)
    : m_everywhere(false), m_modelview(modelview), m_projection(projection), m_viewport(viewport)
{
}

// Takes the matrices as they stand at the call; later changes to the renderer's do not reach the
// object.
ScreenReach ScreenReach::FromRenderer(const ViewportRect& viewport)
{
    Matrix modelview;
    Matrix projection;
    TovuGL::GetMatrix(TovuGL::MODELVIEW, modelview.GetElements());
    TovuGL::GetMatrix(TovuGL::PROJECTION, projection.GetElements());
    return ScreenReach(modelview, projection, viewport);
}

float ScreenReach::NearDepth(const BoundingSphere& sphere) const
{
    // The eye looks along its -z.
    return -TransformPoint(sphere.GetCentre(), m_modelview).z - sphere.GetRadius();
}

bool ScreenReach::MayCover(const BoundingSphere& sphere, const int column, const int row) const
{
    if (m_everywhere) {
        return true;
    }
    const Vec3f centre = TransformPoint(sphere.GetCentre(), m_modelview);
    const float r = sphere.GetRadius();
    // With the centre at z = 3 and a radius of 2, the farthest point lies at -3 + 2 = -1, behind
    // the eye.
    if (-centre.z + r <= 0.0f) {
        return false;
    }
    if (-centre.z - r < NEAREST_BOUNDED) {
        return true;
    }
    const Matrix& p = m_projection;
    float left = 1e30f;
    float right = -1e30f;
    float bottom = 1e30f;
    float top = -1e30f;
    // The three bits of corner pick the signs: 5 (binary 101) is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        const float x = centre.x + ((corner & 1) ? r : -r);
        const float y = centre.y + ((corner & 2) ? r : -r);
        const float z = centre.z + ((corner & 4) ? r : -r);
        const float w = p[3] * x + p[7] * y + p[11] * z + p[15];
        // Dividing by a w at or below zero would flip or blow up the corner's picture, so such a
        // cube counts as unbounded.
        if (w < NEAREST_BOUNDED) {
            return true;
        }
        const float nx = (p[0] * x + p[4] * y + p[8] * z + p[12]) / w;
        const float ny = (p[1] * x + p[5] * y + p[9] * z + p[13]) / w;
        left = std::min(left, nx);
        right = std::max(right, nx);
        bottom = std::min(bottom, ny);
        top = std::max(top, ny);
    }
    // Maps -1..1 onto the viewport: with x 100 and width 800, 0.5 becomes 100 + 0.75 * 800 = 700.
    const auto toColumn = [this](const float ndc) {
        return static_cast<float>(m_viewport.x) + (ndc + 1.0f) * 0.5f * static_cast<float>(m_viewport.width);
    };
    const auto toRow = [this](const float ndc) {
        return static_cast<float>(m_viewport.y) + (ndc + 1.0f) * 0.5f * static_cast<float>(m_viewport.height);
    };
    // The pixel's centre.
    const float px = static_cast<float>(column) + 0.5f;
    const float py = static_cast<float>(row) + 0.5f;
    return px >= toColumn(left) - EDGE_PIXELS && px <= toColumn(right) + EDGE_PIXELS &&
           py >= toRow(bottom) - EDGE_PIXELS && py <= toRow(top) + EDGE_PIXELS;
}

} // namespace Tovu
