/*
 * Shows a logo whose brightness follows the elapsed time kept by the base class, then asks the
 * Engine for the next state once the time-out passes.
 */
#include "runtime/EsLogo.h"

#include "core/maths/Colour.h"
#include "core/maths/Vec3f.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"

#include <cmath>

namespace Tovu
{

EsLogo::EsLogo()
{
    SetTimeout(3.0f);
}

void EsLogo::SetActive(const bool active)
{
    // The base call zeroes the elapsed time, so the fade starts from black on every activation.
    EngineState::SetActive(active);
    if (active) {
        Engine::Instance()->SetClearColour(0.0f, 0.0f, 0.0f);
    }
    Engine::Instance()->SetLetterbox(active);
}

void EsLogo::Draw()
{
    if (!m_loaded) {
        m_loaded = true;
        m_logo.SetTexture("logo5.bmp", "logo5-a.bmp");
        const Colour white(1.0f, 1.0f, 1.0f, 1.0f);
        TovuGL::SetLighting(white, white, white, white, Vec3f(1.0f, 1.0f, 1.0f));
    }
    // In over the first second, out over the second; the negative third second draws black.
    const float g = std::sin(GetElapsedTime() * 0.5f * 3.14159265359f);
    Engine* engine = Engine::Instance();
    // At 0.5 s g is about 0.71, at 1 s it peaks at 1, at 2 s it is back to 0.
    engine->PushColour(g, g, g, 1.0f);
    m_logo.Draw(4.5f, 7.0f, 14.5f, 18.0f);
    engine->PopColour();
}

void EsLogo::OnTimeout()
{
    Engine::Instance()->ChangeState(GetNextStateName(), StateChange::NOW);
}

} // namespace Tovu
