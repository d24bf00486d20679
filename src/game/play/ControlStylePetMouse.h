#pragma once

#include "world/characters/ControlStyleMovePlayerBase.h"

namespace Tovu
{

// Player 0's control style in the zoo. It does not steer: the play state's mouse pick walks
// the avatar. Its action buttons run the player action on a press.
class ControlStylePetMouse : public ControlStyleMovePlayerBase
{
public:
    // A press runs the player action.
    void OnBlueButton(bool down) override { RunPlayerAction(down); }
    // A press runs the player action.
    void OnGreenButton(bool down) override { RunPlayerAction(down); }
    // Nothing calls it in the zoo: the walking speeds stay as the constructor read them.
    void Reset() override {}
};

} // namespace Tovu
