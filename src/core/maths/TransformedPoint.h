#pragma once

#include "core/maths/Matrix.h"
#include "core/maths/Vec3f.h"

namespace Tovu
{

// A point in a solid's own space and the same point after the last transform.
class TransformedPoint
{
public:
    TransformedPoint() = default;

    void SetPoint(const Vec3f& p) { m_point = p; }
    const Vec3f& GetPoint() const { return m_point; }
    const Vec3f& GetTransformed() const { return m_transformed; }

    // Transformed = the point under m.
    void Transform(const Matrix& m);

private:
    Vec3f m_point;
    Vec3f m_transformed;
};

} // namespace Tovu
