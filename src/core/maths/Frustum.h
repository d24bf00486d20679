#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/maths/Matrix.h"

namespace Tovu
{

// The six planes of the current view (right, left, bottom, top, far, near), shared by all
// callers; each plane is a unit normal and a distance, positive inside.
class Frustum
{
public:
    static Frustum* Instance();

    // The planes of the view given by the two matrices (projection applied after modelview);
    // render's UpdateFrustum gives it the renderer's.
    void SetPlanes(const Matrix& projection, const Matrix& modelView);

    // A sphere of radius exactly 0 is inside wherever it lies.
    bool Contains(const BoundingSphere& sphere) const;
    // False once the sphere lies wholly outside a plane.
    bool ContainsSphere(float x, float y, float z, float radius) const;

private:
    static float s_planes[6][4];
};

} // namespace Tovu
