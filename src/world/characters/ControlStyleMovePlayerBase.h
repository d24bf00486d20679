#pragma once

#include "world/characters/ControlStyle.h"

namespace Tovu
{

// A control style that moves its player with the speeds of the settings "player_rot_vel",
// "player_fwd_vel_run", "player_fwd_vel_walk" and "player_walk_accel".
class ControlStyleMovePlayerBase : public ControlStyle
{
public:
    ControlStyleMovePlayerBase();

    // Reads the four speeds anew.
    void Reset() override;

    float GetRunSpeed() const { return m_runSpeed; }
    float GetWalkSpeed() const { return m_walkSpeed; }

protected:
    void ReadSpeeds();

    float m_turnSpeed = 0.0f;
    float m_runSpeed = 0.0f;
    float m_walkSpeed = 0.0f;
    float m_walkAcceleration = 0.0f;
};

} // namespace Tovu
