#pragma once

#include "core/maths/CollisionVolume.h"
#include "scene/solids/SolidComponent.h"

namespace Tovu
{

class LeafData;

// A scene component drawn from one shared triangle mesh. Its own collision volume holds the
// mesh under the last matrix given to CalcCollisionVolume; until then it collides with nothing.
class SolidLeaf : public SolidComponent
{
public:
    SolidLeaf() = default;

    RCPtr<SolidComponent> Clone() const override;
    void Draw() const override;
    int DrawIfVisible(const Frustum& frustum) const override;
    bool Load(const std::string& fileName) override;
    int GetPolygonCount() const override { return 0; }
    void CalcCollisionVolume(const Matrix& m) override;
    void CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const override;
    void CalcBoundingSphere(const Matrix& m) override;
    bool IntersectsCapsule(const LineSeg& seg, float radius) const override;
    bool IntersectsBox(const BoundingBox& box) const override;

    // The mesh takes part in collision.
    bool IsSolid() const;
    void AddToBoundingBox(BoundingBox* box, const Matrix& m) const;

    const LeafData* GetLeafData() const { return m_mesh; }
    const CollisionVolume& GetCollisionVolume() const { return m_volume; }

private:
    // Owned by the LeafServer.
    const LeafData* m_mesh = nullptr;
    CollisionVolume m_volume;
};

} // namespace Tovu
