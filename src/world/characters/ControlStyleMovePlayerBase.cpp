/*
 * Copies the movement settings into members at construction and on Reset, so Update code reads
 * plain floats.
 */
#include "world/characters/ControlStyleMovePlayerBase.h"

#include "runtime/Engine.h"

namespace Tovu
{

ControlStyleMovePlayerBase::ControlStyleMovePlayerBase()
{
    ReadSpeeds();
}

void ControlStyleMovePlayerBase::Reset()
{
    // A derived Reset that does not call this one leaves the speeds as they are.
    ReadSpeeds();
}

void ControlStyleMovePlayerBase::ReadSpeeds()
{
    Engine* engine = Engine::Instance();
    m_turnSpeed = engine->GetConfigFloat("player_rot_vel");
    m_runSpeed = engine->GetConfigFloat("player_fwd_vel_run");
    m_walkSpeed = engine->GetConfigFloat("player_fwd_vel_walk");
    m_walkAcceleration = engine->GetConfigFloat("player_walk_accel");
}

} // namespace Tovu
