#pragma once

#include "gui/elements/GuiTextButton.h"

namespace Tovu
{

class ArtefactOrgan;

// "organ-key": one key of the organ's on-screen keyboard, a text button. Pressed or dragged
// onto, it plays its key; released or dragged off, it stops it. The organ that owns the
// keyboard sets its index and itself.
class GuiOrganKey : public GuiTextButton
{
public:
    // The key, tinted while its note sounds (from the mouse or the computer keyboard), and its
    // caption in the part of the key that no other key covers. The tint's picture is shipped
    // data, loaded once for the program.
    void Draw() override;
    void OnPress() override;
    void OnDragEnter() override;
    void OnRelease() override;
    void OnDragLeave() override;

    void SetKeyIndex(int index) { m_keyIndex = index; }
    // Not owned: the organ owns the keyboard the key is on. Null: the key plays nothing.
    void SetOrgan(ArtefactOrgan* organ) { m_organ = organ; }
    // How far down from its top keys drawn over it cover it: a white key's caption goes below
    // the black keys.
    void SetCovered(float depth) { m_covered = depth; }
    // Whether its note sounds.
    bool IsSounding() const;

    // Adds "organ-key" to the GUI factory.
    static void Register();

private:
    int m_keyIndex = 0;
    ArtefactOrgan* m_organ = nullptr;
    float m_covered = 0.0f;
};

} // namespace Tovu
