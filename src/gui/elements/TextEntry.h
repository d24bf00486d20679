#pragma once

#include "core/base/RCPtr.h"
#include "runtime/PlayerNames.h"
#include "scene/solids/SolidComponent.h"
#include "scene/solids/SolidComposite.h"

#include <string>

namespace Tovu
{

// One line of typed text shown as 3-D letters with a fading cursor: the part of a text-entry
// screen that takes letters, digits and blanks, moves the cursor, deletes, pastes and keeps the
// length limit. What the finished text means is the screen's.
//
// Typed and pasted text becomes a name, so only the characters of player names get in
// (CheckNameChar), letters in their one form (NameCharForm); every other character is refused,
// and the screen told. The limit is "enter-text-max" + 1 characters, and never more than a
// player name's longest (also when the setting is negative).
class TextEntry
{
public:
    // What a key asks of the screen.
    enum { KEY_NONE = 0, KEY_EDITED = 1, KEY_FINISH = 2, KEY_FULL = 3, KEY_NOT_KEPT = 4 };
    // The characters of a paste that were refused: for room, and as no name's.
    struct Refused {
        int full = 0;
        int notKept = 0;
    };

    // Reads the limit ("enter-text-max", toward zero) and the cursor solid ("cursor_solid").
    // False when the limit is 0 or the cursor does not load (reported by the loader).
    bool Load();

    // The text, its letters in their name form, and the cursor (clamped to the text), then the
    // letters are made again.
    void SetText(const std::string& text, int cursor);
    const std::string& GetText() const { return m_text; }
    int GetCursor() const { return m_cursor; }
    // The most characters the text holds.
    int GetCapacity() const { return m_capacity; }

    // Inserts the character in its name form before the cursor and moves it on; changes nothing
    // when it is refused, for room or as no name's. The letters are not made again.
    NameCharCheck InsertChar(char c);
    // A key press or release as the screen receives it (Windows virtual-key codes). Releases
    // do nothing; Enter (13 or 10) asks to finish; a letter, digit or blank is inserted (KEY_FULL
    // when refused for room); a key of any other character is KEY_NOT_KEPT; Backspace removes
    // the character before the cursor. Every press but Enter makes the letters again, also when
    // nothing changed.
    int OnKey(int keyCode, bool down);
    // Presses move the cursor one place, within the text.
    void OnLeftKey(bool down);
    void OnRightKey(bool down);
    // Inserts the text's characters in order; answers those refused. A byte of a character
    // beyond ASCII (UTF-8) is one refused character, and a line break none.
    Refused Paste(const std::string& text);

    // Makes the letters before and after the cursor again, one colour cycle over both.
    void RebuildText();
    // The line as most entry screens draw it: centred, moved back by its own width, the cursor
    // 0.25 after the letters before it.
    void DrawText();
    // The line with the renderer's current matrix: shifted left by half its width plus shift,
    // at the depth, the cursor gap after the letters before it.
    void DrawLine(float shift, float depth, float cursorGap);
    // The cursor solid in white at the shared fading opacity, which the frame time lowers from
    // 1 to 0 and then starts again.
    void DrawCursor();

    SolidComposite* GetTextBeforeCursor() const { return m_before.GetPtr(); }
    SolidComposite* GetTextAfterCursor() const { return m_after.GetPtr(); }
    float GetWidthBeforeCursor() const { return m_widthBefore; }
    float GetTotalWidth() const { return m_totalWidth; }

private:
    std::string m_text;
    int m_cursor = 0;
    RCPtr<SolidComposite> m_before;
    RCPtr<SolidComposite> m_after;
    RCPtr<SolidComponent> m_cursorSolid;
    float m_widthBefore = 0.0f;
    float m_totalWidth = 0.0f;
    int m_capacity = 0;
};

// The digit keys 48-57 and the letter keys 65-90.
bool IsAlphanumericKey(int keyCode);
// A key that types a character with no code of its own for a name: the keypad's digits and
// signs (96-111), punctuation and the letters beyond A to Z (Os::TranslateSdlKey's 186-192,
// 219-223).
bool IsOtherCharacterKey(int keyCode);

} // namespace Tovu
