/*
 * Pairs an animated character, which is what gets drawn, with a simple solid that stands in for it
 * in culling and collision. Load fetches both, Update and Draw go to the character, and the
 * bounds, transform and intersection calls go to the solid.
 */
#include "scene/solids/SolidLeafCharacterMesh.h"

#include "core/files/File.h"
#include "core/maths/Frustum.h"
#include "render/models/CharacterManager.h"
#include "scene/solids/LoadSolidComponent.h"

namespace Tovu
{

// Uses the copy constructor, so that constructor decides how each member is carried over.
RCPtr<SolidComponent> SolidLeafCharacterMesh::Clone() const { return new SolidLeafCharacterMesh(*this); }

void SolidLeafCharacterMesh::Draw() const
{
    if (m_character) {
        m_character->Draw();
    }
}

int SolidLeafCharacterMesh::DrawIfVisible(const Frustum& frustum) const
{
    // Culls by the solid's sphere, which CalcBoundingSphere must have brought up to date. Without
    // a solid the character is drawn unculled.
    const BoundingSphere* sphere = m_solid ? m_solid->GetBoundingSphere() : nullptr;
    if (sphere != nullptr && !frustum.Contains(*sphere)) {
        return 0;
    }
    Draw();
    return 0;
}

bool SolidLeafCharacterMesh::Load(const std::string& fileName)
{
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open file.");
        return false;
    }
    if (!file.GetDataLine(&m_characterId)) {
        file.ReportError("Expected mesh name.");
        return false;
    }
    // The character is looked up before the solid is loaded, so an unknown id fails without
    // opening the second file.
    m_character = CharacterManager::Instance()->GetCharacter(m_characterId);
    if (!m_character) {
        file.ReportError("Bad mesh name.");
        return false;
    }
    std::string solidName;
    if (!file.GetDataLine(&solidName)) {
        file.ReportError("Expected simple solid name.");
        return false;
    }
    // Counts as a nested load, so a solid that leads back to this file is refused.
    m_solid = LoadSolidComponent(solidName);
    if (!m_solid) {
        file.ReportError("Bad simple solid name.");
        return false;
    }
    m_name = fileName;
    return true;
}

void SolidLeafCharacterMesh::Update()
{
    // Only the character advances; a moving solid used as the simple solid would stay still.
    if (m_character) {
        m_character->Update();
    }
}

void SolidLeafCharacterMesh::CalcCollisionVolume(const Matrix& m)
{
    if (m_solid) {
        // The matrix is passed on unchanged: the solid's own orientation is not applied.
        m_solid->CalcCollisionVolume(m);
    }
}

void SolidLeafCharacterMesh::CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const
{
    if (m_solid) {
        m_solid->CollectCollisionVolume(out, region);
    }
}

void SolidLeafCharacterMesh::ApplyTransform(const Matrix& m)
{
    if (m_solid) {
        m_solid->ApplyTransform(m);
    }
}

void SolidLeafCharacterMesh::CalcBoundingSphere(const Matrix& m)
{
    if (m_solid) {
        // The result is kept in the solid, where DrawIfVisible reads it.
        m_solid->CalcBoundingSphere(m);
    }
}

void SolidLeafCharacterMesh::DrawBoundingSpheres() const
{
    if (m_solid) {
        m_solid->DrawBoundingSpheres();
    }
}

bool SolidLeafCharacterMesh::IntersectsCapsule(const LineSeg& seg, const float radius) const
{
    return m_solid && m_solid->IntersectsCapsule(seg, radius);
}

bool SolidLeafCharacterMesh::IntersectsBox(const BoundingBox& box) const
{
    return m_solid && m_solid->IntersectsBox(box);
}

} // namespace Tovu
