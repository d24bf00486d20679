#pragma once

#include "render/models/Character.h"
#include "scene/solids/SolidComponent.h"

namespace Tovu
{

// An animated character placed in a scene like a mesh. A simple solid stands in for it in
// culling, collision and bounding volumes, under the same matrix the character is placed by.
// Its own sphere stays at radius 0, so an enclosing composite's sphere does not grow by it.
//
// Character-mesh file (text, versioned): the character id of the character list, then the file
// name of the simple solid.
class SolidLeafCharacterMesh : public SolidComponent
{
public:
    SolidLeafCharacterMesh() = default;

    // Shares the character and the solid.
    RCPtr<SolidComponent> Clone() const override;
    void Draw() const override;
    // Culled by the solid's sphere; answers 0 either way.
    int DrawIfVisible(const Frustum& frustum) const override;
    // The character is a new copy from the CharacterManager, so each load animates on its own.
    bool Load(const std::string& fileName) override;
    int GetPolygonCount() const override { return 0; }
    // Steps the character's animation.
    void Update() override;
    void CalcCollisionVolume(const Matrix& m) override;
    void CollectCollisionVolume(CollisionVolume* out, const BoundingSphere& region) const override;
    void ApplyTransform(const Matrix& m) override;
    void CalcBoundingSphere(const Matrix& m) override;
    void DrawBoundingSpheres() const override;
    bool IntersectsCapsule(const LineSeg& seg, float radius) const override;
    bool IntersectsBox(const BoundingBox& box) const override;

    const RCPtr<Character>& GetCharacter() const { return m_character; }
    const std::string& GetCharacterId() const { return m_characterId; }
    const RCPtr<SolidComponent>& GetSolid() const { return m_solid; }

private:
    RCPtr<Character> m_character;
    std::string m_characterId;
    RCPtr<SolidComponent> m_solid;
};

} // namespace Tovu
