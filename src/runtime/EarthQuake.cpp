/*
 * Start arms a timer that Apply advances each frame, shifting the view at random until Reset ends
 * it.
 */
#include "runtime/EarthQuake.h"

#include "core/base/Random.h"
#include "render/gl/TovuGL.h"

namespace Tovu
{

void EarthQuake::Reset()
{
    m_elapsed = 0.0f;
    m_duration = 0.0f;
    m_active = false;
    m_amplitude = 1.0f;
}

void EarthQuake::Start(float duration, float amplitude)
{
    m_active = true;
    m_elapsed = 0.0f;
    m_duration = duration;
    m_amplitude = amplitude;
}

void EarthQuake::Apply(float frameTime)
{
    if (!m_active) {
        return;
    }
    m_elapsed += frameTime;
    if (m_elapsed > m_duration) {
        Reset();
        return;
    }
    // With duration 2, amplitude 1 and 0.5 elapsed, d is 0.75, so each axis shifts by at most 0.75
    // either way.
    const float d = (m_duration - m_elapsed) / m_duration * m_amplitude;
    const float k = 2.0f / static_cast<float>(kRandMax);
    const float rx = static_cast<float>(Rand()) * k - 1.0f;
    const float ry = static_cast<float>(Rand()) * k - 1.0f;
    TovuGL::Translate(d * rx, d * ry, 0.0f);
}

} // namespace Tovu
