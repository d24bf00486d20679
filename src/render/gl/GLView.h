#pragma once

namespace Tovu
{

class Frustum;
class Matrix;
class Orientation;
class Vec3f;

// Where core's maths meets the renderer's matrices: core keeps the values and the arithmetic,
// these read them from the renderer or apply them to it.

// Applies o to the renderer's current matrix: translate, then rotate about X, Y and Z (the
// transform that Orientation::ApplyToMatrix gives a Matrix).
void DrawOrientation(const Orientation& o);

// The renderer's current modelview matrix.
Matrix ReadModelView();

// Recomputes the frustum's planes from the renderer's current projection and modelview; call
// before culling a frame's scene.
void UpdateFrustum(Frustum* frustum);

// The visible surface point under the window pixel (x, y counted from the window's top left), as
// drawn so far.
Vec3f GetMouseWorldPos(int x, int y);

} // namespace Tovu
