// The turning points of a pet's life: meals and growth, hatching, readiness to lay, being eaten.
#include "zoo/pets/PetLife.h"

#include "core/files/Localise.h"
#include "core/messages/Message.h"
#include "core/base/Random.h"
#include "core/base/Timestamp.h"
#include "runtime/Engine.h"
#include "runtime/SoundRateLimiter.h"
#include "world/objects/FindGameObject.h"
#include "world/objects/GameObjectLevel.h"
#include "zoo/pets/GameLoss.h"
#include "zoo/items/Grave.h"
#include "zoo/view/HudMenu.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetCounters.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/pets/PetSettings.h"
#include "zoo/pets/Task.h"
#include "zoo/view/TutorialBox.h"
#include "zoo/view/Hints.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tovu
{

namespace
{

constexpr float DEFAULT_EATEN_TO_LAY_EGG = 10.0f;
constexpr float LAYING_AGE = 120.0f;
constexpr float HATCH_DECIDE_DELAY = 2.0f;
constexpr int EATEN_DIE_CODE = 2;

} // namespace

// The result is above 0 whatever the setting holds, so callers may divide by it.
float GetEatenToLayEgg()
{
    const float meals = Engine::Instance()->GetConfigFloat("eaten-to-lay-egg");
    return std::isfinite(meals) && meals > 0.0f ? meals : DEFAULT_EATEN_TO_LAY_EGG;
}

// The herbivores left decide first, then the eater's own count, then the game's. With 5 left,
// byEater 2 gives "That dinosaur just ate another pet!*", and byEater 3 puts the call for help
// before the star. Both counts include the present meal, which is why "another" starts at 2.
std::string GetEatenNotice(const int herbivores, const int byEater, const int eaten)
{
    if (herbivores <= 0) {
        return std::string(eaten >= 2 ? "Your last pet got eaten!" : "Your pet got eaten!") +
               "@I don't think you are very good at looking after your pets!*@I'm sure you will improve though..*";
    }
    if (herbivores == 1) {
        if (byEater >= 2) {
            return "That dinosaur just ate another pet! Now you only have one pet left!*";
        }
        return eaten >= 2 ? "Another one of your pets just got eaten! Now you only have one pet left!*"
                          : Localise("Oh no! A dinosaur just ate one of your pets! Now you only have one pet left!*");
    }
    if (byEater >= 2) {
        return std::string("That dinosaur just ate another pet!") + (byEater > 2 ? " Do something to save your pets!" : "") +
               "*";
    }
    return eaten >= 2 ? "Another one of your pets just got eaten!*" : "A dinosaur just ate one of your pets!*";
}

// Distance and size are not looked at here. Food that is not a pet passes once room and state
// allow it; a pet passes only as a hatched herbivore.
bool Pet::CanEat(const GameObject* food) const
{
    // What has gone through a doorway is out of reach, wherever its coordinates put it.
    if (!food || food == this || food->GetRoomId() != GetRoomId()) {
        return false;
    }
    const int state = food->GetState();
    // BeEaten puts its pet into STATE_DYING, so a second hunter is refused while the first meal is
    // still playing out.
    if (state == STATE_DYING || state == STATE_REMOVED || state == STATE_CARRIED) {
        return false;
    }
    const Pet* const prey = KindCast<Pet>(food);
    return !prey || (!prey->IsEgg() && !prey->IsCarnivore());
}

// Tests CanEat again itself, so a caller acting on an older decision gets false and nothing has
// changed.
bool Pet::Eat(GameObject* food)
{
    if (!CanEat(food)) {
        return false;
    }
    SetAcceleration(0.0f);
    SetSpeed(0.0f);
    if (m_carnivore) {
        // Counted before BeEaten is called below, because the notice made there reads the eater's
        // count and the game's count as including this meal.
        ++m_petsEaten;
        CountPetEaten();
    }
    // Takeable food runs its own ending; anything else is simply marked as removed.
    if (PetTakeable* const takeable = KindCast<PetTakeable>(food)) {
        takeable->BeEaten(this);
    } else {
        food->SetState(STATE_REMOVED);
    }
    PlayAnimation("eat");
    ShowHint(Hint::FEEDING);
    if (m_stats) {
        // This count is what CanLayEgg compares with the meals needed, and OnEggLaid sets it back
        // to 0.
        m_stats->SetMealsSinceEgg(m_stats->GetMealsSinceEgg() + 1.0f);
        m_stats->SetHunger(0.0f);
    }
    const PetSettings& s = GetPetSettings();
    // A pet that has reached the largest size still eats and counts the meal but grows no further.
    if (m_size < s.maxSize) {
        SetSize(m_size + s.sizeIncrease);
    }
    return true;
}

void Pet::Hatch()
{
    NextStage();
    ReDecide(HATCH_DECIDE_DELAY);
    SetSize(GetPetSettings().hatchSize);
    m_hatchingEffect.Reset(m_orientation.GetVertex());
    SoundRateLimiter* const sounds = SoundRateLimiter::Instance();
    sounds->PlayWav("crunch.wav", 1.0f);
    sounds->PlayWav("rubber_ducky.wav", 1.0f);
    m_egg = false;
    IncPlayerStat(Statistic::EGGS_HATCHED);
}

void Pet::OnHitGround()
{
    // Only an egg that was dropped hatches on landing. Hatch clears m_egg, so a later landing of
    // the same pet does nothing.
    if (m_egg && GetState() == STATE_DROPPED) {
        Hatch();
    }
}

// Both conditions must hold: with the default of 10 meals, a pet with 10 meals and age 120.5 may
// lay, but at exactly 120 it may not.
bool Pet::CanLayEgg() const
{
    return m_stats && m_stats->GetMealsSinceEgg() >= GetEatenToLayEgg() && m_age > LAYING_AGE;
}

// Sets back both values that CanLayEgg tests, so the next egg needs the full age and the full
// number of meals again.
void Pet::OnEggLaid()
{
    m_age = 0.0f;
    if (m_stats) {
        m_stats->SetMealsSinceEgg(0.0f);
    }
}

// Three gates in turn: no unfinished task of this pet, enough time passed, and the player near
// enough. A task id that no longer finds a task does not block a new one.
bool Pet::CanSetTask() const
{
    if (const Task* const task = GetTask(); task && task->GetState() != Task::STATE_DONE && task->GetState() != STATE_REMOVED) {
        return false;
    }
    const PetSettings& s = GetPetSettings();
    // A time of 0 means no task was ever set, and the pet's age is tested instead. With 45 seconds
    // between tasks, 44 elapsed seconds refuse and 45 pass.
    if (m_taskTime != 0) {
        // The setting is raised to at least 0 before the cast; a negative one would turn into a
        // huge unsigned number and block tasks for good.
        if (Timestamp::Now().GetDifference(Timestamp(m_taskTime)).GetSeconds() < static_cast<uint32_t>(std::max(0, s.taskBetweenTime))) {
            return false;
        }
    } else if (m_age < s.taskFirstTime) {
        return false;
    }
    PetPlayer* const avatar = GetPlayerObject(0);
    if (!avatar) {
        return false;
    }
    const Vec3f mine = m_orientation.GetVertex();
    // A player at exactly taskDist still counts as near.
    return !((avatar->GetOrientation()->GetVertex() - mine).Length() > s.taskDist);
}

// The pet keeps the task's id rather than a pointer and looks it up on each call, so callers must
// expect null.
Task* Pet::GetTask() const
{
    return m_taskId == 0 ? nullptr : FindGameObject<Task>(m_taskId);
}

// A null task clears the id but still stamps the time, so the wait between tasks starts again then
// too.
void Pet::SetTask(Task* task)
{
    m_taskId = task ? task->GetId() : 0;
    m_taskTime = Timestamp::Now().GetSeconds();
}

Pet* Pet::GetEater() const
{
    return m_eaterId == 0 ? nullptr : FindGameObject<Pet>(m_eaterId);
}

// Reaches the hatched herbivores in this pet's own room and leaves out the pet itself, whose
// behaviour BeEaten has already set.
void Pet::MakeHerbivoresFlee(Pet* eater)
{
    const GameObjectLevel* const level = GetLevel();
    if (!level) {
        return;
    }
    // Over a snapshot: switching behaviours may file objects anew.
    std::vector<RCPtr<Pet>> pets;
    for (const auto& [id, object] : Engine::Instance()->GetGameObjectsInRoom(level->GetId(), GetRoomId())) {
        Pet* const pet = KindCast<Pet>(AsGameObject(object.GetPtr()));
        if (pet && pet != this && pet->GetStage() > 0 && !pet->IsCarnivore()) {
            pets.push_back(RCPtr<Pet>(pet));
        }
    }
    for (const RCPtr<Pet>& pet : pets) {
        pet->SetBehaviour("ai-flee2", eater);
    }
}

// Picks one of 2 openings and one of 3 endings. An unnamed pet with opening 0 and ending 1 gives
// "In memory of your ", its species, " - " and "Senselessly slaughtered by a dinosaur"; a named
// one drops "your" and uses the name.
std::string Pet::MakeEpitaph() const
{
    const bool named = !GetName().empty();
    const std::string openings[] = {Localise(named ? "In memory of " : "In memory of your "), Localise("RIP ")};
    const std::string endings[] = {Localise("Brutally eaten by a dinosaur"), Localise("Senselessly slaughtered by a dinosaur"),
                                   Localise("Savagely butchered by a dinosaur")};
    const int opening = Rand() % 2;
    const int ending = Rand() % 3;
    return openings[opening] + (named ? GetName() : m_species) + " - " + endings[ending];
}

void Pet::BeEaten(Pet* eater)
{
    // The player may be standing at this pet with its menu open; both are cleared so that neither
    // goes on referring to a dying pet.
    if (PetPlayer* const avatar = GetPlayerObject(0); avatar && avatar->GetNearObject() == this) {
        HudMenu::Instance()->Clear();
        avatar->SetNearObject(nullptr);
    }
    IncPlayerStat(Statistic::PETS_EATEN);
    // Only a hatched herbivore was ever counted.
    if (IsHatchedHerbivore()) {
        UncountHatchedHerbivore();
    }
    SoundRateLimiter* const sounds = SoundRateLimiter::Instance();
    sounds->PlayWav("crunch.wav", 1.0f);
    sounds->PlayWav("golf-churchbell1.wav", 1.0f);
    SetBehaviour("pet-ai-eaten", eater);
    PlayAnimation("eaten");
    m_eaterId = eater ? eater->GetId() : 0;
    SetState(STATE_DYING);
    SetAcceleration(0.0f);
    SetSpeed(0.0f);
    MakeHerbivoresFlee(eater);
    const int eaterId = eater ? eater->GetId() : 0;
    // The pet stays in STATE_DYING for now; its end is left to this message, addressed to the pet
    // and delayed by eatenTime. Without an eater the sender id is 0.
    Engine::Instance()->SendGameMessage(new Message("eaten-die", GetPetSettings().eatenTime, eaterId, GetId(), EATEN_DIE_CODE));
    Orientation place = m_orientation;
    // The grave takes the pet's place but not the way it was facing.
    place.SetYRot(0.0f);
    CreateGrave(place, MakeEpitaph());
    // Read after the uncount above, so the notice speaks of the pets that are left.
    const int herbivores = GetNumHerbivorePets();
    const std::string notice = GetEatenNotice(herbivores, eater ? eater->GetPetsEaten() : 0, GetNumPetsEaten());
    // The notice goes to the hint box only when the game goes on; otherwise it has already been
    // handed to the ending.
    if (!EndGameIfNoHerbivores(notice)) {
        TutorialBox::Instance()->AddText(notice);
    }
}

} // namespace Tovu
