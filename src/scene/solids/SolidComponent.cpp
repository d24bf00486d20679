/*
 * Supplies neutral defaults, so a component overrides only what concerns it: one without its own
 * IntersectsBox, for instance, is never hit by a box.
 */
#include "scene/solids/SolidComponent.h"

namespace Tovu
{

void SolidComponent::Update() {}

void SolidComponent::CalcCollisionVolume(const Matrix&) {}

void SolidComponent::CollectCollisionVolume(CollisionVolume*, const BoundingSphere&) const {}

void SolidComponent::ApplyTransform(const Matrix&) {}

void SolidComponent::CalcBoundingSphere(const Matrix&) {}

// The pointer is never null and lets callers change the cached sphere in place.
BoundingSphere* SolidComponent::GetBoundingSphere() { return &m_sphere; }

void SolidComponent::DrawBoundingSpheres() const {}

bool SolidComponent::IntersectsCapsule(const LineSeg&, float) const { return false; }

void SolidComponent::GetVisibilityPoints(PointCollector*) const {}

bool SolidComponent::IntersectsBox(const BoundingBox&) const { return false; }

} // namespace Tovu
