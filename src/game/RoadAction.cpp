/*
 * Offers the action press to the tutorial box first; one that closes the box never reaches the
 * avatar.
 */
#include "game/RoadAction.h"

#include "zoo/PetPlayer.h"
#include "zoo/TutorialBox.h"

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
