/*
 * Stands in for a model without animations: updates and named animations do nothing, and
 * SetAnimation stores only the index.
 */
#include "render/models/Character.h"

namespace Tovu
{

void Character::Update() {}

void Character::SetAnimPain() {}

void Character::SetAnimDeath() {}

void Character::SetAnimStand() {}

void Character::SetAnimWalk() {}

void Character::SetAnimRun() {}

void Character::SetAnimJump() {}

void Character::SetAnimTurn() {}

void Character::SetAnimation(const int index) { m_animationIndex = index; }

} // namespace Tovu
