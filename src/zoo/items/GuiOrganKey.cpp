/*
 * Draws one on-screen organ key and passes mouse presses and releases to the organ by key index.
 * The key keeps no sounding state of its own: Draw asks the shared set of sounding notes each
 * time, so notes started elsewhere tint it too.
 */
#include "zoo/items/GuiOrganKey.h"

#include "gui/elements/SingleGuiFactory.h"
#include "render/textures/TexturedQuad.h"
#include "runtime/Engine.h"
#include "zoo/items/ArtefactOrgan.h"
#include "zoo/items/OrganNotes.h"

namespace Tovu
{

namespace
{

// A sounding key is washed over in blue, which shows on the white keys and the black alike.
const Colour SOUNDING(0.3f, 0.55f, 1.0f, 0.6f);

} // namespace

bool GuiOrganKey::IsSounding() const { return m_organ && IsOrganNoteOn(KeyToSemitone(m_keyIndex)); }

void GuiOrganKey::Draw()
{
    // The order matters: button first, then the translucent wash, then the caption, which the tint
    // would otherwise cover.
    GuiButton::Draw();
    if (IsSounding()) {
        static TexturedQuad wash;
        // Loading is tried once, at the first sounding key drawn; if it fails, keys stay untinted
        // for the rest of the run.
        static const bool loaded = wash.SetTexture("wh64.bmp", "");
        if (loaded) {
            float top = 0.0f;
            float left = 0.0f;
            GetAbsolutePos(top, left);
            Engine* engine = Engine::Instance();
            engine->PushColour(SOUNDING.r, SOUNDING.g, SOUNDING.b, SOUNDING.a);
            wash.Draw(top, left, top + GetHeight(), left + GetWidth());
            engine->PopColour();
        }
    }
    GetCaption().Draw(*this, m_covered);
}

void GuiOrganKey::OnPress()
{
    if (m_organ) {
        m_organ->KeyPress(m_keyIndex);
    }
}

void GuiOrganKey::OnDragEnter() { OnPress(); }

void GuiOrganKey::OnRelease()
{
    if (m_organ) {
        m_organ->KeyRelease(m_keyIndex);
    }
}

void GuiOrganKey::OnDragLeave() { OnRelease(); }

void GuiOrganKey::Register()
{
    SingleGuiFactory::Instance()->Add("organ-key", [] { return static_cast<GuiElement*>(new GuiOrganKey); });
}

} // namespace Tovu
