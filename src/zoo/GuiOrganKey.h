#pragma once

#include "gui/GuiTextButton.h"

namespace Tovu
{

class ArtefactOrgan;

// "organ-key": one key of the organ's on-screen keyboard, a text button. Pressed or dragged
// onto, it plays its key; released or dragged off, it stops it. The organ that owns the
// keyboard sets its index and itself.
class GuiOrganKey : public GuiTextButton
{
public:
    void OnPress() override;
    void OnDragEnter() override;
    void OnRelease() override;
    void OnDragLeave() override;

    void SetKeyIndex(int index) { m_keyIndex = index; }
    int GetKeyIndex() const { return m_keyIndex; }
    // Not owned: the organ owns the keyboard the key is on. Null: the key plays nothing.
    void SetOrgan(ArtefactOrgan* organ) { m_organ = organ; }

    // Adds "organ-key" to the GUI factory.
    static void Register();

private:
    int m_keyIndex = 0;
    ArtefactOrgan* m_organ = nullptr;
};

} // namespace Tovu
