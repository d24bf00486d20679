/*
 * Ends the game once the herbivore count is 0 or less, filling and locking the hint box before the
 * fade starts, and tells the caller whether it did.
 */
#include "zoo/pets/GameLoss.h"

#include "runtime/Engine.h"
#include "zoo/items/PetCounters.h"
#include "zoo/record/GameScreens.h"
#include "zoo/view/TutorialBox.h"

namespace Tovu
{

bool EndGameIfNoHerbivores(const std::string& notice)
{
    if (GetNumHerbivorePets() > 0) {
        return false;
    }
    TutorialBox* box = TutorialBox::Instance();
    box->Clear();
    box->AddText(notice);
    box->Lock();
    Engine::Instance()->ChangeState(GameScreen::PET_GAME_OVER, StateChange::FADE_OUT);
    return true;
}

} // namespace Tovu
