#pragma once

#include "core/base/RCPtr.h"
#include "scene/solids/SolidComponent.h"
#include "zoo/items/PetTakeable.h"

namespace Tovu
{

// The takeable whose look and shape are one composite solid named in the level file. The solid
// carries the object's orientation. It only falls (no walking); a bare one draws nothing, its
// subclasses draw the solid. Level-file body: the orientation, "// Solid name", the file name.
class PetTakeableComp : public PetTakeable
{
public:
    ~PetTakeableComp() override;

    // The orientation, then the solid's name ("Expected solid name" when missing, the name
    // then empty) and the solid; true when a solid loaded.
    bool Load(File& file) override;
    bool Save(File& file) const override;
    void Draw() override {}
    // The solid's; null without one.
    BoundingSphere* GetBoundingSphere() override;
    // The solid at the object's orientation under m.
    void UpdateBoundingSphere(const Matrix& m) override;
    // Rides its platform, runs its controller, the carry step, then the solid's own update.
    void Update() override;
    // The object and its solid; the sphere and the own volume follow.
    void SetOrientation(const Orientation& o) override;
    // The fall over the frame time; nothing moves it sideways.
    void UpdatePhysics() override;
    // The carrier steps up by this item's own height (it stands on what it put down), then
    // the drop.
    void Drop() override;
    virtual void SetSolid(const RCPtr<SolidComponent>& solid);

    const RCPtr<SolidComponent>& GetSolid() const { return m_solid; }
    // The height of the own collision volume's box; 0 while it is empty.
    float GetOwnHeight() const;

protected:
    // The solid at the object's orientation (nothing without one).
    void DrawSolid() const;
    // The body's line after the orientation; "Expected solid name" and empty when missing.
    // Kept, so that a body refused for its solid or its place saves back what it read.
    std::string ReadSolidName(File& file);

    RCPtr<SolidComponent> m_solid;
    std::string m_solidName;
};

} // namespace Tovu
