/*
 * Holds the player for derived styles and turns a button press into the player action.
 */
#include "world/characters/ControlStyle.h"

#include "world/characters/CharacterGameObject.h"

namespace Tovu
{

ControlStyle::~ControlStyle() = default;

void ControlStyle::SetPlayer(const RCPtr<CharacterGameObject>& player)
{
    m_player = player;
}

RCPtr<CharacterGameObject> ControlStyle::GetPlayer() const
{
    return m_player;
}

bool ControlStyle::RunPlayerAction(bool down)
{
    // A release skips the action and returns false.
    if (down && m_playerAction) {
        return m_playerAction->Do();
    }
    return down;
}

} // namespace Tovu
