/*
 * Recomputes the transformed copy from the untouched source point, so repeated transforms do not
 * accumulate.
 */
#include "core/maths/TransformedPoint.h"

namespace Tovu
{

void TransformedPoint::Transform(const Matrix& m)
{
    m_transformed = TransformPoint(m_point, m);
}

} // namespace Tovu
