/*
 * Gives each press to one taker only: when the hint box takes it, the avatar's action is skipped.
 */
#include "game/play/RoadAction.h"

#include "zoo/items/PetPlayer.h"
#include "zoo/view/TutorialBox.h"

namespace Tovu
{

bool RoadAction::Do()
{
    if (TutorialBox::Instance()->PressClose()) {
        return true;
    }
    if (PetPlayer* player = dynamic_cast<PetPlayer*>(GetPlayer().GetPtr())) {
        player->DoAction();
    }
    return true;
}

} // namespace Tovu
