#include "core/maths/Frustum.h"

#include "core/base/Singleton.h"

#include <cmath>

namespace Tovu
{

float Frustum::s_planes[6][4] = {};

Frustum* Frustum::Instance()
{
    return Singleton<Frustum>::Instance();
}

void Frustum::SetPlanes(const Matrix& projection, const Matrix& modelView)
{
    // The clip matrix: the projection applied after the modelview.
    const Matrix clip = MultiplyMatrices(modelView, projection);
    // Plane i is row 3 plus or minus row (i / 2): right, left, bottom, top, far, near.
    static const int ROWS[6] = {0, 0, 1, 1, 2, 2};
    static const float SIGNS[6] = {-1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        float* const plane = s_planes[i];
        for (int c = 0; c < 4; ++c) {
            plane[c] = clip[4 * c + 3] + SIGNS[i] * clip[4 * c + ROWS[i]];
        }
        const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        // A degenerate projection leaves the plane unscaled rather than full of NaNs.
        if (length > 0.0f) {
            for (int c = 0; c < 4; ++c) {
                plane[c] /= length;
            }
        }
    }
}

bool Frustum::Contains(const BoundingSphere& sphere) const
{
    if (sphere.GetRadius() == 0.0f) {
        return true;
    }
    const Vec3f& c = sphere.GetCentre();
    return ContainsSphere(c.x, c.y, c.z, sphere.GetRadius());
}

bool Frustum::ContainsSphere(const float x, const float y, const float z, const float radius) const
{
    for (const float* const plane : s_planes) {
        if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] <= -radius) {
            return false;
        }
    }
    return true;
}

} // namespace Tovu
