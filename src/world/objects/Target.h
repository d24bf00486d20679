#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/maths/Orientation.h"
#include "world/objects/GameObject.h"

namespace Tovu
{

// An invisible sphere with a placement, the base of the zoo's shop door. Level body: the
// sphere. The sphere's centre is the position.
class Target : public GameObject
{
public:
    bool Load(File& file) override;
    bool Save(File& file) const override;
    const char* GetTypeName() const override { return "target"; }
    void Draw() override {}
    void UpdateBoundingSphere(const Matrix&) override {}
    BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    // Keeps the rotations and moves the sphere to the position.
    void SetOrientation(const Orientation& o) override;
    // The rotations last set, at the sphere's centre.
    Orientation* GetOrientation() override;

private:
    BoundingSphere m_sphere;
    Orientation m_orientation;
};

} // namespace Tovu
