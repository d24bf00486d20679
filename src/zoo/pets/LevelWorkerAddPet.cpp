/*
 * Carries a pet between its stored description and the live object. Load fills the entry,
 * AddToLevel builds a pet from it and keeps a reference, and Save writes a fresh copy of the entry
 * brought up to date from that pet. Without a pet the copy keeps the stored values, so the
 * description survives a load and save.
 */
#include "zoo/pets/LevelWorkerAddPet.h"

#include "scene/solids/LoadSolidComponent.h"
#include "world/levels/Level.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "zoo/pets/Dino.h"
#include "zoo/pets/PetCensus.h"
#include "zoo/pets/PetMeshes.h"
#include "zoo/pets/PetSettings.h"
#include "zoo/pets/Veg.h"

namespace Tovu
{

namespace
{

constexpr float SPHERE_Y_OFFSET = 1.0f;
constexpr float SHADOW_SIZE = 1.0f;

} // namespace

void LevelWorkerAddPet::Register()
{
    SingleLevelWorkerFactory::Instance()->Add("add-pet", [] { return static_cast<LevelWorker*>(new LevelWorkerAddPet); });
    // The statistics count the pets this worker makes.
    SetPetLister(&ListEnginePets);
}

LevelWorkerAddPet::LevelWorkerAddPet(const PetEntry& entry) : m_entry(entry) { SetRoomId(entry.roomId); }

bool LevelWorkerAddPet::Load(File* const file)
{
    const bool loaded = m_entry.Load(file);
    SetRoomId(m_entry.roomId);
    // A bad orientation only marks the worker as refused; the result stays true, as the file
    // itself was read in full.
    m_refused = loaded && m_entry.hasOrientation != 0 && !m_entry.orientation.CheckUsable(file, "pet");
    return loaded;
}

bool LevelWorkerAddPet::Save(File* const file) { return LiveEntry().Save(file, m_pet.GetPtr() != nullptr); }

PetEntry LevelWorkerAddPet::LiveEntry() const
{
    PetEntry entry = m_entry;
    entry.roomId = GetRoomId();
    if (!m_pet) {
        return entry;
    }
    Pet* const pet = m_pet.GetPtr();
    entry.roomId = pet->GetRoomId();
    entry.currentStage = pet->GetStage();
    entry.size = pet->GetSize();
    entry.stats = pet->GetStats();
    // The carrying is not stored with the pet, so a carried one is written as lying.
    entry.state = pet->GetState() == PetTakeable::STATE_CARRIED ? PetTakeable::STATE_LYING : pet->GetState();
    entry.hasOrientation = 1;
    entry.orientation = *pet->GetOrientation();
    entry.name = pet->GetName();
    entry.hasName = entry.name.empty() ? 0 : 1;
    entry.taskList = pet->GetTaskList();
    return entry;
}

bool LevelWorkerAddPet::AddToLevel(Level* const level, PlacementGrid* /*grid*/)
{
    if (!m_entry.MakesPet()) {
        return true;
    }
    const int id = m_entry.ChooseId();
    if (id == 0) {
        return true;
    }
    // Kept in the entry, so the next save writes the id the pet really has.
    m_entry.petId = id;
    const RCPtr<Pet> pet = m_entry.carnivore != 0 ? RCPtr<Pet>(new Dino) : RCPtr<Pet>(new Veg);
    m_pet = pet;
    pet->SetLevel(level);
    pet->SetId(id);
    pet->SetRoomId(GetRoomId());
    pet->SetState(m_entry.state);
    pet->SetCollisionSolid(LoadSolidComponent("coll_hex.leaf"));
    pet->SetBoundingSphereParams(GetPetSettings().sphereRadius, 0.0f, SPHERE_Y_OFFSET, 0.0f);
    pet->SetShadowSize(SHADOW_SIZE);
    pet->SetCarnivore(m_entry.carnivore != 0);
    // Comes after the shadow size is set, because SetSize scales the present shadow by the ratio
    // of new to old size.
    pet->SetSize(m_entry.size);
    pet->SetOrientation(m_entry.hasOrientation != 0 ? m_entry.orientation : Orientation());
    PetLook look = BuildPetLook(m_entry.stageNames);
    for (const RCPtr<PetStage>& stage : look.stages) {
        pet->AddStage(stage);
    }
    pet->SetSpecies(look.species);
    pet->SetStats(m_entry.stats);
    pet->SetTaskList(m_entry.taskList);
    // Needs the stages added and the diet set: SetStage takes its meshes from the stage list and
    // counts a hatched pet only if it is a herbivore.
    pet->SetStage(m_entry.GetStartStage());
    if (m_entry.hasName != 0) {
        pet->SetName(m_entry.name);
    }
    pet->OnAddToLevel(level);
    AddGameObject(level, pet);
    return true;
}

} // namespace Tovu
