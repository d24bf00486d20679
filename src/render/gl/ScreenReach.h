#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/maths/Matrix.h"
#include "render/gl/TextureFootprint.h"

namespace Tovu
{

// Which window pixels a sphere can cover when what it bounds is drawn in a view, told without
// drawing: the rectangle round the picture of the cube round the sphere. A pick asks it which
// objects can lie under the clicked pixel.
class ScreenReach
{
public:
    // Reaches every pixel.
    ScreenReach() = default;
    // The view of the modelview (the camera's) and projection over the viewport's pixels.
    ScreenReach(const Matrix& modelview, const Matrix& projection, const ViewportRect& viewport);
    // The renderer's current modelview and projection over the viewport.
    static ScreenReach FromRenderer(const ViewportRect& viewport);

    // Whether something inside the sphere can be drawn at the window pixel (column, row
    // counted from the bottom): never false for a pixel it covers. A sphere that reaches the
    // eye's plane has a picture without bounds and may cover any pixel; one wholly behind the
    // eye covers none.
    bool MayCover(const BoundingSphere& sphere, int column, int row) const;
    // How far in front of the eye the sphere's nearest point lies (below 0 when the sphere
    // reaches behind it).
    float NearDepth(const BoundingSphere& sphere) const;

private:
    bool m_everywhere = true;
    Matrix m_modelview;
    Matrix m_projection;
    ViewportRect m_viewport;
};

} // namespace Tovu
