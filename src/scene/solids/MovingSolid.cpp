/*
 * Wraps one inner solid, passes scene calls on to it and adds motion on the way. Load builds the
 * solid and its motion function from the file, Update lets the function rewrite the solid's
 * orientation, and Draw and CalcBoundingSphere then apply that orientation. Until a solid is
 * loaded, the forwarding methods do nothing or give a neutral answer such as 0 or false.
 */
#include "scene/solids/MovingSolid.h"

#include "core/files/File.h"
#include "core/maths/Matrix.h"
#include "core/maths/Vec3f.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/functions/SingleFunctionFactory.h"

namespace Tovu
{

RCPtr<SolidComponent> MovingSolid::Clone() const
{
    RCPtr<MovingSolid> copy = new MovingSolid();
    copy->m_orientation = m_orientation;
    copy->m_sphere = m_sphere;
    copy->m_name = m_name;
    // The copy needs its own inner solid: with a shared one, the Update of either would move both.
    copy->m_solid = m_solid ? m_solid->Clone() : nullptr;
    copy->m_function = m_function;
    return copy;
}

void MovingSolid::Draw() const
{
    if (!m_solid) {
        return;
    }
    TovuGL::PushMatrix();
    // An enclosing composite has already applied this component's own orientation, so only the
    // inner one is added. The push and pop keep it from reaching whatever is drawn next.
    DrawOrientation(m_solid->GetOrientation());
    m_solid->Draw();
    TovuGL::PopMatrix();
}

int MovingSolid::DrawIfVisible(const Frustum& frustum) const
{
    return m_solid ? m_solid->DrawIfVisible(frustum) : 0;
}

bool MovingSolid::Load(const std::string& fileName)
{
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open file.");
        return false;
    }
    // Every failure of the body ends with the same line.
    const auto fail = [&file](const char* message) {
        if (message) {
            file.ReportError(message);
        }
        file.ReportError("Failed to load platform.");
        return false;
    };
    std::string solidName;
    if (!file.GetDataLine(&solidName)) {
        return fail("Expected moving solid name.");
    }
    m_solid = LoadSolidComponent(solidName);
    if (!m_solid) {
        return fail("Failed to load moving solid.");
    }
    // The orientation is read straight into the solid, so the solid must exist first. A null
    // message adds only the closing line to the report.
    if (!m_solid->GetOrientation().Load(&file)) {
        return fail(nullptr);
    }
    std::string functionName;
    if (!file.GetDataLine(&functionName)) {
        return fail("Expected moving solid function name.");
    }
    m_function = SingleFunctionFactory::Instance()->Create(functionName);
    if (!m_function) {
        return fail("Bad moving solid function name.");
    }
    if (!m_function->Load(&file)) {
        return fail(nullptr);
    }
    // Set last, so a failed load keeps the previous name, though the solid or function may already
    // have been replaced.
    m_name = fileName;
    return true;
}

int MovingSolid::GetPolygonCount() const
{
    return m_solid ? m_solid->GetPolygonCount() : 0;
}

void MovingSolid::Update()
{
    if (!m_solid) {
        return;
    }
    if (m_function) {
        Orientation& inner = m_solid->GetOrientation();
        // The function writes in place, so the starting value must be copied first. If x goes from
        // 2 to 5, the last move holds 3 in x.
        const Orientation before = inner;
        m_function->Update(&inner);
        m_lastMove = inner - before;
    }
    // Runs after the move and lets components below, such as a nested moving solid, advance too.
    m_solid->Update();
}

void MovingSolid::CalcCollisionVolume(const Matrix& m)
{
    if (m_solid) {
        m_solid->CalcCollisionVolume(m);
    }
}

void MovingSolid::CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const
{
    if (m_solid) {
        m_solid->CollectCollisionVolume(out, region);
    }
}

void MovingSolid::ApplyTransform(const Matrix& m)
{
    if (m_solid) {
        m_solid->ApplyTransform(m);
    }
}

void MovingSolid::CalcBoundingSphere(const Matrix& m)
{
    if (!m_solid) {
        return;
    }
    Matrix inner = m;
    m_solid->GetOrientation().ApplyToMatrix(&inner);
    m_solid->CalcBoundingSphere(inner);
}

BoundingSphere* MovingSolid::GetBoundingSphere()
{
    // An enclosing composite merges whatever this answers, so it is never null.
    return m_solid ? m_solid->GetBoundingSphere() : &m_sphere;
}

void MovingSolid::DrawBoundingSpheres() const
{
    if (!m_solid) {
        return;
    }
    BoundingSphere* sphere = m_solid->GetBoundingSphere();
    // The pointer leads into the inner solid's cached sphere, so the shift stays there until the
    // sphere is next computed. Only the position part of the move is used.
    sphere->SetCentre(sphere->GetCentre() + m_lastMove.GetVertex());
    m_solid->DrawBoundingSpheres();
}

bool MovingSolid::IntersectsCapsule(const LineSeg& seg, const float radius) const
{
    return m_solid && m_solid->IntersectsCapsule(seg, radius);
}

} // namespace Tovu
