/*
 * Runs the pause between stretches of play. Load builds two menus, the player's own and the one
 * for a visited zoo; SetActive picks one of them as m_shown on each entry, and drawing and mouse
 * input go to that one. The menu items call the free functions here, which change the engine's
 * state either directly or through OpenFromPause, which also tells the opened screen where to go
 * next. The picture behind the menu and its camera are borrowed from the play state, which is
 * drawn but not updated.
 */
#include "game/screens/EsPetPaused.h"

#include "game/save/Autosave.h"
#include "game/online/OnlineManager.h"
#include "game/save/PetAccessors.h"
#include "game/play/PetStyle.h"
#include "gui/elements/ScreenStyle.h"
#include "gui/menus/SlidingMenu.h"
#include "runtime/Engine.h"
#include "runtime/EngineScreens.h"
#include "zoo/record/GameScreens.h"
#include "zoo/record/PetPlayerInfo.h"

#include <vector>

namespace Tovu
{

namespace
{

constexpr float MENU_TOP = 5.0f;
constexpr float MENU_LEFT = 8.0f;
// With buttons 2 high this leaves a gap of 0.125 between rows.
constexpr float ROW_SPACE = 2.125f;
constexpr float SLIDE_SECONDS = 0.2f;

// A screen opened from the pause that goes on to next when left.
void OpenFromPause(const char* screen, const char* next)
{
    Engine* engine = Engine::Instance();
    const RCPtr<EngineState> state = engine->GetState(screen);
    if (!state) {
        return;
    }
    // Set before each change because the same screen is opened with different ways on: the
    // achievements return to the pause from their own button but go to the title after a save and
    // quit.
    state->SetNextStateName(next);
    engine->ChangeStateTo(state, StateChange::NOW);
}

} // namespace

void PauseBackToGame() { Engine::Instance()->ChangeState(GameScreen::PET_MAIN, StateChange::NOW); }

void PauseOptions() { OpenFromPause(EngineScreen::OPTIONS, GameScreen::PET_PAUSED); }

void PauseSaveAndQuit()
{
    // The save comes first: when it fails the game stays open and the state unchanged.
    if (!SaveCurrentPlayer()) {
        Engine::Instance()->ReportError("The game could not be saved.");
        return;
    }
    // Saved and left: a quit from here on has nothing more to save.
    SetGameOpen(false);
    OpenFromPause(GameScreen::ACHIEVEMENTS, GameScreen::PET_TITLE);
    OnlineManager::Instance()->SendStats(GetPetPlayerInfo(0));
}

void PauseAchievements() { OpenFromPause(GameScreen::ACHIEVEMENTS, GameScreen::PET_PAUSED); }

void PauseUploadZoo() { Engine::Instance()->ChangeState(GameScreen::PET_UPLOAD, StateChange::NOW); }

void PauseQuitVisit()
{
    SetGameOpen(false);
    Engine::Instance()->ChangeState(GameScreen::PET_TITLE, StateChange::NOW);
}

namespace
{

// The menu from its file with the items' actions in order, placed; null after a report.
RCPtr<GuiMenu> LoadPauseMenu(const char* fileName, const std::vector<GuiCallback>& actions)
{
    // The number of actions is also the least number of items the file must hold, so the loop
    // below finds a child for each: five online, four otherwise.
    const RCPtr<GuiMenu> menu =
        LoadSlidingMenu(fileName, "Pause menu", static_cast<int>(actions.size()), 10.0f, 2.0f);
    if (!menu) {
        return nullptr;
    }
    for (size_t i = 0; i < actions.size(); ++i) {
        menu->GetChild(static_cast<int>(i))->SetCallback(actions[i]);
    }
    menu->SetPos(MENU_TOP, MENU_LEFT);
    return menu;
}

} // namespace

bool EsPetPaused::Load()
{
    std::vector<GuiCallback> actions = {&PauseBackToGame, &PauseOptions, &PauseSaveAndQuit, &PauseAchievements};
    // One flag chooses both the fifth action and the file with the fifth item; the two must stay
    // in step.
    const bool online = IsServerNamed();
    if (online) {
        actions.push_back(&PauseUploadZoo);
    }
    m_menu = LoadPauseMenu(online ? "pet-pause-menu-online.txt" : "pet-pause-menu.txt", actions);
    m_visitMenu = LoadPauseMenu("pet-pause-menu-visit.txt",
                                {&PauseBackToGame, &PauseOptions, &PauseQuitVisit, &PauseAchievements});
    // A plain pointer into a menu owned by m_menu, set again here because loading replaces the
    // menus.
    m_shown = m_menu.GetPtr();
    return m_menu && m_visitMenu;
}

void EsPetPaused::SetActive(const bool active)
{
    EngineState::SetActive(active);
    if (!active) {
        return;
    }
    AutosaveNow();
    const PetPlayerInfo* player = GetPetPlayerInfo(0);
    // Chosen on each entry, since the record may be a visit's one time and the player's the next.
    // Without a record the player's menu is shown.
    m_shown = player && player->IsNoSave() ? m_visitMenu.GetPtr() : m_menu.GetPtr();
    if (m_shown) {
        SlideInMenu(m_shown, ROW_SPACE, SLIDE_SECONDS, 0.0f);
    }
}

void EsPetPaused::Draw()
{
    Engine* engine = Engine::Instance();
    engine->PushColour(0.5f, 0.5f, 1.0f, 1.0f);
    if (const RCPtr<EngineState> play = engine->GetState(GameScreen::PET_MAIN)) {
        play->Draw();
    }
    // Taken off before the hearts, which are drawn in their own colours.
    engine->PopColour();
    if (auto* style = dynamic_cast<PetStyle*>(GetScreenStyle())) {
        style->DrawHearts();
    }
}

Camera* EsPetPaused::GetCamera()
{
    const RCPtr<EngineState> play = Engine::Instance()->GetState(GameScreen::PET_MAIN);
    return play ? play->GetCamera() : nullptr;
}

void EsPetPaused::Update() { OnlineManager::Instance()->Update(); }

void EsPetPaused::Draw2d()
{
    if (m_shown) {
        m_shown->DrawAndUpdate();
    }
}

void EsPetPaused::OnMouseMove(const int x, const int y)
{
    if (m_shown) {
        m_shown->OnMouseMove(x, y);
    }
}

void EsPetPaused::OnMouseButton(const bool left, const MouseModifiers modifiers)
{
    if (m_shown) {
        m_shown->OnMouseButton(left, modifiers);
    }
}

} // namespace Tovu
