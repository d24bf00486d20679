#pragma once

#include "world/ControlStyle.h"

namespace Tovu
{

// The action button in the zoo: the avatar it belongs to acts (PetPlayer::DoAction).
class RoadAction : public PlayerAction
{
public:
    // True; without a player that is an avatar nothing happens.
    bool Do() override;
};

} // namespace Tovu
