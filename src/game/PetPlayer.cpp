/*
 * Keeps the avatar's last click and turns its collisions round, so that the object touched decides
 * what happens.
 */
#include "game/PetPlayer.h"

namespace Tovu
{

PetPlayer::~PetPlayer()
{
    m_clickObject = nullptr;
}

void PetPlayer::OnCollision(GameObject* other)
{
    other->OnPlayerCollision(this);
}

void PetPlayer::OnKey(int /*keyCode*/, bool /*down*/) {}

void PetPlayer::DoAction() {}

void PetPlayer::OnMouseClick(const Vec3f& point, GameObject* object)
{
    m_clickPoint = point;
    m_clickObject = object;
}

} // namespace Tovu
