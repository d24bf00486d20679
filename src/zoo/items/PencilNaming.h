#pragma once

#include "gui/elements/TextEntry.h"
#include "render/textures/TexturedQuad.h"

#include <string>

namespace Tovu
{

class PetTakeable;

// The pencil's text entry over the play view. Opened on a pet or an item it holds that one's
// present name; Enter gives it the name typed (blanks at the ends dropped, nothing left takes its
// name away), Escape (released, so that its release pauses nothing) leaves it as it was. A key
// that types a character names cannot hold, or one refused because the line is full, is said
// under the line until the next key.
class PencilNaming
{
public:
    // The key codes the play view hands on for Escape and the arrows.
    enum { KEY_ESCAPE = 27, KEY_LEFT = 37, KEY_RIGHT = 39 };

    // Open on the target with its name. False, and nothing open, when the entry's settings or
    // its cursor do not load (reported by the loaders).
    bool Open(const PetTakeable& target);
    bool IsOpen() const { return m_targetId != 0; }
    // Closed, the target as it was.
    void Close()
    {
        m_targetId = 0;
        m_notice.clear();
    }
    // The pet or item being named; 0 while closed.
    int GetTargetId() const { return m_targetId; }
    // A key of the play view while open (blank 32, arrows 37 and 39, Escape, Enter, the rest as
    // TextEntry::OnKey takes them). Enter names the target, if it is still there, and closes.
    void OnKey(int keyCode, bool down);
    // The prompt naming the target, the line, what was refused and the keys, over the play view.
    void Draw2d();

    const TextEntry& GetEntry() const { return m_entry; }
    const std::string& GetNotice() const { return m_notice; }
    const std::string& GetPrompt() const { return m_prompt; }

private:
    void Finish();

    TextEntry m_entry;
    TexturedQuad m_box;
    bool m_loaded = false;
    bool m_boxLoaded = false;
    int m_targetId = 0;
    // "A name for <what the target is called>:".
    std::string m_prompt;
    std::string m_notice;
};

} // namespace Tovu
