#pragma once

#include "core/base/RCPtr.h"
#include "world/levels/LevelWorker.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetEntry.h"

namespace Tovu
{

// "add-pet": one pet of a zoo. Building the level makes a Dino (carnivore) or a Veg from the
// stored description (PetEntry): its stages, size, stats, state, id, orientation, name and task
// list; the stats and the task list stay shared with the pet. Saving writes the live pet's
// values (a carried pet as lying where it is); an entry that made no pet (eaten, no stages, no
// free id) is written as it was read.
class LevelWorkerAddPet : public LevelWorker
{
public:
    // Files "add-pet" and sets the statistics' pet lister.
    static void Register();

    LevelWorkerAddPet() = default;
    // A pet described during play (a laid egg), in the entry's room.
    explicit LevelWorkerAddPet(const PetEntry& entry);

    bool Load(File* file) override;
    bool Save(File* file) override;
    const char* GetTypeName() const override { return "add-pet"; }
    // Its stored place cannot be (reported): the pet is left out, the zoo goes on.
    bool IsRefused() const override { return m_refused; }
    // Makes the pet and adds it to the level; true.
    bool AddToLevel(Level* level, PlacementGrid* grid) override;

    // The stored id; after AddToLevel the one chosen.
    int GetPetId() const { return m_entry.petId; }
    Pet* GetPet() const { return m_pet.GetPtr(); }
    const PetEntry& GetEntry() const { return m_entry; }

private:
    // The stored values, the live pet's where it has them.
    PetEntry LiveEntry() const;

    PetEntry m_entry;
    RCPtr<Pet> m_pet;
    bool m_refused = false;
};

} // namespace Tovu
