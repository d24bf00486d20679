/*
 * Shows the pause menu over the game, which is drawn but not updated here. Load ties each menu row
 * to a free function, entry autosaves and slides the menu in, and the mouse events are passed to
 * the menu. Each row's function changes the engine's state, some through OpenFromPause, which
 * first tells the target screen where to go when left. The view and the camera are borrowed from
 * the "pet-main" state.
 */
#include "game/EsPetPaused.h"

#include "game/Autosave.h"
#include "game/OnlineManager.h"
#include "game/PetAccessors.h"
#include "game/PetStyle.h"
#include "gui/ScreenStyle.h"
#include "gui/SlidingMenu.h"
#include "runtime/Engine.h"
#include "zoo/PetPlayerInfo.h"

namespace Tovu
{

namespace
{

// The rows both menus share; the online menu has one more, so the upload action has to stay last.
constexpr int PAUSE_ITEMS = 4;
constexpr float MENU_TOP = 5.0f;
constexpr float MENU_LEFT = 8.0f;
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
    // Set at each opening, since one state serves several rows: "achievements" leads back to
    // "pet-paused" from one and on to "pet-title" from another.
    state->SetNextStateName(next);
    engine->ChangeStateTo(state, Engine::CHANGE_NOW);
}

} // namespace

void PauseBackToGame() { Engine::Instance()->ChangeState("pet-main", Engine::CHANGE_NOW); }

void PauseOptions() { OpenFromPause("options", "pet-paused"); }

void PauseSaveAndQuit()
{
    // A failed save ends here, with the game still open and the pause still showing.
    if (!SaveCurrentPlayer()) {
        Engine::Instance()->ReportError("The game could not be saved.");
        return;
    }
    // Saved and left: a quit from here on has nothing more to save.
    SetGameOpen(false);
    OpenFromPause("achievements", "pet-title");
    OnlineManager::Instance()->SendStats(GetPetPlayerInfo(0));
}

void PauseAchievements() { OpenFromPause("achievements", "pet-paused"); }

void PauseUploadZoo() { Engine::Instance()->ChangeState("pet-upload", Engine::CHANGE_NOW); }

bool EsPetPaused::Load()
{
    const bool online = IsServerNamed();
    const int items = online ? PAUSE_ITEMS + 1 : PAUSE_ITEMS;
    m_menu = LoadSlidingMenu(online ? "pet-pause-menu-online.txt" : "pet-pause-menu.txt", "Pause menu", items,
                             10.0f, 2.0f);
    if (!m_menu) {
        return false;
    }
    // Row i of the menu file gets actions[i], so both must keep the same order. Offline the loop
    // ends after 4 rows and PauseUploadZoo is left out.
    const GuiCallback actions[PAUSE_ITEMS + 1] = {&PauseBackToGame, &PauseOptions, &PauseSaveAndQuit,
                                                  &PauseAchievements, &PauseUploadZoo};
    for (int i = 0; i < items; ++i) {
        m_menu->GetChild(i)->SetCallback(actions[i]);
    }
    m_menu->SetPos(MENU_TOP, MENU_LEFT);
    return true;
}

void EsPetPaused::SetActive(const bool active)
{
    EngineState::SetActive(active);
    if (active) {
        // Runs on each entry, so also on coming back from the options, and whether or not the menu
        // was loaded.
        AutosaveNow();
    }
    if (active && m_menu) {
        SlideInMenu(m_menu.GetPtr(), ROW_SPACE, SLIDE_SECONDS, 0.0f);
    }
}

void EsPetPaused::Draw()
{
    Engine* engine = Engine::Instance();
    engine->PushColour(0.5f, 0.5f, 1.0f, 1.0f);
    if (const RCPtr<EngineState> play = engine->GetState("pet-main")) {
        play->Draw();
    }
    // Popped before the hearts, so that only the play view is tinted.
    engine->PopColour();
    if (auto* style = dynamic_cast<PetStyle*>(GetScreenStyle())) {
        style->DrawHearts();
    }
}

Camera* EsPetPaused::GetCamera()
{
    const RCPtr<EngineState> play = Engine::Instance()->GetState("pet-main");
    return play ? play->GetCamera() : nullptr;
}

// Play's own update does not run during the pause, so the online link gets its call from here.
void EsPetPaused::Update() { OnlineManager::Instance()->Update(); }

void EsPetPaused::Draw2d()
{
    if (m_menu) {
        m_menu->DrawAndUpdate();
    }
}

void EsPetPaused::OnMouseMove(const int x, const int y)
{
    if (m_menu) {
        m_menu->OnMouseMove(x, y);
    }
}

void EsPetPaused::OnMouseButton(const bool left, const bool ctrl, const bool shift)
{
    if (m_menu) {
        m_menu->OnMouseButton(left, ctrl, shift);
    }
}

} // namespace Tovu
