#pragma once

#include "zoo/PetAi.h"

namespace Tovu
{

// "pet-ai-egg": the egg lies still, with no time limit; hatching is the pet's business.
class PetAiEgg : public PetAi
{
public:
    // Only the time counts.
    void Update() override;
};

// "pet-ai-eat": the pet stops and faces what it came to eat, and re-decides after 2 s once 5 s
// have passed. Nothing is eaten yet: meals come with the pets' life events.
class PetAiEat : public PetAi
{
public:
    void Update() override;
    // Stops, faces the target's centre.
    void OnActivated() override;
};

} // namespace Tovu
