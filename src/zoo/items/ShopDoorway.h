#pragma once

#include "world/objects/Target.h"

namespace Tovu
{

// "pet-shop-door": an invisible sphere that opens the shop ("pet-shop") when the avatar walks
// into it (its feet within the sphere's round, not just its own sphere meeting it), and only
// once until the avatar has stepped out again, so that coming back from the shop onto the door
// does not reopen it. The avatar is kept by id.
class ShopDoorway : public Target
{
public:
    const char* GetTypeName() const override { return "pet-shop-door"; }
    // Forgets the avatar once it no longer meets the door (or is gone).
    void Update() override;
    // Unless a hint is up or the avatar has not yet left: the shop, and the avatar kept. An
    // avatar walking up to a clicked item is kept without the shop.
    void OnPlayerCollision(CharacterGameObject* player) override;
    // Whether an avatar is in the door since it last opened the shop.
    bool IsEntered() const { return m_enteredId != 0; }

    // Adds "pet-shop-door" to the game-object factory.
    static void Register();

private:
    // Its feet stand within the door's sphere, seen from above.
    bool IsInDoorway(CharacterGameObject& player);

    int m_enteredId = 0;
};

} // namespace Tovu
