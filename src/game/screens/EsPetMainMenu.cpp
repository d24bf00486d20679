/*
 * Builds the main menu and carries out its items. Load picks the menu file and the callbacks by
 * whether a server is named, and each callback sends the engine to another state. SetActive
 * prepares every entry: it slides the menu in, clears the player records and starts the time-out
 * that ends in the demo.
 */
#include "game/screens/EsPetMainMenu.h"

#include "core/state/GameState.h"
#include "game/online/OnlineManager.h"
#include "gui/screens/EngineStateChoosePlayer.h"
#include "gui/screens/EngineStateGetPlayerName.h"
#include "gui/elements/ScreenStyle.h"
#include "gui/menus/SlidingMenu.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "runtime/EngineScreens.h"
#include "runtime/GameHooks.h"
#include "runtime/PlayerNames.h"
#include "runtime/Shell.h"
#include "zoo/record/GameScreens.h"

#include <iostream>

namespace Tovu
{

namespace
{

// The items without a server; a named one adds the list of zoos, which makes five.
constexpr int MAIN_MENU_ITEMS = 4;

} // namespace

// Starts a one-player game by way of a profile: with names on record the player chooses one, and
// with none is asked for a new one.
void PlayCallback()
{
    Engine* engine = Engine::Instance();
    if (auto* choose = dynamic_cast<EngineStateChoosePlayer*>(engine->GetState(EngineScreen::CHOOSE_PLAYER).GetPtr())) {
        choose->SetNumPlayers(1);
    }
    PlayerNames* names = PlayerNames::Instance();
    // Loaded at each press, before the count below decides between the two screens.
    names->Load();
    if (names->GetNumNames() > 0) {
        engine->ChangeState(EngineScreen::CHOOSE_PLAYER, StateChange::NOW);
        return;
    }
    engine->ChangeState(EngineScreen::GET_NAME, StateChange::NOW);
    if (auto* getName = dynamic_cast<EngineStateGetPlayerName*>(engine->GetState(EngineScreen::GET_NAME).GetPtr())) {
        getName->SetPlayerIndex(0);
    }
}

void OnlineZoosCallback() { Engine::Instance()->ChangeState(GameScreen::PET_LIST_ZOOS, StateChange::NOW); }

void PlayerMaintCallback() { Engine::Instance()->ChangeState(EngineScreen::PLAYER_MAINT, StateChange::NOW); }

void OptionsCallback()
{
    Engine* engine = Engine::Instance();
    // The options screen is told at each press to go on to the main menu when it is left. This
    // comes before the change, so the target is set by the time the screen opens.
    if (const RCPtr<EngineState> options = engine->GetState(EngineScreen::OPTIONS)) {
        options->SetNextStateName(GetMainMenuStateName());
    }
    engine->ChangeState(EngineScreen::OPTIONS, StateChange::NOW);
}

bool EsPetMainMenu::Load()
{
    // The one answer picks the file, the item count and the callbacks together, so that the three
    // agree. It is asked at loading: a server named later does not change a menu already built.
    const bool online = IsServerNamed();
    const int items = online ? MAIN_MENU_ITEMS + 1 : MAIN_MENU_ITEMS;
    m_menu = LoadSlidingMenu(online ? "pet-main-menu-online.txt" : "pet-main-menu.txt", "Main menu", items);
    if (!m_menu) {
        return false;
    }
    // Quit stays the last item: online, the list of zoos comes before it.
    const GuiCallback offline[MAIN_MENU_ITEMS] = {&PlayCallback, &PlayerMaintCallback, &OptionsCallback, &RequestQuit};
    const GuiCallback withServer[MAIN_MENU_ITEMS + 1] = {&PlayCallback, &PlayerMaintCallback, &OptionsCallback,
                                                         &OnlineZoosCallback, &RequestQuit};
    // Items and callbacks are paired by position alone, so the tables must follow the order in the
    // menu files. Item 3, counted from 0, quits offline but opens the list of zoos online, where
    // quitting is item 4.
    for (int i = 0; i < items; ++i) {
        m_menu->GetChild(i)->SetCallback(online ? withServer[i] : offline[i]);
    }
    m_menu->SetPos(4.0f, Engine::Instance()->GetConfigFloat("pool_choose_button_x1"));
    return true;
}

void EsPetMainMenu::SetActive(const bool active)
{
    std::cout << "MAIN MENU!! active: " << (active ? 1 : 0) << std::endl;
    EngineStateText::SetActive(active);
    Engine* engine = Engine::Instance();
    // Read on the first call, even one that deactivates, and kept for every later slide.
    if (!m_rowSpaceRead) {
        m_rowSpaceRead = true;
        m_rowSpace = engine->GetConfigFloat("pool_choose_button_h_space");
    }
    if (!active) {
        return;
    }
    engine->PlayWav(engine->GetConfigValue("portal"), 1.0f);
    if (m_menu) {
        SlideInMenu(m_menu.GetPtr(), m_rowSpace);
    }
    // No profile stays chosen in the menu: the records of the last game are dropped before another
    // is picked.
    engine->GetGameState()->ClearPlayerInfos();
    SetTimeout(20.0f);
    // The state outlives a visit, so time left from an earlier one would otherwise shorten this
    // wait of 20.
    SetElapsedTime(0.0f);
}

void EsPetMainMenu::Draw() { DrawScreenStyleOnly(); }

void EsPetMainMenu::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    if (m_menu) {
        m_menu->DrawAndUpdate();
    }
    Engine::Instance()->GetTextWriter()->PrintNoShadow(22.0f, 0.0f, "v.1.0");
    DrawScreenStyleOverlayForeground();
}

void EsPetMainMenu::OnMouseMove(const int x, const int y)
{
    if (m_menu) {
        m_menu->OnMouseMove(x, y);
    }
}

void EsPetMainMenu::OnMouseButton(const bool left, const MouseModifiers modifiers)
{
    if (m_menu) {
        m_menu->OnMouseButton(left, modifiers);
    }
}

// Leaves for the demo when the wait set in SetActive runs out; coming back through SetActive
// starts it afresh.
void EsPetMainMenu::OnTimeout() { Engine::Instance()->ChangeState(GameScreen::PET_DEMO, StateChange::NOW); }

} // namespace Tovu
