/*
 * Carries positions, rotations and matrices between core's maths types and TovuGL, whose GetMatrix
 * takes 0 for modelview and 1 for projection.
 */
#include "render/gl/GLView.h"

#include "core/maths/Frustum.h"
#include "core/maths/Matrix.h"
#include "core/maths/Orientation.h"
#include "core/maths/Vec3f.h"
#include "render/gl/TovuGL.h"

namespace Tovu
{

void DrawOrientation(const Orientation& o)
{
    TovuGL::Translate(o.GetX(), o.GetY(), o.GetZ());
    TovuGL::RotateX(o.GetXRot());
    TovuGL::RotateY(o.GetYRot());
    TovuGL::RotateZ(o.GetZRot());
}

Matrix ReadModelView()
{
    Matrix m;
    TovuGL::GetMatrix(0, m.GetElements());
    return m;
}

void UpdateFrustum(Frustum* const frustum)
{
    Matrix projection;
    TovuGL::GetMatrix(1, projection.GetElements());
    // The planes come from both matrices, so they are stale once either changes.
    frustum->SetPlanes(projection, ReadModelView());
}

Vec3f GetMouseWorldPos(const int x, const int y) { return TovuGL::MouseToWorld(x, y); }

} // namespace Tovu
