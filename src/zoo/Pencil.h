#pragma once

#include "zoo/PetTakeableComp.h"

namespace Tovu
{

// "pencil": a small animated pencil ("pencil.move"). Carried, it points at the nearest takeable
// of the room within 3 units of its carrier that it may name (pencils, organs and items removed
// or being eaten are never pointed at); while it points at one, its action text is text 80 and
// the action keeps it carried. Level-file body: the orientation only.
class Pencil : public PetTakeableComp
{
public:
    // Falls; no pencil target itself; sold for "sell-pencil".
    Pencil();
    ~Pencil() override;

    // "pencil.move" and the orientation ("Expected pencil orientation").
    bool Load(File& file) override;
    bool Save(File& file) const override;
    void Draw() override { DrawSolid(); }
    const char* GetTypeName() const override { return "pencil"; }
    // The takeable's update, then the target found afresh.
    void Update() override;
    // With a target nothing (it stays carried); else the takeable's.
    bool ActOnCarried() override;
    // Text 80 with a target, else text 61.
    std::string GetActionText() const override;

    // Null without one, or when it is no longer registered.
    PetTakeable* GetTarget() const;

    // Adds "pencil" to the game-object factory.
    static void Register();

private:
    void FindTarget();

    // 0: none.
    int m_targetId = 0;
};

} // namespace Tovu
