/*
 * Moves an alpha value by the frame time and, while it is below 1, draws the subtree blended with
 * it.
 */
#include "scene/attribs/FadeAttrib.h"

#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"

#include <algorithm>

namespace Tovu
{

namespace
{

// One unit of alpha a second.
constexpr float FADE_SPEED = 1.0f;

} // namespace

void Fade::Step(const float dt)
{
    const float step = FADE_SPEED * dt;
    // The clamp stops a long frame from overshooting: fading from 0.3 with a step of 0.25 gives
    // the minimum of 0.1, not 0.05.
    m_alpha = m_fading ? std::max(m_minAlpha, m_alpha - step) : std::min(1.0f, m_alpha + step);
}

void FadeAttrib::Apply()
{
    Engine* engine = Engine::Instance();
    m_fade.Step(engine->GetDeltaTime());
    // Restore goes by this stored answer, so it pops only what this Apply pushed.
    m_blended = m_fade.GetAlpha() < 1.0f;
    if (!m_blended) {
        return;
    }
    TovuGL::PushAttrib(TovuGL::BLENDING);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::SetDepthMask(false);
    engine->PushColour(1.0f, 1.0f, 1.0f, m_fade.GetAlpha());
}

void FadeAttrib::Restore()
{
    if (!m_blended) {
        return;
    }
    Engine::Instance()->PopColour();
    // A room's scene is drawn writing depth.
    TovuGL::SetDepthMask(true);
    TovuGL::PopAttrib();
}

} // namespace Tovu
