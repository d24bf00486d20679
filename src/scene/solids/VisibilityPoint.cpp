/*
 * Keeps a marker's world position as the centre of a sphere of radius 0: the three matrix calls
 * all end in ApplyTransform, which moves the sphere, and GetVisibilityPoints hands its centre to a
 * collector.
 */
#include "scene/solids/VisibilityPoint.h"

#include "core/maths/TransformedPoint.h"

namespace Tovu
{

RCPtr<SolidComponent> VisibilityPoint::Clone() const { return new VisibilityPoint(*this); }

bool VisibilityPoint::Load(const std::string& fileName)
{
    m_name = fileName;
    m_sphere = BoundingSphere(VEC3F_ZERO, 0.0f);
    return true;
}

void VisibilityPoint::CalcCollisionVolume(const Matrix& m) { ApplyTransform(m); }

void VisibilityPoint::ApplyTransform(const Matrix& m)
{
    TransformedPoint origin;
    // Starts from the local origin each time, so repeated calls replace the position instead of
    // adding to it.
    origin.SetPoint(VEC3F_ZERO);
    origin.Transform(m);
    m_sphere = BoundingSphere(origin.GetTransformed(), 0.0f);
}

void VisibilityPoint::CalcBoundingSphere(const Matrix& m) { ApplyTransform(m); }

void VisibilityPoint::GetVisibilityPoints(PointCollector* collector) const
{
    collector->AddPoint(m_sphere.GetCentre());
}

} // namespace Tovu
