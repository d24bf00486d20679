#pragma once

#include "scene/attribs/TextureAttribs.h"
#include "zoo/items/PetBlockShadow.h"
#include "zoo/items/PetTakeableComp.h"
#include "zoo/record/ZooKinds.h"

namespace Tovu
{

// "pet-block": a building block of the zoo that the avatar picks up, carries and puts down on
// the grid (whole units, quarter turns). Its kind is its solid's file name, so the activated
// types list blocks by solid. It is drawn in the second pass and falls with a BlockController
// onto the floor at height 0. Lying, its box is filed in its room's BoxMap; carried, striped
// ground shows where it would go, dimmed where it may not, and it is not put down there.
class PetBlock : public PetTakeableComp
{
public:
    static constexpr unsigned KIND = ZooKind::PET_BLOCK;

    // The menu's "position": player 0's avatar takes the block as what it positions.
    class PositionCommand : public PetCommand
    {
    public:
        explicit PositionCommand(PetBlock* block);
        // False; a block no longer registered is not positioned.
        bool Do() override;

    private:
        int m_blockId;
    };

    PetBlock();
    ~PetBlock() override;

    // The orientation and the solid, which is also its collision shape; its sphere and shadow
    // follow the solid's size. Without a solid: "Bad solid - failed to load: <name>"; false
    // when the name is missing, else refused; refused too for an orientation that is no number
    // ("Bad block orientation", binary bodies).
    bool Load(File& file) override;
    // The solid at the orientation.
    void Draw() override;
    const char* GetTypeName() const override { return "pet-block"; }
    // Carried: its surroundings every frame; else only when dirty or just dropped.
    void RecalcCollisionVolume() override;
    // The shadow, from 0.2 above down to 2.0 below the block.
    void CreateShadow() override;
    // Its own shape at its place, carried or not; just dropped, its box in the room's map
    // follows it.
    void RecalcOwnCollisionVolume() override;
    // Carried: the striped placement preview; else the shadow.
    void DrawShadow() override;
    // Its solid alone, the same every frame.
    bool HasSteadyOpacity() const override { return true; }
    // A bounce is no event for a block.
    void OnHitGround() override {}
    // Every takeable of the room gathers its surroundings again.
    void OnLanded() override;
    // Put down on the grid, then the drop; refused (still carried) where the spot is taken.
    void Drop() override;
    // The count, its box out of the room's map, and the hint about where it will go.
    void OnPickedUp() override;
    // The solid's file name.
    std::string GetTypeNameString() const override;
    // A kind's own name, else a plain block's solid's: "stone-block.comp" is a "stone block".
    std::string GetDisplayName() const override;
    // The hint, then "pick up <name>" and "position".
    void ShowMenu() override;
    // A positioning put it on another spot or turn (once a positioning); nothing more for a
    // plain block.
    virtual void OnMovedByPlayer() {}

    // The solid becomes its look and collision shape at the place; its sphere and shadow follow
    // the solid's size.
    void UseSolid(const RCPtr<SolidComponent>& solid, const Orientation& place);
    // The box of its own collision volume.
    const BoundingBox& GetCollisionBox() const { return m_ownVolume.GetBoundingBox(); }
    // The box it keeps in its room's map while it lies: its own.
    virtual BoundingBox GetMapBox() const { return GetCollisionBox(); }
    // Whether it may be put down now: at its snapped place (its carrier's while it has one) no
    // other box of its room's map overlaps its box, and ground lies under the box's centre in
    // what it gathered. The box becomes the placement box.
    bool IsPlacementFree();
    const BoundingBox& GetPlacementBox() const { return m_placementBox; }

    // Adds "pet-block" to the game-object factory.
    static void Register();

private:
    // The box of its own shape at the place, its own volume left as it was.
    BoundingBox ComputeBoxAt(const Orientation& place);
    // Where it is put down from: over its carrier's head, whatever the arms hold it at, so that
    // it goes down where the carrier stands, which then stands on it; its own place without one.
    Orientation PutDownFrom() const;
    // PutDownFrom, snapped.
    Orientation GetLetGoPlace() const override;

    PetBlockShadow m_placementShadow;
    CollisionVolume m_placementGround;
    TextureScrollAttrib m_stripeScroll{1.0f, 0.0f, 1.0f};
    BoundingBox m_placementBox;
    // The stripes are looked for once.
    bool m_stripesLoaded = false;
};

} // namespace Tovu
