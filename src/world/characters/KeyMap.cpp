/*
 * Turns key presses and releases into calls on a control style, using one map for the event of
 * each key and one for whether it is down. Both are keyed by the lower-case character, so a press
 * of 'W' and a release of 'w' count as the same key.
 */
#include "world/characters/KeyMap.h"

#include "world/characters/ControlStyle.h"

#include <cctype>

namespace Tovu
{

namespace
{

char Lower(char key)
{
    // tolower is undefined for negative values other than EOF, which a signed char can hold.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
}

} // namespace

KeyMap::~KeyMap() = default;

void KeyMap::SetEvent(char key, int event)
{
    if (event >= 0 && event < EVENT_COUNT) {
        m_events[Lower(key)] = event;
    }
}

void KeyMap::SetControlStyle(const RCPtr<ControlStyle>& style)
{
    m_style = style;
}

bool KeyMap::Dispatch(char key, bool down)
{
    const char lower = Lower(key);
    const auto event = m_events.find(lower);
    if (event == m_events.end()) {
        return false;
    }
    // The first use of a key creates its entry as not pressed.
    bool& pressed = m_pressed[lower];
    if (down && pressed) {
        return true;
    }
    pressed = down;
    if (!m_style) {
        return true;
    }
    ControlStyle& style = *m_style;
    switch (event->second) {
    case 0: style.OnUpKey(down); break;
    case 1: style.OnDownKey(down); break;
    case 2: style.OnLeftKey(down); break;
    case 3: style.OnRightKey(down); break;
    case 4: style.OnRedButton(down); break;
    case 5: style.OnBlueButton(down); break;
    case 6: style.OnGreenButton(down); break;
    case 7: style.OnYellowButton(down); break;
    case 8:
    case 9:
    case 10: style.OnSpareButton(event->second - 8, down); break;
    default: style.OnZButton(down); break;
    }
    return true;
}

} // namespace Tovu
