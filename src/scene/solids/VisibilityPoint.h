#pragma once

#include "scene/solids/SolidComponent.h"

namespace Tovu
{

// An invisible marker that knows its world position, kept as the centre of its radius-0
// sphere (which no composite's sphere grows by). Only its name matters: no file is read.
class VisibilityPoint : public SolidComponent
{
public:
    VisibilityPoint() = default;

    RCPtr<SolidComponent> Clone() const override;
    void Draw() const override {}
    int DrawIfVisible(const Frustum&) const override { return 0; }
    // Keeps the name; always true.
    bool Load(const std::string& fileName) override;
    int GetPolygonCount() const override { return 0; }
    // The three below place the point where the matrix puts the local origin.
    void CalcCollisionVolume(const Matrix& m) override;
    void ApplyTransform(const Matrix& m) override;
    void CalcBoundingSphere(const Matrix& m) override;
    void GetVisibilityPoints(PointCollector* collector) const override;
};

} // namespace Tovu
