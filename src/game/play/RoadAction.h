#pragma once

#include "world/characters/ControlStyle.h"

namespace Tovu
{

// The action button in the zoo: a showing hint box takes the press (it advances or closes);
// otherwise the avatar it belongs to acts (PetPlayer::DoAction).
class RoadAction : public PlayerAction
{
public:
    // True; without a player that is an avatar nothing happens.
    bool Do() override;
};

} // namespace Tovu
