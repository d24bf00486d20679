#pragma once

#include "core/base/RCPtr.h"
#include "scene/solids/SolidComponent.h"
#include "world/objects/VisibleGameObject.h"

namespace Tovu
{

// A visible object drawn as one scene solid, the base of the zoo's scenery. Its orientation is
// the solid's own placement; its own collision volume is the solid's geometry. Level body: the
// solid's component file name, then its orientation. Every concrete subclass names its type.
class SolidGameObject : public VisibleGameObject
{
public:
    bool Load(File& file) override;
    bool Save(File& file) const override;
    // Nothing in state 2; else the solid under the orientation.
    void Draw() override;
    // The solid's animated parts, then the surroundings.
    void Update() override;
    // The solid's sphere under m and the orientation.
    void UpdateBoundingSphere(const Matrix& m) override;
    // The solid's sphere; null without a solid.
    BoundingSphere* GetBoundingSphere() override;
    // Moves the solid and refreshes sphere and own volume.
    void SetOrientation(const Orientation& o) override;
    // The solid's orientation; null without a solid.
    Orientation* GetOrientation() override;
    // The solid's geometry under the orientation, within 1000 of the origin.
    void RecalcOwnCollisionVolume() override;

    // Draws the object as Draw does, for subclasses that draw more round it.
    virtual void DrawSolid();

    // Takes the solid: sphere, both collision volumes and the shadow size follow from it.
    void SetSolid(const RCPtr<SolidComponent>& solid);
    RCPtr<SolidComponent> GetSolid() const { return m_solid; }

private:
    RCPtr<SolidComponent> m_solid;
};

} // namespace Tovu
