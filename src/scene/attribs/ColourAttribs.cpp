/*
 * Tints a subtree through the Engine's colour stack, with a fixed colour or one that moves between
 * two by the frame time. Apply pushes one colour and Restore pops it, so the two must be called in
 * pairs.
 */
#include "scene/attribs/ColourAttribs.h"

#include "core/files/File.h"
#include "runtime/Engine.h"

namespace Tovu
{

void ColourAttrib::Apply() { Engine::Instance()->PushColour(m_colour.r, m_colour.g, m_colour.b, m_colour.a); }

void ColourAttrib::Restore() { Engine::Instance()->PopColour(); }

bool ColourAttrib::Load(File* const file)
{
    // The table's order is the order of the numbers in the file. A failed read keeps the
    // components already read.
    const struct {
        float* value;
        const char* message;
    } fields[] = {{&m_colour.r, "Expected red colour attrib decorator."},
                  {&m_colour.g, "Expected green colour attrib decorator."},
                  {&m_colour.b, "Expected blue colour attrib decorator."},
                  {&m_colour.a, "Expected alpha colour attrib decorator."}};
    for (const auto& field : fields) {
        if (!file->GetFloat(field.value)) {
            file->ReportError(field.message);
            return false;
        }
    }
    return true;
}

void ColourInterpAttrib::Apply()
{
    Engine* engine = Engine::Instance();
    m_elapsed += engine->GetDeltaTime();
    Colour colour = m_from;
    // With no period the rise would be 0 / 0 at an elapsed time of 0.
    if (m_period <= 0.0f || m_elapsed > 2.0 * m_period) {
        // The time left over past two periods is dropped, and this draw shows the from colour.
        m_elapsed = 0.0;
    } else {
        // With a period of 2 s, 1 s gives t = 0.5 on the way out, and 3 s gives 1 - 1 / 2 = 0.5 on
        // the way back.
        const double t = m_elapsed <= m_period ? m_elapsed / m_period : 1.0 - (m_elapsed - m_period) / m_period;
        colour = Interpolate(m_from, m_to, static_cast<float>(t));
    }
    engine->PushColour(colour.r, colour.g, colour.b, colour.a);
}

void ColourInterpAttrib::Restore() { Engine::Instance()->PopColour(); }

bool ColourInterpAttrib::Load(File* const file)
{
    return m_from.Load(file) && m_to.Load(file) && file->GetFloat(&m_period);
}

} // namespace Tovu
