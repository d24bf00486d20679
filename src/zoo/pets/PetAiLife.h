#pragma once

#include "zoo/pets/PetAi.h"

namespace Tovu
{

// "pet-ai-egg": the egg lies still, with no time limit; hatching is the pet's business.
class PetAiEgg : public PetAi
{
public:
    // Only the time counts.
    void Update() override;
};

// "pet-ai-eat": the pet eats its target and stands facing it; once 5 s have passed it
// re-decides after 2 s. A dinosaur's meal cuts the camera to it and back 3 s later. A refused
// meal eats nothing and cuts nothing, but the pet stands the 5 s all the same.
class PetAiEat : public PetAi
{
public:
    void Update() override;
    // The camera cuts, the meal, the pet facing the target's centre.
    void OnActivated() override;
};

// "pet-ai-eaten": the pet stays at its eater (the target), in the eater's heading.
class PetAiEaten : public PetAi
{
public:
    // The eater's x, z and y rotation; the "eaten" animation.
    void Update() override;
};

// "pet-ai-lay-egg": the pet stands 5 s with a hint, then lays a child egg above where it stood,
// is lifted itself, likes the egg (herbivores), kisses and cuts the camera to the egg.
class PetAiLayEgg : public PetAi
{
public:
    // The egg, when one could be made, after the 5 s.
    void Update() override;
    // Stands still; the "about to lay" hint.
    void OnActivated() override;
};

// "pet-ai-set-task": the pet sets the player a task and faces the avatar while the decision
// waits 4 s; without a task it decides again after 3 s.
class PetAiSetTask : public PetAi
{
public:
    // Stands; the decision ends it.
    void Update() override {}
    void OnActivated() override;
};

// The sleep chain's shared step: the time counts, and past the limit OnTimeUp (no 5 s time-out).
class PetAiSleepBase : public PetAi
{
public:
    void Update() override;
    // What follows this step.
    virtual void OnTimeUp() = 0;

protected:
    // Time 0, the limit from the setting, the animation of that name.
    void Start(const char* timeSetting, const char* animation);
};

// "gotosleep": "gotosleep-time" seconds, asleep, then "sleep".
class PetAiGoToSleep : public PetAiSleepBase
{
public:
    void OnActivated() override;
    void OnTimeUp() override;
};

// "sleep": "sleep-time" seconds, then "wakeup".
class PetAiSleep : public PetAiSleepBase
{
public:
    void OnActivated() override;
    void OnTimeUp() override;
};

// "wakeup": "wakeup-time" seconds, then awake and deciding at once.
class PetAiWakeUp : public PetAiSleepBase
{
public:
    void OnActivated() override;
    void OnTimeUp() override;
};

} // namespace Tovu
