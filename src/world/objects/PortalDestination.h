#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/maths/Orientation.h"
#include "world/objects/GameObject.h"

namespace Tovu
{

// Where a traveller through a portal arrives and how it faces. Invisible. Level body: the
// orientation.
class PortalDestination : public GameObject
{
public:
    // Adds "portaldest" to the game-object factory.
    static void Register();

    bool Load(File& file) override;
    bool Save(File& file) const override;
    const char* GetTypeName() const override { return "portaldest"; }
    void Draw() override {}
    void UpdateBoundingSphere(const Matrix&) override {}
    // Radius 1 round the position; each destination has its own.
    BoundingSphere* GetBoundingSphere() override;
    void SetOrientation(const Orientation& o) override { m_orientation = o; }
    Orientation* GetOrientation() override { return &m_orientation; }

private:
    Orientation m_orientation;
    BoundingSphere m_sphere;
};

} // namespace Tovu
