#pragma once

#include "core/maths/Matrix.h"
#include "render/gl/TovuGLVertex.h"
#include "render/gl/ViewportRect.h"

namespace Tovu
{

// The most texels of a texture of the given size that a pixel of the quads (count vertices, four
// a quad) spans along either window axis, bounding every way a rasteriser measures it from above;
// infinite unless every corner of a quad lies at the same distance in front of the view, which
// makes its texture mapping the same at each of its pixels.
float MostTexelsPerPixel(const Matrix& modelview, const Matrix& projection, const ViewportRect& viewport,
                         const TovuGL::Vertex* vertices, int count, int textureWidth, int textureHeight);

// Whether every pixel of the quads (count vertices, four a quad) samples a texture of the given
// size magnified: each texel at least a pixel wide in every direction, with a margin for
// rounding. The texture's mipmaps are then never read. False unless every corner of a quad lies
// at the same distance in front of the view, which makes its texture mapping the same at each of
// its pixels, so that one measure holds for all of them.
bool IsMagnifiedEverywhere(const Matrix& modelview, const Matrix& projection, const ViewportRect& viewport,
                           const TovuGL::Vertex* vertices, int count, int textureWidth, int textureHeight);

} // namespace Tovu
