#pragma once

// Heads its pet for a point at a speed, every frame, as a behaviour of the pet's own does.

#include "core/maths/Angle.h"
#include "core/maths/Vec3f.h"
#include "world/characters/Behaviour.h"
#include "zoo/pets/Pet.h"

namespace TovuTest
{

class DriveTo : public Tovu::Behaviour
{
public:
    DriveTo(const Tovu::Vec3f& target, const float speed) : m_target(target), m_speed(speed) {}
    void Update() override
    {
        auto* const pet = static_cast<Tovu::Pet*>(GetCharacter());
        const Tovu::Vec3f at = pet->GetPosition();
        const float heading = Tovu::RadToDeg(Tovu::GetXzAngle(m_target.x, m_target.z, at.x, at.z));
        pet->SetHeadingTarget(heading);
        pet->SetHeading(heading);
        pet->SetSpeed(m_speed);
    }

private:
    Tovu::Vec3f m_target;
    float m_speed;
};

} // namespace TovuTest
