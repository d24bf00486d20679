/*
 * Computes a point's pixel on the CPU, borrowing the renderer's matrix stack only to build the
 * view.
 */
#include "support/ScreenProjection.h"

#include "core/maths/Matrix.h"
#include "render/gl/TovuGL.h"

using namespace Tovu;

namespace TovuTest
{

std::pair<int, int> PixelOf(const Vec3f& point, const Vec3f& eye, const Vec3f& at, const int width, const int height)
{
    Matrix view;
    Matrix proj;
    TovuGL::GetMatrix(TovuGL::PROJECTION, proj.GetElements());
    // Push and pop keep the caller's matrix as it was.
    TovuGL::PushMatrix();
    TovuGL::SetIdentity();
    TovuGL::LookAt(eye.x, eye.y, eye.z, at.x, at.y, at.z, 0, 1, 0);
    TovuGL::GetMatrix(TovuGL::MODELVIEW, view.GetElements());
    TovuGL::PopMatrix();
    const Vec3f p = TransformPoint(point, view);
    // The matrices are stored by columns, so elements 3, 7, 11 and 15 form the bottom row, which
    // gives the perspective divisor.
    const float w = proj[3] * p.x + proj[7] * p.y + proj[11] * p.z + proj[15];
    const float x = (proj[0] * p.x + proj[4] * p.y + proj[8] * p.z + proj[12]) / w;
    const float y = (proj[1] * p.x + proj[5] * p.y + proj[9] * p.z + proj[13]) / w;
    // Maps -1..1 to the window: in a width of 640, x = 0 gives column 320.
    return {static_cast<int>((x + 1.0f) / 2.0f * static_cast<float>(width)),
            static_cast<int>((y + 1.0f) / 2.0f * static_cast<float>(height))};
}

} // namespace TovuTest
