#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/files/File.h"
#include "world/objects/FreeMovingGameObject.h"

namespace TovuTest
{

// A free-moving object of radius 0.5 that moves by its speed and heading each update, gathering
// what it collides with as any mover does.
class Mover : public Tovu::FreeMovingGameObject
{
public:
    Mover() : m_sphere(Tovu::Vec3f(0, 0, 0), 0.5f) {}
    void Draw() override {}
    Tovu::BoundingSphere* GetBoundingSphere() override
    {
        m_sphere.SetCentre(GetPosition());
        return &m_sphere;
    }
    void UpdateBoundingSphere(const Tovu::Matrix&) override { m_sphere.SetCentre(GetPosition()); }
    const char* GetTypeName() const override { return "mover"; }
    bool Save(Tovu::File&) const override { return true; }
    void Update() override { UpdatePhysics(); }

private:
    Tovu::BoundingSphere m_sphere;
};

} // namespace TovuTest
