/*
 * Fades a billboard out after Place and then hides it, so that Update and Draw cost nothing until
 * it is placed again.
 */
#include "zoo/items/Footprint.h"

#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"

namespace Tovu
{

void Footprint::Update()
{
    if (m_hidden) {
        return;
    }
    m_alpha -= Engine::Instance()->GetDeltaTime();
    if (m_alpha <= 0.0f) {
        // A long frame can overshoot: 0.3 less 0.5 is held at 0.
        m_alpha = 0.0f;
        m_hidden = true;
    }
}

void Footprint::Draw() const
{
    if (m_hidden) {
        return;
    }
    Engine* engine = Engine::Instance();
    engine->PushColour(1.0f, 1.0f, 1.0f, m_alpha);
    TovuGL::PushMatrix();
    DrawOrientation(m_place);
    BillBoard::Draw();
    TovuGL::PopMatrix();
    engine->PopColour();
}

// Also restarts a print still fading.
void Footprint::Place(const Orientation& o)
{
    m_place = o;
    m_alpha = 1.0f;
    m_hidden = false;
}

} // namespace Tovu
