#pragma once

#include "scene/solids/SolidComponent.h"

#include <vector>

namespace Tovu
{

// A group of children, each placed by its own orientation relative to the composite. Its
// ".comp" file (versioned text): the number of children, then for each a component file name
// (loaded by LoadSolidComponent, so its extension picks the class) and six floats of placement.
// The composite's sphere gates drawing and collision for its whole subtree.
class SolidComposite : public SolidComponent
{
public:
    SolidComposite() = default;

    RCPtr<SolidComponent> Clone() const override;
    void Draw() const override;
    int DrawIfVisible(const Frustum& frustum) const override;
    bool Load(const std::string& fileName) override;
    int GetPolygonCount() const override;
    void Update() override;
    void CalcCollisionVolume(const Matrix& m) override;
    void CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const override;
    void ApplyTransform(const Matrix& m) override;
    // Each child's sphere, then the union (a later child of radius 0 changes nothing).
    void CalcBoundingSphere(const Matrix& m) override;
    // Visits the children only while the setting "recursespheres" is "y".
    void DrawBoundingSpheres() const override;
    bool IntersectsCapsule(const LineSeg& seg, float radius) const override;
    void GetVisibilityPoints(PointCollector* collector) const override;
    bool IntersectsBox(const BoundingBox& box) const override;

    void AddChild(const RCPtr<SolidComponent>& child);
    int GetNumChildren() const { return static_cast<int>(m_children.size()); }
    // index in [0, GetNumChildren()).
    RCPtr<SolidComponent> GetChild(int index) const { return m_children[index]; }

protected:
    // Gives copy this composite's placement, sphere and name and a clone of every child.
    void CopyInto(SolidComposite* copy) const;

private:
    std::vector<RCPtr<SolidComponent>> m_children;
};

} // namespace Tovu
