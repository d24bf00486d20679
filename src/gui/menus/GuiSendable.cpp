/*
 * Moves a composite as part of drawing it, so it advances only while it is drawn. SendTo sets the
 * target, speed and time, Move uses up the time frame by frame, and NextPhase takes over when it
 * runs out.
 */
#include "gui/menus/GuiSendable.h"

#include "core/base/Random.h"
#include "runtime/Engine.h"

namespace Tovu
{

void GuiSendable::Draw()
{
    Move();
    GuiComposite::Draw();
}

void GuiSendable::SendTo(const float left, const float top, const float seconds)
{
    m_targetTop = top;
    m_targetLeft = left;
    m_timeLeft = seconds;
    m_phase = SLIDING;
    m_speedLeft = 0.0f;
    m_speedTop = 0.0f;
    if (seconds > 0.0f) {
        float fromTop = 0.0f;
        float fromLeft = 0.0f;
        GetPos(fromTop, fromLeft);
        // From row 20 to row 0 in 0.25 seconds, the vertical speed is -20 / 0.25 = -80 cells a
        // second.
        m_speedLeft = (left - fromLeft) / seconds;
        m_speedTop = (top - fromTop) / seconds;
    }
}

void GuiSendable::Move()
{
    // Before the first SendTo the phase is already SLIDING, so it is the time of 0 that keeps the
    // composite at rest.
    if (!(m_timeLeft > 0.0f) || m_phase >= SETTLED) {
        return;
    }
    const float dt = Engine::Instance()->GetDeltaTime();
    float top = 0.0f;
    float left = 0.0f;
    GetPos(top, left);
    m_timeLeft -= dt;
    SetPos(top + dt * m_speedTop, left + dt * m_speedLeft);
    if (m_timeLeft <= 0.0f) {
        NextPhase();
    }
}

void GuiSendable::NextPhase()
{
    // Both settings are read once, at the first phase change of any sendable, and kept from then
    // on.
    static const float bounceSpeed = Engine::Instance()->GetConfigFloat("tile-bounce-vel");
    static const float bounceTime = Engine::Instance()->GetConfigFloat("tile-bounce-time");
    ++m_phase;
    if (m_phase == BOUNCING_UP && m_speedTop == 0.0f) {
        // A slide without a vertical part has no bounce.
        m_phase = SETTLED;
    }
    switch (m_phase) {
    case BOUNCING_UP:
        m_speedTop = -bounceSpeed;
        m_speedLeft = 0.0f;
        // The random factor runs from 1 to 1.5; the result is stored so that the way down lasts as
        // long as the way up.
        m_bounceTime = (static_cast<float>(Rand()) / kRandMax * 0.5f + 1.0f) * bounceTime;
        m_timeLeft = m_bounceTime;
        break;
    case COMING_DOWN:
        m_speedTop = bounceSpeed;
        m_speedLeft = 0.0f;
        m_timeLeft = m_bounceTime;
        break;
    default:
        // The last step may have gone past the target: the slide ends on it exactly.
        m_timeLeft = 0.0f;
        SetPos(m_targetTop, m_targetLeft);
        break;
    }
}

} // namespace Tovu
