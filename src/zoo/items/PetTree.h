#pragma once

#include "core/maths/Orientation.h"
#include "core/base/RCPtr.h"
#include "scene/solids/SolidComponent.h"
#include "zoo/view/Occluder.h"
#include "zoo/record/ZooKinds.h"

namespace Tovu
{

class Level;

// "pet-tree": a fruit tree of the zoo. Added to a level it takes a trunk and one of three leaf
// colours at random, hands the leaves to its room's sort scene and hangs two fruit of its food
// type 1.5 either side of the trunk; the fruit are made anew at each load and never saved. It
// fades while the avatar stands in the strip behind it. Body: the orientation, then the food
// type (0 to 3; another is refused, as is an orientation that is not a number).
class PetTree : public Occluder
{
public:
    static constexpr unsigned KIND = ZooKind::PET_TREE;

    PetTree() { AddKind(KIND); }
    static constexpr int FOOD_TYPES = 4;

    // "Failed to load tree orientation", "Expected food type for tree"; false at the first
    // missing value. A food type outside 0..3 or a value that is not a number: reported, true
    // and refused.
    bool Load(File& file) override;
    bool Save(File& file) const override;
    const char* GetTypeName() const override { return "pet-tree"; }
    // The model, its solids and the fruit, in that order. A tree whose trunk or leaves do not
    // load shows nothing and hangs no fruit.
    void OnAddToLevel(GameObjectLevel* level) override;
    void SetOrientation(const Orientation& o) override;
    // Always, centred on its foot.
    void DrawShadow() override;

    int GetFoodType() const { return m_foodType; }
    const RCPtr<SolidComponent>& GetLeaves() const { return m_leaves; }
    // The box a tree at its place keeps free of blocks: 1 either side, from 1 below to 10 above.
    BoundingBox GetPlacementBox() const;

    // Adds "pet-tree" to the game-object factory.
    static void Register();

private:
    // One of the three leaf colours over the trunk, by the engine's random numbers.
    static void ChooseModel(RCPtr<SolidComponent>* trunk, RCPtr<SolidComponent>* leaves);
    void SetUpSolids(Level* level, const RCPtr<SolidComponent>& trunk, const RCPtr<SolidComponent>& leaves);
    void AddFruit(Level* level);

    RCPtr<SolidComponent> m_leaves;
    Orientation m_orientation;
    int m_foodType = 0;
};

} // namespace Tovu
