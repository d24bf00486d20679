/*
 * Runs the options menu, whose four items are bound to free functions that change a setting and
 * save it straight away. Sound and music act on the SoundPlayer at once, while the window mode is
 * only written to the settings. Draw2d keeps no copy of the current choices: it reads the player's
 * volumes and the setting on each frame, so icons, caption and restart notice follow a click
 * without being told.
 */
#include "gui/screens/EngineStateOptions.h"

#include "core/state/GameState.h"
#include "core/files/Localise.h"
#include "core/base/StringUtils.h"
#include "gui/elements/GuiComposite.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/ScreenStyle.h"
#include "gui/menus/SlidingMenu.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "runtime/SoundPlayer.h"

namespace Tovu
{

namespace
{

// The size of the action table and the number of items asked of the menu file; the two must stay
// equal.
constexpr int ITEMS = 4;
// Has to match the place of OptionsToggleFullscreen in the action table and of its line in the
// menu file.
constexpr int SCREEN_MODE_ITEM = 2;
constexpr float MENU_TOP = 3.0f;

// Saves the player setting at once; a failed save keeps the value for the run and says so.
void SaveSetting(const std::string& key, const std::string& value)
{
    Engine* engine = Engine::Instance();
    if (!engine->GetGameState()->SetValue(key, value, true)) {
        engine->ReportError("Couldn't save the options in gs.cfg.");
    }
}

// 1 when the volume is 0, else 0: a switch between silent and full, whatever it was.
float Toggled(const float volume) { return volume == 0.0f ? 1.0f : 0.0f; }

} // namespace

// Any value other than "y" counts as a window.
bool IsFullscreenSet() { return Engine::Instance()->GetGameState()->GetValue("fullscreen") == "y"; }

void OptionsToggleSound()
{
    const RCPtr<SoundPlayer> player = Engine::Instance()->GetSoundPlayer();
    if (!player) {
        return;
    }
    // The player's own volume is the source of the toggle, not the saved setting: 0.3 becomes 0,
    // and the next click gives 1. The change is heard even if the save then fails.
    const float volume = Toggled(player->GetWavVolume());
    player->SetWavVolume(volume);
    SaveSetting("sound", ToString(volume));
}

void OptionsToggleMusic()
{
    const RCPtr<SoundPlayer> player = Engine::Instance()->GetSoundPlayer();
    if (!player) {
        return;
    }
    const float volume = Toggled(player->GetSongVolume());
    player->SetSongVolume(volume);
    SaveSetting("music", ToString(volume));
}

// Only the setting changes here; the display stays as it is, and Draw2d shows the notice about it.
void OptionsToggleFullscreen() { SaveSetting("fullscreen", IsFullscreenSet() ? "n" : "y"); }

void OptionsBack()
{
    Engine* engine = Engine::Instance();
    // The target is taken from the state that is current at the click, so the opener must have set
    // it on this screen beforehand.
    engine->ChangeState(engine->GetCurrentState()->GetNextStateName(), StateChange::NOW);
}

bool EngineStateOptions::Load()
{
    Engine* engine = Engine::Instance();
    Background().SetTexture(engine->GetConfigValue("paused_bg"), "");
    const float x1 = engine->GetConfigFloat("pool_choose_button_x1");
    m_rowSpace = engine->GetConfigFloat("pool_choose_button_h_space");
    // With an adjustment of 0 this gives 3.3: the sound icon then spans 3.3 to 5.3 and the music
    // icon 5.55 to 7.55.
    m_iconTop = 2.3f + engine->GetConfigFloat("icon-y-adjust") + 1.0f;

    m_menu = LoadSlidingMenu("options-menu.txt", "Options menu", ITEMS);
    if (!m_menu) {
        return false;
    }
    // In the order of the menu file, since items are matched to actions by position alone.
    const GuiCallback actions[ITEMS] = {&OptionsToggleSound, &OptionsToggleMusic, &OptionsToggleFullscreen, &OptionsBack};
    for (int i = 0; i < ITEMS; ++i) {
        m_menu->GetChild(i)->SetCallback(actions[i]);
    }
    m_menu->SetPos(MENU_TOP, x1);
    // The item is expected to be a composite holding a text button first. If it has another form,
    // the pointer stays null and Draw2d leaves the caption alone.
    const RCPtr<GuiElement> item = m_menu->GetChild(SCREEN_MODE_ITEM);
    if (auto* sendable = dynamic_cast<GuiComposite*>(item.GetPtr()); sendable && sendable->GetNumChildren() > 0) {
        if (auto* button = dynamic_cast<GuiTextButton*>(sendable->GetChild(0).GetPtr())) {
            m_screenModeItem = button;
            // Kept apart from the shown caption, so that each new mode is appended to the plain
            // name and not to the previous mode.
            m_screenModeName = button->GetCaption().GetText();
        }
    }
    return m_soundIcon.SetTexture("sound.bmp", "gui-round-1-a.bmp") &&
           m_noSoundIcon.SetTexture("no-sound.bmp", "gui-round-1-a.bmp");
}

void EngineStateOptions::SetActive(const bool active)
{
    EngineStateText::SetActive(active);
    Engine* engine = Engine::Instance();
    // Done on entering and on leaving alike, so no shaking carries over into or out of the menu.
    engine->GetEarthQuake().Reset();
    engine->SetPaused(active);
    if (active && m_menu) {
        SlideInMenu(m_menu.GetPtr(), m_rowSpace);
    }
}

void EngineStateOptions::Draw() { DrawScreenStyleOnly(); }

void EngineStateOptions::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    // Only this screen changes the setting, so the first look is the mode the program started in.
    if (!m_startModeKnown) {
        // Taken once and never refreshed, since the notice below compares against it for as long
        // as this object lives.
        m_startModeKnown = true;
        m_startedFullscreen = IsFullscreenSet();
    }
    if (m_screenModeItem) {
        // The item says the mode chosen: the program's next start opens in it.
        const std::string mode = Localise(IsFullscreenSet() ? "$$$41" : "$$$42");
        const std::string caption = m_screenModeName + ": " + mode;
        // The text is set only when it differs, which spares the button a new caption on every
        // frame.
        if (m_screenModeItem->GetCaption().GetText() != caption) {
            m_screenModeItem->SetText(caption);
        }
    }
    if (m_menu) {
        m_menu->DrawAndUpdate();
    }
    // Without a sound player there are no volumes to show, so both icons are left out.
    if (const RCPtr<SoundPlayer> player = Engine::Instance()->GetSoundPlayer()) {
        const float top = m_iconTop;
        const float left = 18.5f;
        const float right = 20.5f;
        (player->GetWavVolume() > 0.0f ? m_soundIcon : m_noSoundIcon).Draw(top, left, top + 2.0f, right);
        (player->GetSongVolume() > 0.0f ? m_soundIcon : m_noSoundIcon).Draw(top + 2.25f, left, top + 4.25f, right);
    }
    // Switching the mode twice brings the setting back to its first value, and the notice
    // disappears again.
    if (IsFullscreenSet() != m_startedFullscreen) {
        Engine::Instance()->GetTextWriter()->PrintCentre(15.0f, Localise("$$$5").c_str());
    }
    DrawScreenStyleOverlayForeground();
}

void EngineStateOptions::OnMouseButton(const bool left, const MouseModifiers /*modifiers*/)
{
    if (m_menu) {
        m_menu->OnMouseButton(left, MouseModifiers{});
    }
}

} // namespace Tovu
