#pragma once

#include "core/base/RCPtr.h"
#include "world/objects/GameObject.h"
#include "zoo/pets/PetAi.h"

#include <vector>

namespace Tovu
{

// One behaviour the pet could start now, on a target, with its rank (larger is better).
struct DecideCandidate
{
    // One of the constant names of the pet's behaviours.
    const char* behaviour = nullptr;
    RCPtr<GameObject> target;
    float rank = 0.0f;
};

// "pet-ai-decide": on activation lists what the pet could do (ask for a task, sleep, lay, eat or
// follow what it sees, flee from what it dislikes, follow what it likes, forage when nothing
// else), sorts by rank keeping the order of equal ones, and after the delay starts the best;
// meanwhile the pet stands and faces player 0's avatar. The seen objects are looked up by id in
// ascending order; gone ones, removed, eaten or hanging fruit are skipped. A dinosaur writes its
// list to the console.
class PetAiDecide : public PetAi
{
public:
    // Waits, facing the avatar; then the chosen behaviour, or a new decision when there is none.
    void Update() override;
    // Builds the list and chooses.
    void OnActivated() override;
    // Whatever becomes interesting is followed at once.
    bool WantsObject(GameObject* object) override;
    // The chosen target too.
    void LetGo() override;

    void SetDelay(float seconds) { m_delay = seconds; }
    float GetDelay() const { return m_delay; }
    // The best candidate; no behaviour when nothing was chosen.
    const DecideCandidate& GetChosen() const { return m_chosen; }

private:
    std::vector<DecideCandidate> ListCandidates() const;
    void LogCandidates(const std::vector<DecideCandidate>& candidates) const;

    DecideCandidate m_chosen;
    float m_delay = 0.0f;
};

// The dinosaur's decision: the same; the pet's carnivore flag chooses the hunter's branches.
class DinoDecide : public PetAiDecide
{
};

} // namespace Tovu
