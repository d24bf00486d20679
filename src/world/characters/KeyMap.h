#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"

#include <map>

namespace Tovu
{

class ControlStyle;

// Keyboard characters mapped to control events of one control style. Event numbers: 0 up,
// 1 down, 2 left, 3 right, 4 red, 5 blue, 6 green, 7 yellow, 8-10 the spare buttons, 11 Z.
class KeyMap : public Shareable
{
public:
    enum { EVENT_COUNT = 12 };

    ~KeyMap() override;

    // Letters are stored in lower case; an event outside 0-11 is ignored.
    void SetEvent(char key, int event);
    void SetControlStyle(const RCPtr<ControlStyle>& style);

    // False for a key the map does not name. A held key reaches the style once however often
    // the keyboard repeats it, and its release once.
    bool Dispatch(char key, bool down);

private:
    std::map<char, int> m_events;
    std::map<char, bool> m_pressed;
    RCPtr<ControlStyle> m_style;
};

} // namespace Tovu
