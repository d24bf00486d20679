#pragma once

#include "core/maths/Orientation.h"
#include "zoo/items/PetTakeableComp.h"

#include <string>
#include "zoo/record/ZooKinds.h"

namespace Tovu
{

// A piece of fruit. It hangs on its tree (state 19) until the player shakes it loose; it then
// falls and is an ordinary takeable. Eaten (9) it shrinks, is gone a second later (2) and, five
// seconds after the meal, hangs again at its home place and room, growing back to full size.
// Pets tell fruit apart by the solid's name. It is never destroyed by eating.
class PetFood : public PetTakeableComp
{
public:
    static constexpr unsigned KIND = ZooKind::PET_FOOD;

    // Hanging on its tree the engine holds it in place.
    static constexpr int STATE_ON_TREE = STATE_HELD;
    // Set (or sent as the code of "food-fall-down") to a hanging fruit, lying is the order to
    // fall: the fruit drops from its branch and then lies like any takeable. The two are one
    // code, so a dropped fruit settling back to lying hears the order too and hops once more.
    static constexpr int STATE_FALL_NOW = STATE_LYING;

    PetFood();
    ~PetFood() override;

    // Where it hangs again once eaten.
    void SetHome(const Orientation& place, int roomId);
    // The solid's file name; empty without a solid.
    std::string GetFoodName() const;

    // On the tree: back at its home place and room, with a whistle (not in the demo); being
    // eaten: full size to shrink from; fall now: the drop first. Then the state.
    void SetState(int state) override;
    // The solid at the orientation, scaled while not full size.
    void Draw() override;
    const char* GetTypeName() const override { return "pet-food"; }
    // Grows on the tree, shrinks while eaten; unless hanging, the takeable's update.
    void Update() override;
    // An avatar carrying nothing takes it as its near object, unless it is eaten or gone.
    void OnPlayerCollision(CharacterGameObject* other) override;
    // Keeps its place and its shadow.
    void OnEnterRoom() override;
    // Its surroundings every frame, except while it hangs (it does not move there).
    void RecalcCollisionVolume() override;
    // None while hanging.
    CollisionVolume* GetOwnCollisionVolume() override;
    // A burp, shrinking away, gone after 1 s, back on the tree 5 s after; a fruit eaten counts.
    void BeEaten(Pet* eater) override;
    // The room hears of it, then it falls; the carrier lets go and slows. No count, no lift.
    void Drop() override;
    // Unless the carrier is in the air: dropped, the room hears of it; true. Else false.
    bool ActOnCarried() override;
    // Hanging: shaken loose (falls after "pet-food-fall-delay"), the avatar jumps and offers it
    // again; else carried. True.
    bool TakeBy(PetPlayer* player) override;
    // Carried: text 61; shaken loose: "pick up ..."; hanging: text 62.
    std::string GetActionText() const override;

    float GetSize() const { return m_size; }
    bool IsPicked() const { return m_picked; }
    const Orientation& GetHome() const { return m_home; }
    int GetHomeRoom() const { return m_homeRoom; }

private:
    Orientation m_home;
    int m_homeRoom = 0;
    float m_size = 1.0f;
    bool m_picked = false;
};

} // namespace Tovu
