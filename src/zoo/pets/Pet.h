#pragma once

#include "core/base/RCPtr.h"
#include "scene/effects/ExplosionEffect.h"
#include "world/characters/HeadingSmoother.h"
#include "zoo/view/PetCommand.h"
#include "zoo/pets/PetStage.h"
#include "zoo/pets/PetStats.h"
#include "zoo/items/PetTakeableMesh.h"
#include "zoo/pets/TaskList.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "zoo/record/ZooKinds.h"

namespace Tovu
{

class PetAi;
struct CensusPet;
class Task;

// One animal of the zoo: an egg the avatar can carry, or a hatched herbivore or dinosaur that
// wears the meshes of its growth stage and does what its current behaviour says. Behaviours are
// filed by name; a behaviour that is done asks the pet to re-decide, and the next full update
// switches to "pet-ai-decide". A pet that was not drawn last frame runs its behaviour only once
// per "pet-nif-update-time" (its hunger and age grow every frame). The objects a pet sees are
// kept by id, so one that is erased is simply gone; what its behaviours aim at is let go when
// the pet leaves its level, so pets that aim at each other do not keep each other alive.
// Only Veg and Dino are made: they add the decision.
class Pet : public PetTakeableMesh
{
public:
    static constexpr unsigned KIND = ZooKind::PET;
    static constexpr int EGG_SELL_VALUE = 100;
    static constexpr int PET_SELL_VALUE = 200;

    ~Pet() override;

    // The pet's own menu button: the info text in the hint box.
    class InfoCommand : public PetCommand
    {
    public:
        explicit InfoCommand(Pet* pet);
        // False.
        bool Do() override;

    private:
        int m_petId;
    };

    // "pet".
    const char* GetTypeName() const override { return "pet"; }
    // Carried: turns 90 degrees a second above the carrier; else grows older, then (unless
    // throttled out of view) the pending decision, the heading and the takeable's update.
    void Update() override;
    // The stage's meshes at the pet's size, unlit in its tint.
    void Draw() override;
    // The pet with its hatching stars.
    void DrawIfInFrustum(const Frustum& frustum) override;
    // Not while carried, just dropped, removed or being eaten: the takeable's.
    void OnPlayerCollision(CharacterGameObject* other) override;
    // An egg takes no notice; a portal takes the pet through; fruit that does not hang makes it
    // decide again after 0.1 s, unless it is deciding or eating already.
    void OnCollision(GameObject* other) override;
    // The surroundings and the own volumes of the room's objects met; a dinosaur walks
    // through herbivores. Nothing while carried; only its own volume when this frame's update
    // stops at the throttle (with the gathers' speed-up on), as nothing reads the rest before
    // its next full update.
    void RecalcCollisionVolume() override;
    // Whether this frame's update, dt long, stops at the out-of-view throttle.
    bool IsThrottled(float dt) const;
    // The current behaviour's target.
    void SetTarget(GameObject* target) override;
    // In the carrier's arms, held out towards the play camera.
    void FollowCarrier() override;
    // Let go with a little speed along the carrier's heading, falling from where it was held.
    void Drop() override;
    // An egg: pick it up ("pick up egg", or its name); a hatched pet: info, and pick-up for a
    // herbivore.
    void ShowMenu() override;
    // An egg: "hatch" (drops it); a hatched pet: the takeable's.
    void ShowHeldMenu() override;
    // The takeable's; then a dinosaur follows what player 0's avatar carries when its
    // behaviour wants it.
    void MarkCollisionDirty() override;
    // The species, with " egg" while an egg.
    std::string GetDisplayName() const override;
    // 100 hearts for an egg, 200 for a hatched pet.
    int GetSellValue() const override { return m_egg ? EGG_SELL_VALUE : PET_SELL_VALUE; }
    // Hatched pets do not stand in a walking avatar's way; eggs do.
    bool IsWalkedThrough() const override { return !m_egg; }
    // The behaviours' targets and the nearby set are let go.
    void OnLeaveLevel() override;
    // An egg just dropped hatches as it lands.
    void OnHitGround() override;
    // A herbivore follows the fruit when its behaviour wants it.
    void OnFoodDropped(PetFood& food) override;
    // Any pet, dinosaurs too, goes to see a gate that has swung when its behaviour wants it.
    void OnGateMoved(PetGate& gate) override;
    // The eater's meal: the pet stands in its mouth, the herbivores round it flee, it is counted
    // and mourned with a grave and a notice, and the game ends with the last hatched herbivore.
    void BeEaten(Pet* eater) override;

    // Marks the switch to "pet-ai-decide" for the next full update, after delay seconds there.
    virtual void ReDecide(float delay);
    virtual void GoToDecideState();

    // A name not filed changes nothing; else the behaviour gets the target, becomes current and
    // starts; the eating and egg flags follow it.
    void SetBehaviour(const std::string& name, GameObject* target);
    // The object is seen, and followed ("dino-follow" for a dinosaur, "ai-follow2" else).
    void FollowObject(GameObject* object);
    // The play state's collision turn: pets, avatars and blocks in state 0 within the sight
    // radius are seen (a newly seen one makes the pet re-decide unless it is eating); removed or
    // eaten ones and those beyond the radius are not. Nothing while an egg.
    void UpdateNearbyObject(GameObject* object);
    // Ids of what the pet sees, ascending.
    const std::set<int>& GetNearbyIds() const { return m_nearby; }

    // Size over "pet-max-size" times the walk or run speed of pets (dinosaurs: their own).
    float GetWalkSpeed() const;
    float GetRunSpeed() const;
    bool IsEgg() const { return m_egg; }
    // Its current behaviour is a meal, however it was made current.
    bool IsEating() const;
    bool IsCarnivore() const { return m_carnivore; }
    // Counted among the hatched herbivores alive.
    bool IsHatchedHerbivore() const { return !m_carnivore && m_stage > 0; }
    // True also makes it see 80 units far.
    void SetCarnivore(bool carnivore);
    float GetSightRadius() const { return m_sightRadius; }
    float GetSize() const { return m_size; }
    // Nothing above "pet-max-size", for the same size or for one that is not a number above 0;
    // else the sphere and the shadow scale.
    void SetSize(float size);
    PetStats* GetStats() const { return m_stats.GetPtr(); }
    void SetStats(const RCPtr<PetStats>& stats) { m_stats = stats; }
    const std::string& GetSpecies() const { return m_species; }
    void SetSpecies(const std::string& species) { m_species = species; }
    TaskList* GetTaskList() const { return m_taskList.GetPtr(); }
    void SetTaskList(const RCPtr<TaskList>& list) { m_taskList = list; }
    // Where its behaviour asks it to head; the body turns after it.
    void SetHeadingTarget(float degrees) { m_heading.SetTarget(degrees); }
    float GetHeadingTarget() const { return m_heading.GetTarget(); }
    // The first worn mesh's name, or "<pet with no mesh>".
    std::string GetDebugName() const;
    PetAi* GetCurrentAi() const;
    // The filed behaviour of that name, null when there is none.
    PetAi* GetAi(const std::string& name) const;
    float GetAge() const { return m_age; }

    // Whether the pet may eat it: nothing carried, being eaten or gone, no egg, no dinosaur.
    bool CanEat(const GameObject* food) const;
    // The meal (false, nothing done, when CanEat refuses): the pet stops, the food is eaten, the
    // pet's meal count grows, its hunger is gone and it grows a step.
    bool Eat(GameObject* food);
    // The egg becomes its next stage at the hatching size, with stars and sounds.
    void Hatch();
    // Enough meals since the last egg and more than 120 s of age.
    bool CanLayEgg() const;
    // The age and the meals since the last egg start again.
    void OnEggLaid();
    // Every hatched herbivore of the pet's room but this one flees from the eater.
    void MakeHerbivoresFlee(Pet* eater);
    // "In memory of your " or "RIP ", the species, " - " and one of three endings (two Rand()
    // draws, in that order); a named pet's is "In memory of " or "RIP " and its name.
    std::string MakeEpitaph() const;
    // The pet eating this one; null when none (or gone).
    Pet* GetEater() const;
    int GetPetsEaten() const { return m_petsEaten; }
    // No open task of its own (one that exists and is neither done nor ended), the time between
    // tasks passed since the last (or, for a first task, its age reached), and player 0's
    // avatar near.
    bool CanSetTask() const;
    // The task it has set, held by id: null when none or gone. Setting one (or none) stamps the
    // time.
    Task* GetTask() const;
    int GetTaskId() const { return m_taskId; }
    void SetTask(Task* task);
    // What it will eat or follow: a food name or a species; empty for anything.
    const std::string& GetWantedFood() const { return m_wantedFood; }
    void SetWantedFood(const std::string& food) { m_wantedFood = food; }
    // No pet grows sleepy by itself.
    bool IsSleepy() const { return false; }
    // While asleep only the behaviour and the meshes' animation run.
    bool IsAsleep() const { return m_asleep; }
    void SetAsleep(bool asleep) { m_asleep = asleep; }

    void AddStage(const RCPtr<PetStage>& stage) { m_stages.push_back(stage); }
    int GetNumStages() const { return static_cast<int>(m_stages.size()); }
    // Callers stay below GetNumStages.
    PetStage* GetGrowthStage(int index) const { return m_stages[static_cast<size_t>(index)].GetPtr(); }
    int GetStage() const { return m_stage; }
    // Wears the stage's meshes, falls afresh onto the ground and restarts its age; above the
    // egg it decides, and a herbivore is counted as hatched.
    void SetStage(int index);
    // The next stage, unless it is in its last.
    void NextStage();
    // Every mesh plays the first mesh's animation of that name; nothing when it has none.
    void PlayAnimation(const std::string& name);

protected:
    Pet();
    // Files the decision behaviour (Veg and Dino each their own).
    void SetDecision(const RCPtr<PetAi>& decision);

private:
    std::vector<RCPtr<PetStage>> m_stages;
    int m_stage = 0;
    float m_age = 0.0f;
    std::map<std::string, RCPtr<PetAi>> m_behaviours;
    // Filed above: the one egg and the one meal behaviour a pet is ever given, which the egg and
    // eating flags compare with.
    PetAi* m_eggAi = nullptr;
    PetAi* m_eatAi = nullptr;
    bool m_reDecidePending = false;
    HeadingSmoother m_heading;
    std::set<int> m_nearby;
    float m_sightRadius = 10.0f;
    bool m_carnivore = false;
    float m_size = 1.0f;
    RCPtr<PetStats> m_stats;
    std::string m_species;
    bool m_egg = true;
    ExplosionEffect m_hatchingEffect;
    RCPtr<TaskList> m_taskList;
    // Out of view the behaviour runs when the countdown has run out, every interval seconds.
    float m_outOfViewCountdown = 0.0f;
    float m_outOfViewInterval = 0.0f;
    // Held by id, so a dinosaur and its meal do not keep each other alive.
    int m_eaterId = 0;
    int m_petsEaten = 0;
    bool m_asleep = false;
    int m_taskId = 0;
    // Wall-clock seconds; 0: it never set one.
    int64_t m_taskTime = 0;
    std::string m_wantedFood;
};

// The info button's text: what the egg or the pet is, and how grown it is; a named one's starts
// with its name ("Bramble, a rabbit").
std::string GetPetInfoText(const Pet* pet);

// What the statistics read of every pet the Engine holds, in id order.
void ListEnginePets(std::vector<CensusPet>* out);

} // namespace Tovu
