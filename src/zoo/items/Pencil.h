#pragma once

#include "zoo/items/PencilNaming.h"
#include "zoo/items/PetTakeableComp.h"

namespace Tovu
{

// "pencil": a small animated pencil ("pencil.move"). Carried, it points at the nearest takeable
// of the room within 3 units of its carrier that it may name (pencils, organs and items removed
// or being eaten are never pointed at); while it points at one, its action text is text 80, its
// held menu offers that action beside "drop", and the action opens the naming entry
// (PencilNaming) over the play view, the pencil then the artefact in use until the entry
// closes. Level-file body: the takeable's place and name.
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
    // With a target the naming entry opens on it (it stays carried); else the takeable's.
    bool ActOnCarried() override;
    // Carried: text 80 with a target, else text 61. Lying: the takeable's pick-up text.
    std::string GetActionText() const override;
    // "drop", and with a target the action (text 80).
    void ShowHeldMenu() override;
    // To the naming entry; once it closes the pencil is no longer in use.
    void OnKey(int keyCode, bool down) override;
    // The naming entry.
    void Draw2d() override { m_naming.Draw2d(); }
    // While the naming entry is open.
    bool IsModal() const override { return m_naming.IsOpen(); }
    bool TakesMouse() const override { return m_naming.IsOpen(); }

    // Null without one, or when it is no longer registered.
    PetTakeable* GetTarget() const;
    const PencilNaming& GetNaming() const { return m_naming; }

    // Adds "pencil" to the game-object factory.
    static void Register();

private:
    void FindTarget();
    // The carrier no longer uses it; the held menu again.
    void EndNaming();

    // 0: none.
    int m_targetId = 0;
    PencilNaming m_naming;
    // Whether the held menu shown offers the action.
    bool m_offering = false;
};

} // namespace Tovu
