#include "game/RoadAction.h"

#include "game/PetPlayer.h"

namespace Tovu
{

bool RoadAction::Do()
{
    if (PetPlayer* player = dynamic_cast<PetPlayer*>(GetPlayer().GetPtr())) {
        player->DoAction();
    }
    return true;
}

} // namespace Tovu
