/*
 * Turns pointer events on one key into organ notes: press and drag-in start a note, release and
 * drag-off stop it, so sliding across keys plays them in turn.
 */
#include "zoo/GuiOrganKey.h"

#include "gui/SingleGuiFactory.h"
#include "zoo/ArtefactOrgan.h"

namespace Tovu
{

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
