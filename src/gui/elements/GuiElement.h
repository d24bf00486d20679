#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "gui/elements/GuiCommand.h"
#include "runtime/MouseModifiers.h"

#include <string>

namespace Tovu
{

class File;

// What a click runs when the element has no command.
using GuiCallback = void (*)();

// Base of the GUI toolkit: a rectangle in screen cells that is drawn over the current state and
// turns the mouse and keys into clicks. Positions are given as (top, left): row first, then
// column. A screen owns its root elements, passes them its input and calls DrawAndUpdate on each
// root once a frame; containers do the same for their children.
//
// A click runs the first callback or command found going up from the clicked element through
// its parents; the element that has it plays the click sound first.
class GuiElement : public Shareable
{
public:
    GuiElement() = default;
    ~GuiElement() override;
    GuiElement(const GuiElement&) = delete;
    GuiElement& operator=(const GuiElement&) = delete;

    // Draws the element at its absolute position; the base draws nothing.
    virtual void Draw();
    // Reads the element's body from its file form; the base reads nothing and says true.
    virtual bool Load(File* file);
    // The mouse moved to (x, y) window pixels; the base ignores it.
    virtual void OnMouseMove(int x, int y);
    // A mouse button went down or up: presses, releases and clicks.
    virtual void OnMouseButton(bool down, MouseModifiers modifiers);
    // Esc (27) clicks an element whose escape flag is set.
    virtual void OnKey(char key);
    // Held down by a press on it that has not been released yet.
    virtual bool IsPressed() const;
    // Moves the element relative to its parent (or the screen without one).
    virtual void SetPos(float top, float left);
    // Sets the position on the screen only.
    virtual void SetAbsolutePos(float top, float left);
    // Visible, enabled and under the pointer where it is now: a press is tested where it is
    // made, whether or not a frame was drawn since the pointer came there.
    virtual bool IsMouseOver() const;
    // Visible and under the pointer, enabled or not: a greyed button still covers what is behind it.
    bool IsUnderMouse() const;
    // Under the pointer when the element was last drawn: what its hover look goes by.
    bool IsHovered() const { return m_mouseOver; }
    // The element's own action is about to run: plays the click sound.
    virtual void OnClick();
    // A press landed on the element.
    virtual void OnPress();
    // A mouse button went up, wherever it was.
    virtual void OnRelease();
    // The mouse left the element while it was held pressed.
    virtual void OnDragLeave();
    // The mouse came onto the element with a button held down.
    virtual void OnDragEnter();

    // Draws the element, tests the mouse against it and fires its hover and drag hooks: the one
    // call a frame for each root element.
    void DrawAndUpdate();
    // Runs the first action found from here up through the parents.
    void Click();
    // Opens the named data file as a versioned text file and loads the element from it. False,
    // after a report through the file, when it does not open or does not load.
    bool OpenAndLoad(const std::string& fileName);

    void GetPos(float& top, float& left) const;
    void GetAbsolutePos(float& top, float& left) const;
    void SetSize(float width, float height);
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // True when the element and every ancestor are enabled.
    bool IsEnabled() const;
    // Hiding also lets go of the hover and the press.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    // Not owned: the container that holds the element.
    void SetParent(GuiElement* parent) { m_parent = parent; }
    GuiElement* GetParent() const { return m_parent; }
    void SetEscape(bool escape) { m_escape = escape; }
    // Off: a button neither grows under the mouse nor shifts while pressed.
    void SetHoverEffects(bool on) { m_hoverEffects = on; }
    bool HasHoverEffects() const { return m_hoverEffects; }

    // The command becomes the click action and is told its element; the callback goes.
    void SetCommand(const RCPtr<GuiCommand>& command);
    // The function becomes the click action; the command is released.
    void SetCallback(GuiCallback callback);
    const RCPtr<GuiCommand>& GetCommand() const { return m_command; }
    GuiCallback GetCallback() const { return m_callback; }

private:
    // Draws at the position moved down and right by the press offset, then puts back the very
    // position it had.
    void DrawShifted();
    bool HasAction() const { return m_callback != nullptr || m_command; }

    bool m_enabled = true;
    // Under the pointer at the last frame: the hover and drag hooks go by it.
    bool m_mouseOver = false;
    bool m_pressed = false;
    float m_absoluteTop = 0.0f;
    float m_absoluteLeft = 0.0f;
    float m_localTop = 0.0f;
    float m_localLeft = 0.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
    RCPtr<GuiCommand> m_command;
    GuiCallback m_callback = nullptr;
    GuiElement* m_parent = nullptr;
    bool m_visible = true;
    bool m_hoverEffects = true;
    bool m_escape = false;
};

// The window pixel (x, y) falls inside the rectangle of screen cells (top, left, width, height),
// as the GUI tests the mouse; nothing outside the viewport does.
bool IsInCells(int x, int y, float top, float left, float width, float height);

} // namespace Tovu
