/*
 * Picks a pet's next behaviour by ranking what it could do now. Activation lists the candidates
 * from the settings, the pet's own state and the objects it sees, and keeps the highest ranked.
 * Update then waits out the delay and hands the choice to the pet's SetBehaviour, or lists afresh
 * when there is none. The choice is made before the wait, not after it, so it reflects the
 * surroundings at activation.
 */
#include "zoo/pets/PetAiDecide.h"

#include "core/maths/BoundingSphere.h"
#include "runtime/Engine.h"
#include "world/objects/FindGameObject.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/pets/PetBreeding.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/pets/PetSettings.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace Tovu
{

namespace
{

// Between the centres of the two bounding spheres; false when either has none.
bool SphereDistance(GameObject* a, GameObject* b, float* distance)
{
    const BoundingSphere* const sa = a->GetBoundingSphere();
    const BoundingSphere* const sb = b->GetBoundingSphere();
    if (!sa || !sb) {
        return false;
    }
    *distance = (sa->GetCentre() - sb->GetCentre()).Length();
    return true;
}

// Whether the hunter may take the pet: a hatched herbivore no bigger than it.
bool IsPrey(const Pet& hunter, const Pet& pet)
{
    // The multiplier scales the prey's size: at 1.5, a herbivore of size 2 counts as 3, so a
    // hunter of size 3 may take it and one of 2.9 may not.
    return !pet.IsCarnivore() && pet.GetStage() > 0 &&
           !(GetPetSettings().carnivoreSizeMult * pet.GetSize() > hunter.GetSize());
}

} // namespace

void PetAiDecide::OnActivated()
{
    PetAi::OnActivated();
    Pet* const pet = GetPet();
    if (m_delay > 0.0f) {
        pet->SetAnimStand();
        pet->SetSpeed(0.0f);
    }
    std::vector<DecideCandidate> candidates = ListCandidates();
    // The sort is stable, so equal ranks keep the listing order: the pet's own needs first, then
    // seen objects by ascending id.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const DecideCandidate& a, const DecideCandidate& b) { return a.rank > b.rank; });
    if (pet->IsCarnivore()) {
        LogCandidates(candidates);
    }
    m_chosen = candidates.empty() ? DecideCandidate() : candidates.front();
}

std::vector<DecideCandidate> PetAiDecide::ListCandidates() const
{
    const PetSettings& s = GetPetSettings();
    Pet* const pet = GetPet();
    std::vector<DecideCandidate> list;
    const auto add = [&list](const char* behaviour, GameObject* target, float rank) {
        list.push_back(DecideCandidate{behaviour, RCPtr<GameObject>(target), rank});
    };
    const char* const follow = pet->IsCarnivore() ? "dino-follow" : "ai-follow2";
    // Within eating distance the object is a meal or, with eating switched off, nothing at all;
    // following is only for objects further off. Its rank falls by one per unit: a follow rank of
    // 10 gives 6 at distance 4.
    const auto eatOrFollow = [&](GameObject* object, const float eatDistance) {
        const float d = (object->GetPosition() - pet->GetPosition()).Length();
        if (s.aiEat && d <= eatDistance) {
            add("pet-ai-eat", object, s.eatRank);
        } else if (s.aiFollowFood && d > eatDistance) {
            add(follow, object, s.followFoodRank - d);
        }
    };
    if (s.aiTask && pet->CanSetTask()) {
        add("pet-ai-set-task", nullptr, s.setTaskRank);
    }
    if (s.aiSleep && pet->IsSleepy()) {
        add("gotosleep", nullptr, s.goToSleepRank);
    }
    if (s.aiLayEgg && pet->CanLayEgg() && !IsZooFullOfPets()) {
        add("pet-ai-lay-egg", nullptr, s.layEggRank);
    }
    for (const int id : pet->GetNearbyIds()) {
        const RCPtr<GameObject> object = FindGameObject<GameObject>(id);
        // Seen before it went through a doorway: out of sight now.
        if (!object || object->GetRoomId() != pet->GetRoomId()) {
            continue;
        }
        const int state = object->GetState();
        if (state == GameObject::STATE_REMOVED || state == GameObject::STATE_DYING || state == PetFood::STATE_ON_TREE) {
            continue;
        }
        // For a dinosaur, other pets are prey or ignored, and for a herbivore, food is the wanted
        // kind or ignored. Whatever is left is judged by liking below.
        if (pet->IsCarnivore()) {
            if (const Pet* const prey = KindCast<Pet>(object.GetPtr())) {
                if (IsPrey(*pet, *prey)) {
                    eatOrFollow(object.GetPtr(), s.dinoEatDist);
                }
                continue;
            }
        } else if (const PetFood* const food = KindCast<PetFood>(object.GetPtr())) {
            if (food->GetFoodName() == pet->GetWantedFood()) {
                eatOrFollow(object.GetPtr(), s.foodEatDist);
            }
            continue;
        }
        float d = 0.0f;
        if (!SphereDistance(pet, object.GetPtr(), &d)) {
            continue;
        }
        // Without stats the liking is 0, which leads to neither fleeing nor following.
        const PetStats* const stats = pet->GetStats();
        const float liking =
            stats ? stats->GetLikingForType(object->GetTypeName()) + stats->GetLikingForId(id) : 0.0f;
        // Nearness raises the rank: a liking of -2 gives 0.5 at distance 4 and 2 at distance 1.
        // The sign is flipped so that a stronger dislike ranks higher.
        if (liking < -0.5f && s.aiFlee) {
            add("ai-flee2", object.GetPtr(), -(liking / d));
        } else if (liking > 0.5f && d > s.loveMinDist && s.aiFollow) {
            add(follow, object.GetPtr(), liking / d);
        }
    }
    // Added only to an empty list, so foraging never competes with another candidate.
    if (s.aiForage && list.empty()) {
        add("ai-forage2", nullptr, s.forageRank);
    }
    return list;
}

void PetAiDecide::LogCandidates(const std::vector<DecideCandidate>& candidates) const
{
    const Pet* const pet = GetPet();
    const std::string name = pet->GetDebugName();
    std::cout << "DECIDE: Pet " << pet->GetId() << ": " << name << " list of candidates.. size: " << candidates.size()
              << "\n";
    bool best = true;
    for (const DecideCandidate& c : candidates) {
        // Large enough for any finite float: at most a sign, 39 digits, a point and 6 decimals.
        char rank[64];
        std::snprintf(rank, sizeof(rank), "%f", static_cast<double>(c.rank));
        std::cout << "Pet: " << pet->GetId() << " (" << name << "): " << c.behaviour << " obj: ";
        if (c.target) {
            std::cout << c.target->GetId() << " (" << c.target->GetTypeName() << ")";
        } else {
            std::cout << "<none>";
        }
        std::cout << " rank: " << rank << (best ? " <-BEST!" : "") << "\n";
        best = false;
    }
}

void PetAiDecide::Update()
{
    // The base Update is not called, so its time limit does not apply while deciding.
    m_elapsed += Engine::Instance()->GetDeltaTime();
    if (m_elapsed > m_delay) {
        if (m_chosen.behaviour) {
            // The copy keeps the target alive through the call, while clearing the member stops
            // this behaviour from holding it afterwards. If the name is not filed, the next update
            // finds no choice and lists again.
            const DecideCandidate chosen = m_chosen;
            m_chosen = DecideCandidate();
            GetPet()->SetBehaviour(chosen.behaviour, chosen.target.GetPtr());
        } else {
            // Also restarts the clock, so the delay runs again before the new choice is used.
            OnActivated();
        }
        return;
    }
    if (PetPlayer* const avatar = GetPlayerObject(0)) {
        Face(avatar->GetPosition());
    }
}

bool PetAiDecide::WantsObject(GameObject* /*object*/) { return true; }

void PetAiDecide::LetGo()
{
    PetAi::LetGo();
    // The choice holds its own reference to a target, apart from the one the base lets go.
    m_chosen = DecideCandidate();
}

} // namespace Tovu
