/*
 * Load reads a burst's settings and hands them to Init, which builds the particle list; Reset then
 * places those particles at one point with fresh random velocities, and Draw ages, moves and draws
 * them frame by frame. Init has to come before Reset, because Reset only restarts particles that
 * already exist. Whether the burst is over is worked out anew in each Draw from the particles' own
 * finished flags.
 */
#include "scene/effects/ExplosionEffect.h"

#include "core/files/File.h"
#include "core/base/Random.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"

#include <string>

namespace Tovu
{

namespace
{

// A quarter of the maximum velocity either way, from the engine's one seeded source.
float RandomVelocity(const float maxVelocity)
{
    // A Rand() of 0 gives -0.25 and one of kRandMax gives 0.25, so a maxVelocity of 2 yields
    // values from -0.5 to 0.5.
    const float r = static_cast<float>(Rand());
    return (r * 0.5f / static_cast<float>(kRandMax) - 0.25f) * maxVelocity;
}

} // namespace

bool ExplosionEffect::Load(const std::string& fileName)
{
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Failed to open explosion effect file.");
        return false;
    }
    std::string solidName;
    if (!file.GetDataLine(&solidName)) {
        file.ReportError("Expected Solid name.");
        return false;
    }
    const RCPtr<SolidComponent> solid = LoadSolidComponent(solidName);
    if (!solid) {
        file.ReportError("Failed to load Solid for explosion.");
        return false;
    }
    int count = 0;
    if (!file.GetInteger(&count)) {
        file.ReportError("Expected number of particles.");
        return false;
    }
    // The count comes from a file: a negative one means none, and a huge one would stall
    // every frame of the burst.
    if (count < 0) {
        count = 0;
    } else if (count > MAX_PARTICLES) {
        file.ReportError("Too many particles: " + std::to_string(count) + ", using " +
                         std::to_string(MAX_PARTICLES) + ".");
        count = MAX_PARTICLES;
    }
    float maxVelocity = 0.0f;
    if (!file.GetFloat(&maxVelocity)) {
        file.ReportError("Expected max particle velocity.");
        return false;
    }
    float maxTime = 0.0f;
    if (!file.GetFloat(&maxTime)) {
        file.ReportError("Expected max particle time.");
        return false;
    }
    Init(count, solid, maxVelocity, maxTime);
    return true;
}

void ExplosionEffect::Init(const int count, const RCPtr<SolidComponent>& solid, const float maxVelocity,
                           float /*maxTime: every particle lives PARTICLE_LIFETIME*/)
{
    // Emptying the list first makes resize build each particle from its defaults, so a second Init
    // keeps no old ages or positions.
    m_particles.clear();
    m_particles.resize(count < 0 ? 0 : static_cast<size_t>(count));
    for (Particle& particle : m_particles) {
        particle.solid = solid;
    }
    m_maxVelocity = maxVelocity;
}

void ExplosionEffect::Reset(const Vec3f& position)
{
    // Cleared even when there are no particles; the next Draw then finds nothing live and sets it
    // again.
    m_finished = false;
    for (Particle& particle : m_particles) {
        particle.position = position;
        particle.lifetime = PARTICLE_LIFETIME;
        particle.age = 0.0f;
        particle.finished = false;
        particle.velocity.x = RandomVelocity(m_maxVelocity);
        particle.velocity.y = RandomVelocity(m_maxVelocity);
        particle.velocity.z = RandomVelocity(m_maxVelocity);
    }
}

void ExplosionEffect::Draw()
{
    if (m_finished) {
        return;
    }
    // Taken as finished until a live particle turns up. One that expires during this pass still
    // counts as live, so the flag stays true from the following Draw on.
    m_finished = true;
    TovuGL::PushAttrib(TovuGL::LIGHTING);
    TovuGL::Disable(TovuGL::LIGHTING);
    // Without depth writes the particles do not hide one another. The mask is set to true again
    // after the loop, whatever it was before.
    TovuGL::SetDepthMask(false);
    const float dt = Engine::Instance()->GetDeltaTime();
    for (Particle& particle : m_particles) {
        if (!particle.finished) {
            UpdateAndDraw(&particle, dt);
            m_finished = false;
        }
    }
    TovuGL::SetDepthMask(true);
    TovuGL::PopAttrib();
}

void ExplosionEffect::UpdateAndDraw(Particle* particle, const float dt)
{
    particle->age += dt;
    // With a lifetime of 6 and a steady dt of 0.5, the twelfth step reaches 6.0, which is not yet
    // past it; the thirteenth marks the particle finished.
    if (particle->age > particle->lifetime) {
        // Drawn this once more.
        particle->finished = true;
    }
    // The move below subtracts y, so this growth pulls downwards: a particle that starts with y at
    // -0.03 rises for 3 seconds and then sinks.
    particle->velocity.y += 0.01f * dt;
    // A distance per frame, not scaled by dt.
    particle->position += Vec3f(particle->velocity.x, -particle->velocity.y, particle->velocity.z);
    TovuGL::PushMatrix();
    TovuGL::Translate(particle->position.x, particle->position.y, particle->position.z);
    if (particle->solid) {
        // The solid is shared by the whole burst, so its Update runs once for each live particle
        // in a frame, not once a frame.
        particle->solid->Update();
        particle->solid->Draw();
    }
    TovuGL::PopMatrix();
}

} // namespace Tovu
