/*
 * Turns a rectangle of screen cells into something that can be hovered, pressed and clicked. A
 * button press marks the element when the pointer is on it, and a release over it then runs Click,
 * which looks up through the parents for a callback or command. DrawAndUpdate draws first, then
 * updates the hover flag and fires the drag hooks from the change since the last frame. Enabling
 * is asked along the whole parent chain, while visibility is the element's own flag.
 */
#include "gui/elements/GuiElement.h"

#include "core/files/File.h"
#include "gui/elements/GuiCommand.h"
#include "gui/elements/GuiCommandHistory.h"
#include "runtime/Engine.h"

#include <cmath>

namespace Tovu
{

namespace
{

constexpr char KEY_ESCAPE = 27;
// The mouse test maps the screen to 24 columns shifted by half a cell and 16 rows shifted by a
// tenth.
constexpr float COLUMNS = 24.0f;
constexpr float ROWS = 16.0f;
constexpr float COLUMN_SHIFT = 0.5f;
constexpr float ROW_SHIFT = 0.1f;
constexpr float DISABLED_ALPHA = 0.4f;

// The setting is read on the first shifted draw and kept, so a later change to it has no effect.
float PressOffset()
{
    static const float offset = Engine::Instance()->GetConfigFloat("gui_select_offset");
    return offset;
}

} // namespace

GuiElement::~GuiElement()
{
    // A command given to another element since then points there, and that link must survive this
    // element.
    if (m_command && m_command->GetElement() == this) {
        m_command->SetElement(nullptr);
    }
}

void GuiElement::Draw()
{
}

bool GuiElement::Load(File* /*file*/)
{
    return true;
}

void GuiElement::OnMouseMove(int /*x*/, int /*y*/)
{
}

void GuiElement::OnMouseButton(const bool down, const MouseModifiers /*modifiers*/)
{
    if (!m_visible) {
        return;
    }
    if (down) {
        m_pressed = IsMouseOver();
        if (m_pressed) {
            OnPress();
        }
    } else {
        OnRelease();
        // A click needs both ends on the element: a press that is dragged off and released
        // elsewhere runs nothing, and so does a release whose press began elsewhere.
        const bool click = m_pressed && IsMouseOver();
        // Cleared before Click, so that an action asking IsPressed finds the element released.
        m_pressed = false;
        if (click) {
            Click();
        }
    }
    // The drag hooks of every element ask for the last button that any of them received.
    SetLeftButtonDown(down);
}

void GuiElement::OnKey(const char key)
{
    if (key == KEY_ESCAPE && m_escape) {
        Click();
    }
}

bool GuiElement::IsPressed() const
{
    return m_pressed;
}

void GuiElement::SetPos(const float top, const float left)
{
    m_localTop = top;
    m_localLeft = left;
    float parentTop = 0.0f;
    float parentLeft = 0.0f;
    if (m_parent) {
        m_parent->GetAbsolutePos(parentTop, parentLeft);
    }
    // The call is virtual, so a container moved this way takes its children along.
    SetAbsolutePos(parentTop + top, parentLeft + left);
}

void GuiElement::SetAbsolutePos(const float top, const float left)
{
    m_absoluteTop = top;
    m_absoluteLeft = left;
}

bool GuiElement::IsMouseOver() const
{
    return IsEnabled() && IsUnderMouse();
}

bool GuiElement::IsUnderMouse() const
{
    return m_visible && IsInCells(GetMouseX(), GetMouseY(), m_absoluteTop, m_absoluteLeft, m_width, m_height);
}

void GuiElement::OnClick()
{
    static const std::string sound = Engine::Instance()->GetConfigValue("gui_element_click_wav");
    Engine::Instance()->PlayWav(sound, 1.0f);
}

void GuiElement::OnPress()
{
}

void GuiElement::OnRelease()
{
}

void GuiElement::OnDragLeave()
{
}

void GuiElement::OnDragEnter()
{
}

void GuiElement::DrawAndUpdate()
{
    if (!m_visible) {
        return;
    }
    Engine* engine = Engine::Instance();
    const int width = engine->GetViewportWidth();
    const int height = engine->GetViewportHeight();
    const int mx = GetMouseX();
    const int my = GetMouseY();
    const bool outside = mx < 0 || my < 0 || mx > width || my > height;
    // Leaving the viewport drops the press without OnDragLeave, and a release after coming back
    // does not click.
    if (outside) {
        m_mouseOver = false;
        m_pressed = false;
    }

    if (!IsEnabled()) {
        // Greyed once: an element inside a disabled container is drawn through the container's
        // colour already.
        const bool greyed = m_parent == nullptr || m_parent->IsEnabled();
        if (greyed) {
            engine->PushColour(1.0f, 1.0f, 1.0f, DISABLED_ALPHA);
        }
        Draw();
        if (greyed) {
            engine->PopColour();
        }
        m_mouseOver = false;
        return;
    }
    if (outside) {
        Draw();
        return;
    }

    // Tests the element's own rectangle, not the virtual IsMouseOver, so a container's hover goes
    // by its size and not by its children.
    const bool over = IsInCells(mx, my, m_absoluteTop, m_absoluteLeft, m_width, m_height);
    if (!m_mouseOver && !over) {
        // Held down off the element, it stays shifted whatever its hover effects.
        if (m_pressed) {
            DrawShifted();
        } else {
            Draw();
        }
        return;
    }
    if (m_pressed && m_hoverEffects) {
        DrawShifted();
    } else {
        Draw();
    }

    // Updated only after drawing, so Draw sees the hover state of the frame before. The old value
    // tells an entry from a stay: OnDragEnter fires once for each time the pointer comes on.
    const bool overBefore = m_mouseOver;
    m_mouseOver = over;
    if (!over) {
        if (overBefore && m_pressed) {
            OnDragLeave();
        }
    } else if (!overBefore && IsLeftButtonDown()) {
        OnDragEnter();
    }
}

void GuiElement::DrawShifted()
{
    // The position is saved because adding and then subtracting a float offset could leave a small
    // error that grows with each frame.
    const float top = m_absoluteTop;
    const float left = m_absoluteLeft;
    const float offset = PressOffset();
    SetAbsolutePos(top + offset, left + offset);
    Draw();
    SetAbsolutePos(top, left);
}

void GuiElement::Click()
{
    // A button with no action inside a container that has a callback makes the container the
    // actor: its OnClick and its callback run, not the button's.
    GuiElement* actor = this;
    while (actor && !actor->HasAction()) {
        actor = actor->m_parent;
    }
    if (!actor) {
        return;
    }
    actor->OnClick();
    if (actor->m_callback) {
        actor->m_callback();
        return;
    }
    // Held here: the command may replace itself on its element while it runs.
    const RCPtr<GuiCommand> command = actor->m_command;
    GuiCommandHistory::Instance()->Do(command);
}

bool GuiElement::OpenAndLoad(const std::string& fileName)
{
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Failed to open file");
        return false;
    }
    if (!Load(&file)) {
        file.ReportError("Couldn't load GUI element.");
        return false;
    }
    return true;
}

void GuiElement::GetPos(float& top, float& left) const
{
    top = m_localTop;
    left = m_localLeft;
}

void GuiElement::GetAbsolutePos(float& top, float& left) const
{
    top = m_absoluteTop;
    left = m_absoluteLeft;
}

void GuiElement::SetSize(const float width, const float height)
{
    m_width = width;
    m_height = height;
}

bool GuiElement::IsEnabled() const
{
    for (const GuiElement* e = this; e; e = e->m_parent) {
        if (!e->m_enabled) {
            return false;
        }
    }
    return true;
}

void GuiElement::SetVisible(const bool visible)
{
    m_visible = visible;
    // Without this, an element hidden while held and shown again would still count the old press,
    // and the next release over it would click.
    if (!visible) {
        m_mouseOver = false;
        m_pressed = false;
    }
}

// Both bounds are exclusive. In an 800 by 600 viewport, the rectangle top 2, left 3, width 4,
// height 1 has row bounds 71 and 108 and column bounds 83 and 216, so it takes y from 72 to 107
// and x from 84 to 215.
bool IsInCells(const int x, const int y, const float top, const float left, const float width, const float height)
{
    Engine* engine = Engine::Instance();
    const int viewWidth = engine->GetViewportWidth();
    const int viewHeight = engine->GetViewportHeight();
    if (x < 0 || y < 0 || x > viewWidth || y > viewHeight) {
        return false;
    }
    // Pixel bounds truncated towards zero, kept as floats so that a position far off the screen
    // compares instead of overflowing an int.
    const float w = static_cast<float>(viewWidth);
    const float h = static_cast<float>(viewHeight);
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    return std::trunc(h * (top - ROW_SHIFT) / ROWS) < py && py < std::trunc(h * (top + height - ROW_SHIFT) / ROWS) &&
           std::trunc(w * (left - COLUMN_SHIFT) / COLUMNS) < px &&
           px < std::trunc(w * (left + width - COLUMN_SHIFT) / COLUMNS);
}

void GuiElement::SetCommand(const RCPtr<GuiCommand>& command)
{
    // The old command is let go before the new one is linked, so setting the same command again
    // leaves it pointing here.
    if (m_command && m_command->GetElement() == this) {
        m_command->SetElement(nullptr);
    }
    m_command = command;
    m_callback = nullptr;
    if (m_command) {
        m_command->SetElement(this);
    }
}

void GuiElement::SetCallback(const GuiCallback callback)
{
    // Must come first, as SetCommand also clears the callback. Between them the two setters keep
    // at most one action on an element.
    SetCommand(nullptr);
    m_callback = callback;
}

} // namespace Tovu
