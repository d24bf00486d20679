#pragma once

#include "core/base/Shareable.h"

#include <string>

namespace Tovu
{

// An input event that is not a key or mouse action. A state that wants one tests the event's
// run-time type.
class SpecialEvent : public Shareable
{
public:
    ~SpecialEvent() override = default;
};

// Text pasted from the clipboard (Ctrl+V); the text entry state reads it.
class SpecialEventPaste : public SpecialEvent
{
public:
    explicit SpecialEventPaste(const std::string& text) : m_text(text) {}
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};

} // namespace Tovu
