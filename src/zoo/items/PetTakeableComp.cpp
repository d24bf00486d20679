/*
 * Keeps one composite solid in step with the item's orientation. Load takes the place and name
 * first, then the solid, so the orientation has to be applied a second time once there is a solid
 * to carry it. Per update the solid comes last, after the platform, the controller and the carry
 * step have moved the item. Methods that use the solid accept having none.
 */
#include "zoo/items/PetTakeableComp.h"

#include "core/files/File.h"
#include "core/maths/Matrix.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "zoo/items/PetPlayer.h"

namespace Tovu
{

PetTakeableComp::~PetTakeableComp() = default;

bool PetTakeableComp::Load(File& file)
{
    if (!LoadPlaceAndName(file)) {
        return false;
    }
    m_solid = LoadSolidComponent(ReadSolidName(file));
    // The solid takes the place just read.
    SetOrientation(m_orientation);
    return m_solid.GetPtr() != nullptr;
}

std::string PetTakeableComp::ReadSolidName(File& file)
{
    std::string name;
    if (!file.GetDataLine(&name)) {
        file.ReportError("Expected solid name");
        name.clear();
    }
    m_solidName = name;
    return name;
}

bool PetTakeableComp::Save(File& file) const
{
    if (!SavePlaceAndName(file)) {
        return false;
    }
    file.WriteComment("// Solid name");
    // A solid that failed to load leaves m_solid null, and the name read from the file is written
    // back instead.
    file.WriteString(m_solid ? m_solid->GetName() : m_solidName);
    return !file.HasError();
}

BoundingSphere* PetTakeableComp::GetBoundingSphere() { return m_solid ? m_solid->GetBoundingSphere() : nullptr; }

void PetTakeableComp::UpdateBoundingSphere(const Matrix& m)
{
    if (!m_solid) {
        return;
    }
    m_solid->GetOrientation() = m_orientation;
    // Works on a copy, since m belongs to the caller and the item's orientation goes on top of it.
    Matrix placed = m;
    m_orientation.ApplyToMatrix(&placed);
    m_solid->CalcBoundingSphere(placed);
}

void PetTakeableComp::Update()
{
    VisibleGameObject::Update();
    RunController();
    UpdateCarried();
    if (m_solid) {
        m_solid->Update();
    }
}

void PetTakeableComp::SetOrientation(const Orientation& o)
{
    FreeMovingGameObject::SetOrientation(o);
    RecalcOwnCollisionVolume();
}

void PetTakeableComp::UpdatePhysics()
{
    UpdateFall(Engine::Instance()->GetDeltaTime());
    UpdateBoundingSphere(Matrix::Identity());
}

void PetTakeableComp::Drop()
{
    // Must come before the base's drop, which ends the carrying and with it GetCarrier's answer.
    if (PetPlayer* carrier = GetCarrier()) {
        Orientation o = *carrier->GetOrientation();
        o.SetY(o.GetY() + GetOwnHeight());
        carrier->SetOrientation(o);
    }
    PetTakeable::Drop();
}

void PetTakeableComp::SetSolid(const RCPtr<SolidComponent>& solid)
{
    m_solid = solid;
    UpdateBoundingSphere(Matrix::Identity());
}

void PetTakeableComp::DrawSolid() const
{
    if (!m_solid) {
        return;
    }
    TovuGL::PushMatrix();
    DrawOrientation(m_orientation);
    m_solid->Draw();
    TovuGL::PopMatrix();
}

float PetTakeableComp::GetOwnHeight() const
{
    const BoundingBox& box = m_ownVolume.GetBoundingBox();
    // An empty box may have its limits reversed, which would give a negative height.
    return box.GetYMax() > box.GetYMin() ? box.GetYMax() - box.GetYMin() : 0.0f;
}

} // namespace Tovu
