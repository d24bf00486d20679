/*
 * Keeps the player and runs its action: a press returns what the action's Do returns, or true
 * without an action; a release returns false.
 */
#include "world/ControlStyle.h"

#include "world/FreeMovingGameObject.h"

namespace Tovu
{

ControlStyle::~ControlStyle() = default;

void ControlStyle::SetPlayer(const RCPtr<FreeMovingGameObject>& player)
{
    m_player = player;
}

RCPtr<FreeMovingGameObject> ControlStyle::GetPlayer() const
{
    return m_player;
}

bool ControlStyle::RunPlayerAction(bool down)
{
    if (down && m_playerAction) {
        return m_playerAction->Do();
    }
    return down;
}

} // namespace Tovu
