/*
 * Draws a progress bar in two layers and reads the second layer's rectangle after the base gauge's
 * part of the file.
 */
#include "gui/elements/PowerGuage.h"

#include "runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace Tovu
{

void PowerGuage::Draw()
{
    m_background.Draw(m_backgroundRect[0], m_backgroundRect[1], m_backgroundRect[2],
                      m_backgroundRect[3]);
    // std::clamp passes a NaN through: a loading screen's count over a maximum of 0 gives one.
    const float fill = std::isnan(m_value) ? 0.0f : std::clamp(m_value, 0.0f, 1.0f);
    const float left = m_foregroundRect[1];
    // With a left edge of 2, a right edge of 10 and a value of 0.25, the bar ends at 2 + 8 * 0.25
    // = 4.
    const float right = left + (m_foregroundRect[3] - left) * fill;
    Engine* engine = Engine::Instance();
    // Pushed after the background is drawn, so the colour applies to the foreground alone.
    engine->PushColour(m_foregroundColour.r, m_foregroundColour.g, m_foregroundColour.b,
                       m_foregroundColour.a);
    m_foreground.Draw(m_foregroundRect[0], left, m_foregroundRect[2], right);
    engine->PopColour();
}

bool PowerGuage::Load(File* file)
{
    return Guage::Load(file) &&
           LoadRectangle(file, m_foregroundRect, "Expected foreground position for power guage.");
}

} // namespace Tovu
