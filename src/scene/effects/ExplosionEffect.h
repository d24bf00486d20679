#pragma once

#include "core/base/RCPtr.h"
#include "core/maths/Vec3f.h"
#include "scene/effects/Effect.h"
#include "scene/solids/SolidComponent.h"

#include <vector>

namespace Tovu
{

// A burst of copies of one solid that fly out from a point in random directions, sink ever
// faster and vanish after a fixed lifetime. The effect file (versioned text): the solid's
// component file name, the particle count (0 to MAX_PARTICLES), the maximum velocity and a
// maximum time that is read but not used.
class ExplosionEffect : public Effect
{
public:
    static constexpr int MAX_PARTICLES = 1000;
    static constexpr float PARTICLE_LIFETIME = 6.0f;

    bool Load(const std::string& fileName) override;
    void Draw() override;
    // Each velocity component lies within a quarter of the maximum velocity either way.
    void Reset(const Vec3f& position) override;
    bool IsFinished() const override { return m_finished; }

    // Count particles of the solid, all finished until the first Reset.
    virtual void Init(int count, const RCPtr<SolidComponent>& solid, float maxVelocity, float maxTime);

    struct Particle
    {
        // Distance per frame; y counts downwards.
        Vec3f velocity;
        Vec3f position;
        RCPtr<SolidComponent> solid;
        float lifetime = PARTICLE_LIFETIME;
        float age = 0.0f;
        bool finished = true;
    };
    const std::vector<Particle>& GetParticles() const { return m_particles; }

private:
    // Ages and moves one live particle, then draws it at its new position.
    static void UpdateAndDraw(Particle* particle, float dt);

    std::vector<Particle> m_particles;
    bool m_finished = false;
    float m_maxVelocity = 0.0f;
};

} // namespace Tovu
