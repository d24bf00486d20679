/*
 * Puts a scene solid into the world as a game object. The solid holds the placement, so
 * orientation, bounding sphere and collision geometry are all read from it. Load and SetSolid
 * bring the solid in, and SetOrientation moves it; sphere and own volume must be recomputed after
 * either change. Update advances the solid and then regathers the surroundings.
 */
#include "world/objects/SolidGameObject.h"

#include "core/maths/BoundingBox.h"
#include "core/files/File.h"
#include "core/maths/Matrix.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "scene/solids/LoadSolidComponent.h"

#include <string>

namespace Tovu
{

namespace
{

// Works on a copy, so the caller's matrix stays as it was.
Matrix Placed(const Matrix& m, const Orientation& o)
{
    Matrix placed = m;
    o.ApplyToMatrix(&placed);
    return placed;
}


} // namespace

bool SolidGameObject::Load(File& file)
{
    std::string name;
    if (!file.GetDataLine(&name)) {
        file.ReportError("Expected solid name");
    }
    const RCPtr<SolidComponent> solid = LoadSolidComponent(name);
    if (!solid) {
        file.ReportError("Failed to load solid");
        return false;
    }
    Orientation o;
    if (!o.Load(&file)) {
        file.ReportError("Failed to load orientation");
        return false;
    }
    // Must come before SetSolid, which computes the sphere, the volumes and the shadow size from
    // this placement.
    solid->GetOrientation() = o;
    SetSolid(solid);
    return true;
}

bool SolidGameObject::Save(File& file) const
{
    file.WriteComment("// Solid name");
    file.WriteString(m_solid ? m_solid->GetName() : std::string());
    file.WriteComment("// Orientation");
    // Without a solid an empty name and a default orientation are written, so the body keeps both
    // its parts.
    const Orientation none;
    (m_solid ? m_solid->GetOrientation() : none).Save(&file);
    return !file.HasError();
}

void SolidGameObject::Draw() { DrawSolid(); }

void SolidGameObject::DrawSolid()
{
    if (GetState() == STATE_REMOVED || !m_solid) {
        return;
    }
    TovuGL::PushMatrix();
    DrawOrientation(m_solid->GetOrientation());
    m_solid->Draw();
    TovuGL::PopMatrix();
}

void SolidGameObject::Update()
{
    if (m_solid) {
        m_solid->Update();
    }
    RecalcCollisionVolume();
}

void SolidGameObject::UpdateBoundingSphere(const Matrix& m)
{
    if (m_solid) {
        m_solid->CalcBoundingSphere(Placed(m, m_solid->GetOrientation()));
    }
}

BoundingSphere* SolidGameObject::GetBoundingSphere()
{
    return m_solid ? m_solid->GetBoundingSphere() : nullptr;
}

void SolidGameObject::SetOrientation(const Orientation& o)
{
    if (!m_solid) {
        return;
    }
    m_solid->GetOrientation() = o;
    UpdateBoundingSphere(Matrix::Identity());
    RecalcOwnCollisionVolume();
}

Orientation* SolidGameObject::GetOrientation()
{
    return m_solid ? &m_solid->GetOrientation() : nullptr;
}

void SolidGameObject::RecalcOwnCollisionVolume()
{
    if (!m_solid) {
        return;
    }
    // The solid's geometry has to be placed before it is collected. The old volume is cleared in
    // between, since collecting adds to what is there.
    m_solid->CalcCollisionVolume(Placed(Matrix::Identity(), m_solid->GetOrientation()));
    m_ownVolume.Clear();
    m_solid->CollectCollisionVolume(&m_ownVolume, BoundingSphere(Vec3f(0.0f, 0.0f, 0.0f), 1000.0f));
}

void SolidGameObject::SetSolid(const RCPtr<SolidComponent>& solid)
{
    m_solid = solid;
    UpdateBoundingSphere(Matrix::Identity());
    RecalcOwnCollisionVolume();
    // Comes after the sphere update, as the surroundings are gathered round that sphere.
    RecalcCollisionVolume();
    const BoundingBox& box = m_ownVolume.GetBoundingBox();
    // The mean of the x and z extents: a solid 4 wide and 2 deep gets shadow size 3.
    SetShadowSize(((box.GetXMax() - box.GetXMin()) + (box.GetZMax() - box.GetZMin())) / 2.0f);
}

} // namespace Tovu
