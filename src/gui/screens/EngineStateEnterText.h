#pragma once

#include "gui/screens/EngineStateText.h"
#include "gui/elements/TextEntry.h"

namespace Tovu
{

// Base of the screens on which the player types a short line: the line in 3-D letters with a
// fading cursor (TextEntry), over the screen style. Enter hands the text to Finish; what the
// text means, and what cancelling does, is the subclass's.
class EngineStateEnterText : public EngineStateText
{
public:
    // The length limit and the cursor solid, then the background ("file_bg"). False without a
    // report of its own when the limit is 0 or a file does not load.
    bool Load() override;
    // Activated: an empty text, the cursor at 0.
    void SetActive(bool active) override;
    // The style, the line under the text camera, the style's foreground.
    void Draw() override;
    // The style's overlay only.
    void Draw2d() override;
    void OnLeftKey(bool down) override;
    void OnRightKey(bool down) override;
    // Presses type, delete or finish (TextEntry::OnKey); a character refused for room calls
    // OnTextFull, one no name keeps OnCharNotKept.
    void OnKey(int keyCode, bool down) override;
    // A paste inserts its characters; each refused calls OnTextFull or OnCharNotKept as a key's.
    void OnSpecialEvent(SpecialEvent* event) override;

    // The text is complete (Enter, or the screen's OK).
    virtual void Finish() = 0;
    // Leave without using the text.
    virtual void Cancel() = 0;
    // A character was refused because the text is full.
    virtual void OnTextFull() {}
    // A character was refused because no name keeps it.
    virtual void OnCharNotKept() {}

    TextEntry& GetEntry() { return m_entry; }
    const TextEntry& GetEntry() const { return m_entry; }

protected:
    // How the line lies: moved back by its own width (TextEntry::DrawText), or at a fixed depth
    // with a wider gap before the cursor (the rename screen's).
    enum { LINE_BY_WIDTH = 0, LINE_FIXED_DEPTH = 1 };
    // The style, then the line under the text camera moved z along its axis, then the style's
    // foreground.
    void DrawScreen(float z, int layout);

private:
    TextEntry m_entry;
};

} // namespace Tovu
