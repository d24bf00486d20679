#pragma once

#include "zoo/PetTakeableComp.h"

namespace Tovu
{

// "pet-block": a building block of the zoo that the avatar picks up, carries and puts down on
// the grid (whole units, quarter turns). Its kind is its solid's file name, so the activated
// types list blocks by solid. It is drawn in the second pass and falls with a BlockController
// onto the floor at height 0.
class PetBlock : public PetTakeableComp
{
public:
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

    // The orientation and the solid ("Bad solid - failed to load: <name>" and false without
    // it), which is also its collision shape; its sphere and shadow follow the solid's size.
    bool Load(File& file) override;
    // The solid at the orientation.
    void Draw() override;
    const char* GetTypeName() const override { return "pet-block"; }
    // Carried: its surroundings every frame; else only when dirty or just dropped.
    void RecalcCollisionVolume() override;
    // The shadow, from 0.2 above down to 2.0 below the block.
    void CreateShadow() override;
    // Its own shape at its place, carried or not.
    void RecalcOwnCollisionVolume() override;
    // A bounce is no event for a block.
    void OnHitGround() override {}
    // Every takeable of the room gathers its surroundings again.
    void OnLanded() override;
    // Put down on the grid, then the drop.
    void Drop() override;
    // The count, and the hint about where it will go.
    void OnPickedUp() override;
    // The solid's file name.
    std::string GetTypeNameString() const override;
    // The hint, then "pick up <name>" and "position".
    void ShowMenu() override;
    // The avatar has moved it while positioning; nothing more for a plain block.
    virtual void OnMovedByPlayer() {}

    // Adds "pet-block" to the game-object factory.
    static void Register();
};

} // namespace Tovu
