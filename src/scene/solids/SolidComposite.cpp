/*
 * Passes each scene call down to a list of children, adding each child's orientation to the matrix
 * wherever placement matters. Load or AddChild fills the list, and a null entry is skipped by
 * every traversal. CalcBoundingSphere must run before culling or collision queries, because those
 * test the composite's sphere first and drop the whole subtree on a miss. Sphere and collision
 * volumes must come from the same placement, or the early test may reject geometry that is really
 * there.
 */
#include "scene/solids/SolidComposite.h"

#include "core/maths/BoundingBox.h"
#include "core/files/File.h"
#include "core/maths/Frustum.h"
#include "core/maths/Matrix.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"

namespace Tovu
{

namespace
{

// The matrix a child is placed by: the parent's, then the child's own orientation.
Matrix ChildMatrix(const Matrix& m, const SolidComponent& child)
{
    // Works on a copy, so each sibling starts again from the parent's matrix.
    Matrix childMatrix = m;
    child.GetOrientation().ApplyToMatrix(&childMatrix);
    return childMatrix;
}

} // namespace

RCPtr<SolidComponent> SolidComposite::Clone() const
{
    RCPtr<SolidComposite> copy = new SolidComposite();
    CopyInto(copy.GetPtr());
    return copy;
}

void SolidComposite::CopyInto(SolidComposite* copy) const
{
    // Expects a newly made composite, since children are appended to whatever it already holds.
    copy->m_orientation = m_orientation;
    copy->m_sphere = m_sphere;
    copy->m_name = m_name;
    for (const RCPtr<SolidComponent>& child : m_children) {
        // A null child is copied as null, so child indices match between the two composites.
        copy->AddChild(child ? child->Clone() : RCPtr<SolidComponent>());
    }
}

void SolidComposite::Draw() const
{
    for (const RCPtr<SolidComponent>& child : m_children) {
        // Each child gets its own push and pop; otherwise its placement would carry over to the
        // next sibling.
        TovuGL::PushMatrix();
        if (child) {
            DrawOrientation(child->GetOrientation());
            child->Draw();
        }
        TovuGL::PopMatrix();
    }
}

int SolidComposite::DrawIfVisible(const Frustum& frustum) const
{
    // The sphere must be current and in the frustum's space. A miss skips the children without
    // testing them.
    if (!frustum.Contains(m_sphere)) {
        return 0;
    }
    int drawn = 0;
    for (const RCPtr<SolidComponent>& child : m_children) {
        TovuGL::PushMatrix();
        if (child) {
            DrawOrientation(child->GetOrientation());
            drawn += child->DrawIfVisible(frustum);
        }
        TovuGL::PopMatrix();
    }
    return drawn;
}

bool SolidComposite::Load(const std::string& fileName)
{
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open file.");
        return false;
    }
    // Set before the children are read, so the name stays even when the load fails later.
    m_name = fileName;
    int count = 0;
    if (!file.GetInteger(&count)) {
        file.ReportError("Expected number of components.");
        return false;
    }
    // A count of zero or less reads no children and still succeeds.
    for (int i = 0; i < count; ++i) {
        std::string childName;
        if (!file.GetDataLine(&childName)) {
            file.ReportError("Expected component name.");
            return false;
        }
        // Two entries with the same file name give two separate trees, each with its own
        // placement.
        RCPtr<SolidComponent> child = LoadSolidComponent(childName);
        if (!child) {
            file.ReportError("Failed to load composite: " + childName);
            // Children added before the failure stay in this object; LoadSolidComponent discards
            // it when Load answers false.
            return false;
        }
        // The six floats follow the child's name in this file, not in the child's own, so they are
        // read only once the child exists.
        if (!child->GetOrientation().Load(&file)) {
            file.ReportError("Failed to load orientation.");
            return false;
        }
        AddChild(child);
    }
    return true;
}

int SolidComposite::GetPolygonCount() const
{
    int count = 0;
    for (const RCPtr<SolidComponent>& child : m_children) {
        if (child) {
            count += child->GetPolygonCount();
        }
    }
    return count;
}

void SolidComposite::Update()
{
    for (const RCPtr<SolidComponent>& child : m_children) {
        if (child) {
            child->Update();
        }
    }
}

void SolidComposite::CalcCollisionVolume(const Matrix& m)
{
    for (const RCPtr<SolidComponent>& child : m_children) {
        if (child) {
            // The child receives a matrix that already includes its own orientation and must not
            // apply it again.
            child->CalcCollisionVolume(ChildMatrix(m, *child));
        }
    }
}

void SolidComposite::CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const
{
    // Tests the cached sphere, so CalcBoundingSphere has to run before this.
    if (!m_sphere.Intersects(region)) {
        return;
    }
    for (const RCPtr<SolidComponent>& child : m_children) {
        if (child) {
            child->CollectCollisionVolume(out, region);
        }
    }
}

void SolidComposite::ApplyTransform(const Matrix& m)
{
    for (const RCPtr<SolidComponent>& child : m_children) {
        if (child) {
            child->ApplyTransform(ChildMatrix(m, *child));
        }
    }
}

void SolidComposite::CalcBoundingSphere(const Matrix& m)
{
    // With child radii 0, 2 and 0, the first sphere is copied, the second merged and the third
    // skipped. Without children the previous sphere stays as it was.
    bool first = true;
    for (const RCPtr<SolidComponent>& child : m_children) {
        if (!child) {
            continue;
        }
        // Children go first, because the union is built from the spheres they have just computed.
        child->CalcBoundingSphere(ChildMatrix(m, *child));
        const BoundingSphere& sphere = *child->GetBoundingSphere();
        if (first) {
            m_sphere = sphere;
            first = false;
        } else if (sphere.GetRadius() != 0.0f) {
            // Merged even when the union so far is a point (a first child of radius 0), so
            // that point stays inside.
            m_sphere = MergeSpheres(m_sphere, sphere);
        }
    }
}

void SolidComposite::DrawBoundingSpheres() const
{
    // With any other value, a moving solid below does not shift its sphere from here either.
    if (Engine::Instance()->GetConfigValue("recursespheres") != "y") {
        return;
    }
    for (const RCPtr<SolidComponent>& child : m_children) {
        if (child) {
            child->DrawBoundingSpheres();
        }
    }
}

bool SolidComposite::IntersectsCapsule(const LineSeg& seg, const float radius) const
{
    // A cheap rejection of the whole subtree; after it, the first child hit ends the search.
    if (!m_sphere.IntersectsLineSeg(seg, radius)) {
        return false;
    }
    for (const RCPtr<SolidComponent>& child : m_children) {
        if (child && child->IntersectsCapsule(seg, radius)) {
            return true;
        }
    }
    return false;
}

void SolidComposite::GetVisibilityPoints(PointCollector* collector) const
{
    // No sphere test here: points are gathered from the whole subtree, wherever it lies.
    for (const RCPtr<SolidComponent>& child : m_children) {
        if (child) {
            child->GetVisibilityPoints(collector);
        }
    }
}

bool SolidComposite::IntersectsBox(const BoundingBox& box) const
{
    if (!box.IntersectsSphere(m_sphere)) {
        return false;
    }
    for (const RCPtr<SolidComponent>& child : m_children) {
        if (child && child->IntersectsBox(box)) {
            return true;
        }
    }
    return false;
}

// Shares the child rather than cloning it, and leaves the sphere untouched until
// CalcBoundingSphere runs again.
void SolidComposite::AddChild(const RCPtr<SolidComponent>& child) { m_children.push_back(child); }

} // namespace Tovu
