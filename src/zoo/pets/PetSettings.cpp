/*
 * Reads the pets' settings from the Engine into one shared struct. The first GetPetSettings fills
 * it through Cached, and later calls return the same object without asking the Engine again. A
 * changed setting therefore shows only after ReloadPetSettings.
 */
#include "zoo/pets/PetSettings.h"

#include "core/base/ReportError.h"
#include "runtime/Engine.h"

#include <cmath>

namespace Tovu
{

namespace
{

constexpr float DEFAULT_MAX_SIZE = 1.2f;

// Every field is assigned here, so the initial values in the struct do not stand in for a missing
// key; what the Engine answers for that key is used.
PetSettings Read()
{
    Engine* const engine = Engine::Instance();
    const auto number = [engine](const char* key) { return engine->GetConfigFloat(key); };
    // An exact comparison: "Y" or "yes" leaves the flag off.
    const auto flag = [engine](const char* key) { return engine->GetConfigValue(key) == "y"; };
    PetSettings s;
    s.maxSize = number("pet-max-size");
    // Growth ratio and speeds are divided by this value, so 0, a negative number, infinity and NaN
    // must not get through. The other settings are taken as they come.
    if (!std::isfinite(s.maxSize) || !(s.maxSize > 0.0f)) {
        ReportError("Bad pet-max-size \"" + engine->GetConfigValue("pet-max-size") + "\": using 1.2");
        s.maxSize = DEFAULT_MAX_SIZE;
    }
    // The cast cuts off the fraction, so 5000.9 becomes 5000.
    s.lowerId = static_cast<int>(number("lower-pet"));
    s.upperId = static_cast<int>(number("upper-pet"));
    s.sphereRadius = number("pet-sphere-radius");
    s.walkSpeed = number("pet-walk-speed");
    s.runSpeed = number("pet-run-speed");
    s.dinoWalkSpeed = number("dino-walk-speed");
    s.dinoRunSpeed = number("dino-run-speed");
    s.aiTask = flag("ai-task");
    s.setTaskRank = number("ai-set-task-rank");
    s.aiSleep = flag("ai-sleep");
    s.goToSleepRank = number("ai-gotosleep-rank");
    s.aiLayEgg = flag("ai-lay-egg");
    s.layEggRank = number("ai-lay-egg-rank");
    s.aiEat = flag("ai-eat");
    s.eatRank = number("ai-eat-rank");
    s.aiFollowFood = flag("ai-follow-food");
    s.followFoodRank = number("ai-follow-food-rank");
    s.aiFlee = flag("ai-flee");
    s.aiFollow = flag("ai-follow");
    s.aiForage = flag("ai-forage");
    s.forageRank = number("ai-forage-rank");
    s.carnivoreSizeMult = number("carnivore_size_mult");
    s.dinoEatDist = number("dino-eat-dist");
    s.foodEatDist = number("food-eat-dist");
    s.loveMinDist = number("love-min-dist");
    s.avoidSideAngle = number("avoid-side-angle");
    s.avoidLookHeight = number("avoid-look-height");
    s.avoidSlowDown = number("avoid-slow-down");
    s.avoidTurnDegs = number("avoid-turn-degs");
    s.losRadius = number("ai-los-radius");
    s.maxForageTime = number("max-forage-time");
    s.sizeIncrease = number("pet-size-increase");
    s.hatchSize = number("pet-hatch-size");
    s.eatenTime = number("pet-eaten-time");
    s.taskFirstTime = number("pet-task-first-time");
    s.taskBetweenTime = static_cast<int>(number("pet-task-between-time"));
    s.taskDist = number("pet-task-dist");
    s.maxNumPets = static_cast<int>(number("max-num-pets"));
    s.eatenHeightAdjust = number("eaten-height-adjust");
    s.eatenDinoHeightAdjust = number("eaten-dino-height-adjust");
    return s;
}

// The static is built on the first call, when the Engine must already be able to answer for its
// settings.
PetSettings& Cached()
{
    static PetSettings settings = Read();
    return settings;
}

} // namespace

const PetSettings& GetPetSettings() { return Cached(); }

// Assigns into the existing object, so references handed out earlier stay valid and show the new
// values.
void ReloadPetSettings() { Cached() = Read(); }

} // namespace Tovu
