/*
 * Places one shared mesh in the scene: the mesh comes from the LeafServer, while the sphere and
 * collision volume computed from it belong to each leaf. Collision queries read those two caches,
 * so both must be computed under the same matrix first.
 */
#include "scene/solids/SolidLeaf.h"

#include "core/maths/BoundingBox.h"
#include "core/maths/Frustum.h"
#include "scene/solids/LeafData.h"
#include "scene/solids/LeafServer.h"

namespace Tovu
{

RCPtr<SolidComponent> SolidLeaf::Clone() const
{
    RCPtr<SolidLeaf> copy = new SolidLeaf();
    copy->m_orientation = m_orientation;
    copy->m_sphere = m_sphere;
    copy->m_name = m_name;
    // Only the pointer is copied. The collision volume is not, so the clone needs
    // CalcCollisionVolume before it can collide.
    copy->m_mesh = m_mesh;
    return copy;
}

void SolidLeaf::Draw() const
{
    if (m_mesh) {
        m_mesh->Draw();
    }
}

int SolidLeaf::DrawIfVisible(const Frustum& frustum) const
{
    if (!frustum.Contains(m_sphere)) {
        return 0;
    }
    Draw();
    return GetPolygonCount();
}

bool SolidLeaf::Load(const std::string& fileName)
{
    m_name = fileName;
    m_mesh = LeafServer::Instance()->GetLeafData(fileName);
    return m_mesh != nullptr;
}

void SolidLeaf::CalcCollisionVolume(const Matrix& m)
{
    if (m_mesh && m_mesh->IsSolid()) {
        // Drops the geometry of the previous matrix before the mesh is added under the new one.
        m_volume.Clear();
        m_mesh->CalcCollisionVolume(m, &m_volume);
    }
}

void SolidLeaf::CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const
{
    if (IsSolid() && m_sphere.Intersects(region)) {
        // The whole volume is merged, including parts outside the region.
        out->Merge(m_volume);
    }
}

void SolidLeaf::CalcBoundingSphere(const Matrix& m)
{
    if (m_mesh) {
        m_mesh->CalcBoundingSphere(&m_sphere, m);
    }
}

bool SolidLeaf::IntersectsCapsule(const LineSeg& seg, const float radius) const
{
    return IsSolid() && m_sphere.IntersectsLineSeg(seg, radius) && m_volume.IntersectsCapsule(seg, radius);
}

bool SolidLeaf::IntersectsBox(const BoundingBox& box) const
{
    // Compares boxes only, so it can be true where no triangle touches the box.
    return IsSolid() && m_volume.GetBoundingBox().Intersects(box);
}

bool SolidLeaf::IsSolid() const { return m_mesh && m_mesh->IsSolid(); }

void SolidLeaf::AddToBoundingBox(BoundingBox* box, const Matrix& m) const
{
    // Does not ask whether the mesh is solid; AddSolidLeaf checks that before calling.
    if (m_mesh) {
        m_mesh->AddToBoundingBox(box, m);
    }
}

} // namespace Tovu
