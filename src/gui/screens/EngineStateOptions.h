#pragma once

#include "core/base/RCPtr.h"
#include "gui/screens/EngineStateText.h"
#include "gui/menus/GuiMenu.h"
#include "render/textures/TexturedQuad.h"

#include <string>

namespace Tovu
{

class GuiTextButton;

// "options": switches the sound effects and the music on or off and chooses between fullscreen
// and window, each saved to the player settings at once; the back item returns to the state
// named by the next-state name, which the opener sets. The Engine is paused while it is shown.
//
// Its menu file "options-menu.txt" (the menu form) holds at least four items, in the order
// sound, music, window mode, back.
class EngineStateOptions : public EngineStateText
{
public:
    // Pauses the Engine while active, resumes it after; activated, the items slide in from
    // below one after the other.
    void SetActive(bool active) override;
    // The background, the menu with its four actions and the two icons; false after a report
    // when the menu file is missing, malformed or short, or an icon does not load.
    bool Load() override;
    // The screen style alone.
    void Draw() override;
    // The menu, its window-mode item naming the mode chosen (its caption, ": " and text 41
    // for fullscreen or 42 for a window), the sound and music rows' icons, and the restart
    // notice (text 5) while the window-mode setting differs from the one the program started
    // with.
    void Draw2d() override;
    // To the menu.
    void OnMouseButton(bool left, MouseModifiers modifiers) override;

    GuiMenu* GetMenu() const { return m_menu.GetPtr(); }
    const TexturedQuad& GetSoundIcon() const { return m_soundIcon; }
    const TexturedQuad& GetNoSoundIcon() const { return m_noSoundIcon; }

private:
    RCPtr<GuiMenu> m_menu;
    // The window-mode item's button, which belongs to the menu, and its caption as loaded.
    GuiTextButton* m_screenModeItem = nullptr;
    std::string m_screenModeName;
    TexturedQuad m_soundIcon;
    TexturedQuad m_noSoundIcon;
    float m_rowSpace = 0.0f;
    // The sound row's top; the music row's is 2.25 below.
    float m_iconTop = 0.0f;
    bool m_startModeKnown = false;
    bool m_startedFullscreen = false;
};

// True when the player setting "fullscreen" is "y".
bool IsFullscreenSet();

// The menu items' actions, in menu order.
void OptionsToggleSound();
void OptionsToggleMusic();
void OptionsToggleFullscreen();
void OptionsBack();

} // namespace Tovu
