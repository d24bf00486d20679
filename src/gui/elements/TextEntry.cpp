/*
 * Keeps one line of typed text with its cursor, and the two runs of 3-D letters made from the text
 * on either side of it. Load comes first, as it sets the capacity that InsertChar checks against.
 * Typed and pasted characters go through InsertChar, which changes only the text and cursor; its
 * callers then rebuild the letters and the widths that DrawLine places them by. The cursor stays
 * between 0 and the length of the text.
 */
#include "gui/elements/TextEntry.h"

#include "core/maths/Colour.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SolidBounds.h"
#include "scene/text3d/Text3dMaker.h"
#include "scene/text3d/TextColourizerColourList.h"

#include <algorithm>
#include <cmath>

namespace Tovu
{

namespace
{

// Shared by every entry line, so the fade goes on from one entry screen to the next.
float s_cursorFade = 1.0f;

enum { KEY_BACKSPACE = 8, KEY_LINE_FEED = 10, KEY_ENTER = 13, KEY_SPACE = 32 };

// The setting allows one character more than it says; a negative, large or unreadable value
// still keeps to the longest name.
int CapacityOf(const float setting)
{
    // The negated range also catches NaN, which fails both comparisons, and keeps the cast below
    // within an int. A setting of 5.7 gives 5 + 1 = 6 characters.
    if (!(setting >= 0.0f && setting < static_cast<float>(MAX_PLAYER_NAME_LENGTH))) {
        return MAX_PLAYER_NAME_LENGTH;
    }
    return static_cast<int>(setting) + 1;
}

} // namespace

// Only the codes of the capitals count as letters: 97, a small 'a' in ASCII, falls in the range of
// IsOtherCharacterKey instead.
bool IsAlphanumericKey(const int keyCode)
{
    return (keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z');
}

bool IsOtherCharacterKey(const int keyCode)
{
    return (keyCode >= 96 && keyCode <= 111) || (keyCode >= 186 && keyCode <= 192) || (keyCode >= 219 && keyCode <= 223);
}

bool TextEntry::Load()
{
    Engine* engine = Engine::Instance();
    const float setting = engine->GetConfigFloat("enter-text-max");
    // A whole part of 0 is no limit at all; compared as a float, as a huge one fits no int.
    if (std::fabs(setting) < 1.0f) {
        // Both 0.4 and -0.4 end here, while -3 goes on and gets the longest name's length.
        return false;
    }
    m_capacity = CapacityOf(setting);
    m_cursorSolid = LoadSolidComponent(engine->GetConfigValue("cursor_solid"));
    return static_cast<bool>(m_cursorSolid);
}

void TextEntry::SetText(const std::string& text, const int cursor)
{
    // The text is taken whole: the check and the capacity that InsertChar applies are not used
    // here.
    m_text = text;
    for (char& c : m_text) {
        c = NameCharForm(c);
    }
    m_cursor = std::clamp(cursor, 0, static_cast<int>(m_text.size()));
    RebuildText();
}

NameCharCheck TextEntry::InsertChar(const char c)
{
    const NameCharCheck check = CheckNameChar(m_text, c, m_capacity);
    if (check == NameCharCheck::TAKEN) {
        // With the text "19" and the cursor at 1, a 5 that is taken gives "159" and moves the
        // cursor to 2.
        m_text.insert(static_cast<size_t>(m_cursor), 1, NameCharForm(c));
        ++m_cursor;
    }
    return check;
}

int TextEntry::OnKey(const int keyCode, const bool down)
{
    if (!down) {
        return KEY_NONE;
    }
    if (keyCode == KEY_ENTER || keyCode == KEY_LINE_FEED) {
        return KEY_FINISH;
    }
    int result = KEY_EDITED;
    if (IsAlphanumericKey(keyCode) || keyCode == KEY_SPACE) {
        // For digits, capitals and the blank the key code equals the ASCII code, so the cast gives
        // the character itself.
        if (InsertChar(static_cast<char>(keyCode)) == NameCharCheck::FULL) {
            result = KEY_FULL;
        }
    } else if (IsOtherCharacterKey(keyCode)) {
        result = KEY_NOT_KEPT;
    } else if (keyCode == KEY_BACKSPACE && m_cursor > 0) {
        // Stepping back first makes the cursor the index of the character to remove: in "ABC" with
        // the cursor at 2, B goes and the cursor ends at 1.
        --m_cursor;
        m_text.erase(static_cast<size_t>(m_cursor), 1);
    }
    RebuildText();
    return result;
}

void TextEntry::OnLeftKey(const bool down)
{
    if (down && m_cursor > 0) {
        --m_cursor;
        RebuildText();
    }
}

void TextEntry::OnRightKey(const bool down)
{
    if (down && m_cursor < static_cast<int>(m_text.size())) {
        ++m_cursor;
        RebuildText();
    }
}

TextEntry::Refused TextEntry::Paste(const std::string& text)
{
    Refused refused;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A line ends a copied line without being part of it; the bytes that go on a UTF-8
        // character were counted with its first.
        if (c == '\r' || c == '\n' || (byte & 0xc0) == 0x80) {
            // The bytes 0xC3 0xA9 of an accented e thus count once: the first goes to InsertChar
            // and the second is skipped.
            continue;
        }
        switch (InsertChar(c)) {
        // The loop goes on after the text is full, so the counts cover the whole paste.
        case NameCharCheck::FULL: ++refused.full; break;
        case NameCharCheck::NOT_KEPT: ++refused.notKept; break;
        case NameCharCheck::TAKEN: break;
        }
    }
    // InsertChar leaves the letters alone, so one rebuild serves the whole paste.
    RebuildText();
    return refused;
}

void TextEntry::RebuildText()
{
    const RCPtr<TextColourizerColourList> colours = new TextColourizerColourList;
    colours->AddColour(Colour(1.0f, 1.0f, 0.2f, 1.0f));
    colours->AddColour(Colour(1.0f, 0.5f, 0.3f, 1.0f));
    colours->AddColour(Colour(0.9f, 1.0f, 0.5f, 1.0f));
    const Text3dMaker* maker = Text3dMaker::Instance();
    const size_t cursor = static_cast<size_t>(m_cursor);
    // Both calls share one colourizer and run in text order, so the colours carry on across the
    // cursor.
    m_before = maker->MakeText(m_text.substr(0, cursor), colours.GetPtr(), false);
    m_widthBefore = GetSolidWidth(m_before.GetPtr());
    m_after = maker->MakeText(m_text.substr(cursor), colours.GetPtr(), false);
    // The gap that DrawLine leaves at the cursor is not part of this width.
    m_totalWidth = m_widthBefore + GetSolidWidth(m_after.GetPtr());
}

void TextEntry::DrawText() { DrawLine(0.25f, -m_totalWidth, 0.25f); }

void TextEntry::DrawLine(const float shift, const float depth, const float cursorGap)
{
    TovuGL::PushMatrix();
    // With a total width of 4, DrawText starts the line at x = -2 - 0.25 = -2.25 and at depth -4,
    // so a longer line stands further back.
    TovuGL::Translate(-0.5f * m_totalWidth - shift, 0.0f, depth);
    if (m_before) {
        m_before->Draw();
    }
    // This step counts from the line's start, so drawing the first letters must leave the matrix
    // as it was. The cursor and the letters after it share the new origin.
    TovuGL::Translate(m_widthBefore + cursorGap, 0.0f, 0.0f);
    DrawCursor();
    if (m_after) {
        m_after->Draw();
    }
    TovuGL::PopMatrix();
}

void TextEntry::DrawCursor()
{
    Engine* engine = Engine::Instance();
    // The frame time comes off on each call, so two cursors drawn in one frame fade twice as fast.
    s_cursorFade -= engine->GetDeltaTime();
    if (s_cursorFade < 0.0f) {
        s_cursorFade = 1.0f;
    }
    if (!m_cursorSolid) {
        return;
    }
    engine->PushColour(1.0f, 1.0f, 1.0f, s_cursorFade);
    m_cursorSolid->Draw();
    engine->PopColour();
}

} // namespace Tovu
