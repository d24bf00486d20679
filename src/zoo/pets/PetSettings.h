#pragma once

namespace Tovu
{

// The settings the pets read, taken from the Engine once on first use. A flag is on only when
// its value is exactly "y".
struct PetSettings
{
    // "pet-max-size": the largest size and the divisor of the growth ratio and the speeds. A
    // value that is not a finite number above 0 is reported once and 1.2 is used instead.
    float maxSize = 1.2f;
    // "lower-pet", "upper-pet": the id range of pets.
    int lowerId = 5000;
    int upperId = 5999;
    // "pet-sphere-radius".
    float sphereRadius = 0.8f;
    // "pet-walk-speed", "pet-run-speed", "dino-walk-speed", "dino-run-speed": at the largest size.
    float walkSpeed = 2.0f;
    float runSpeed = 3.0f;
    float dinoWalkSpeed = 2.5f;
    float dinoRunSpeed = 4.5f;

    // The decision's candidates: "ai-task", "ai-set-task-rank", "ai-sleep", "ai-gotosleep-rank",
    // "ai-lay-egg", "ai-lay-egg-rank", "ai-eat", "ai-eat-rank", "ai-follow-food",
    // "ai-follow-food-rank", "ai-flee", "ai-follow", "ai-forage", "ai-forage-rank".
    bool aiTask = true;
    float setTaskRank = 10.0f;
    bool aiSleep = true;
    float goToSleepRank = 0.0f;
    bool aiLayEgg = true;
    float layEggRank = 5000.0f;
    bool aiEat = true;
    float eatRank = 2000.0f;
    bool aiFollowFood = true;
    float followFoodRank = 1000.0f;
    bool aiFlee = true;
    bool aiFollow = true;
    bool aiForage = true;
    float forageRank = 1.0f;
    // "carnivore_size_mult": a prey times this may be no bigger than its hunter.
    float carnivoreSizeMult = 1.0f;
    // "dino-eat-dist", "food-eat-dist": how near a hunter's prey or a pet's food is eaten.
    float dinoEatDist = 2.0f;
    float foodEatDist = 0.75f;
    // "love-min-dist": a liked object nearer than this is not followed.
    float loveMinDist = 4.0f;

    // Walking: "avoid-side-angle", "avoid-look-height", "avoid-slow-down", "avoid-turn-degs",
    // "ai-los-radius", "max-forage-time".
    float avoidSideAngle = 15.0f;
    float avoidLookHeight = 0.5f;
    float avoidSlowDown = 0.5f;
    float avoidTurnDegs = 90.0f;
    float losRadius = 0.4f;
    float maxForageTime = 7.0f;

    // Life: "pet-size-increase" per meal, "pet-hatch-size", "pet-eaten-time" (the delay of the
    // eaten pet's end), "pet-task-first-time", "pet-task-between-time" (whole seconds),
    // "pet-task-dist", "max-num-pets" (truncated), "eaten-height-adjust",
    // "eaten-dino-height-adjust".
    float sizeIncrease = 0.1f;
    float hatchSize = 0.5f;
    float eatenTime = 0.0f;
    float taskFirstTime = 10.0f;
    int taskBetweenTime = 45;
    float taskDist = 3.0f;
    int maxNumPets = 50;
    float eatenHeightAdjust = 1.0f;
    float eatenDinoHeightAdjust = 1.0f;
};

const PetSettings& GetPetSettings();
// Reads them again, for a settings file laid over the built-in values later.
void ReloadPetSettings();

} // namespace Tovu
