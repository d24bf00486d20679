#pragma once

#include "core/base/RCPtr.h"
#include "gui/screens/EngineStateText.h"
#include "gui/elements/GuiButton.h"
#include "gui/elements/GuiTextButton.h"

#include <vector>

namespace Tovu
{

// The title screen: the background, a start button that leads to the game's main menu, an exit
// button (Esc too) that ends the program, and the title song. The game derives its own title
// from it and acts on its time-out.
class EngineStateTitle : public EngineStateText
{
public:
    // No text height; a time-out of 10 s.
    EngineStateTitle();

    // Elapsed time back to 0; activated, the title song (which goes on if it is playing).
    void SetActive(bool active) override;
    // The background picture and the two buttons; the first that fails is reported.
    bool Load() override;
    // The background and the view; no text, and the timer advances in Update only.
    void Draw() override;
    // Both buttons.
    void Draw2d() override;
    // To both buttons.
    void OnMouseMove(int x, int y) override;
    // To both buttons: a press and release on one runs its action.
    void OnMouseButton(bool left, MouseModifiers modifiers) override;
    // Esc presses the exit button.
    void OnKey(int keyCode, bool down) override;

private:
    // The buttons loaded so far, start first.
    std::vector<GuiElement*> Buttons() const;

    RCPtr<GuiTextButton> m_startButton;
    RCPtr<GuiButton> m_exitButton;
};

// The start button's action: the game's main menu at once.
void OnTitleStartButton();

} // namespace Tovu
