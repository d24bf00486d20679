#pragma once

#include "world/EngineRunningBase.h"

namespace Tovu
{

class CharacterGameObject;

// Character 1 of the zoo's "characters" entry: the one the stand-ins give the player.
constexpr int kStandInPlayerId = 1;

// Stands in under "running" for the game's play state until it exists: the engine's running
// state, plus the player's part of a frame. Before the update character 1 is filed in the
// current room, since a portal changes the room without moving the player's filing. After it,
// every other object of the current room whose sphere meets the player's, in id order and
// not removed or dying, gets OnPlayerCollision, until one of them changes the room.
class EsRunningStandIn : public EngineRunningBase
{
public:
    void Update() override;

private:
    void RunPlayerCollisions(CharacterGameObject* player);
};

// Registers the stand-in under "running", in place of the engine's own running state.
void RegisterRunningStandIn();

} // namespace Tovu
