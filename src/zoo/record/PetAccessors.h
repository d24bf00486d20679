#pragma once

namespace Tovu
{

class PetCamera;
class PetPlayer;

// The avatar of a player (0 upward): the Engine's avatar with id player + 1; null when there is
// none. The Engine keeps it alive. (Defined with PetPlayer, in zoo/items: only that folder and
// those above it may call it.)
PetPlayer* GetPlayerObject(int player);
// The play camera of a player: the one of the play state that is current, else the one of the
// state registered as "pet-main"; null outside its viewports or when it is not a PetCamera.
// (Answered by the game's ZooHooks: null without them.)
PetCamera* GetPetCamera(int player);
// Whether the demo plays: the current state is the demo's. (Answered by the game's ZooHooks:
// false without them.)
bool IsDemoMode();

} // namespace Tovu
