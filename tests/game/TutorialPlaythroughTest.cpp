// A new player's first game on the shipped zoo, from the program's start on the build's data and
// the recording renderer, the clock on game time: the player walks, hatches the egg, shakes the
// trees and feeds every pet that asks until one lays an egg, hatches it, lets the dinosaur out of
// its pen and lets it have a pet; then saves, quits and plays on. The avatar is driven as the demo drives it, by
// destinations and button presses; every wait is bounded in frames.
#include "support/ConsoleErrors.h"
#include "support/GameRunInput.h"
#include "support/ProgramJourney.h"

#include "core/Random.h"
#include "core/Timestamp.h"
#include "game/EsPetStartGame.h"
#include "runtime/Engine.h"
#include "zoo/ActivatedTypes.h"
#include "zoo/Grave.h"
#include "zoo/HudMenu.h"
#include "zoo/Pet.h"
#include "zoo/PetAccessors.h"
#include "zoo/PetAi.h"
#include "zoo/PetCounters.h"
#include "zoo/PetFood.h"
#include "zoo/PetPlayer.h"
#include "zoo/PetPlayerInfo.h"
#include "zoo/PetSettings.h"
#include "zoo/Task.h"
#include "zoo/TaskMessage.h"
#include "zoo/TutorialBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int FPS = 30;
int Seconds(const float s) { return static_cast<int>(s * FPS); }
// The whole play may take no more than 15 simulated minutes.
constexpr int MOST_PLAY_FRAMES = 15 * 60 * FPS;

// The shipped zoo: its tutorial's tasks in their order, the egg in the yard, the dinosaur.
constexpr int TUTORIAL[] = {200, 201, 202, 203, 204};
constexpr int YARD_EGG = 5006;
constexpr int DINOSAUR = 5007;
// Where the dinosaur is let out of its pen: in the hall, clear of its fences.
const Vec3f DINOSAUR_LET_OUT(2.0f, 0.0f, -3.0f);
constexpr int FIRST_PET_TASK = 30000;
// The rooms, and their doorways' portals; the yard's lies in a porch entered through its gate.
constexpr int YARD = 0;
const Vec3f YARD_DOORWAY(-8.0f, 0.0f, -11.0f);
const Vec3f BEFORE_YARD_PORCH(-8.0f, 0.0f, -8.5f);
const Vec3f HALL_DOORWAY(0.0f, 0.0f, 7.0f);
constexpr int STAT_PETS_EATEN = 0;
// The play camera looks from the +z side: what lies on -z of the avatar is in view. The avatar
// waits for a pet to ask this far from it (a pet asks within 3), and drops its fruit from
// further off (a fruit dropped closer may land on the pet).
constexpr float STAND_APART = 1.5f;
constexpr float DROP_APART = 2.5f;

// The game's wall clock: a fixed morning plus the game's time, so that the pets' waits between
// tasks pass with the play.
constexpr uint32_t CLOCK_START = 1800000000u;
Timestamp GameClock() { return Timestamp(CLOCK_START + static_cast<uint32_t>(Engine::Instance()->GetTime())); }

template <class T>
T* ObjectOf(const int id)
{
    return Engine::Instance()->GetGameObjectAs<T>(id).GetPtr();
}

template <class T>
std::vector<T*> ObjectsOf()
{
    std::vector<T*> out;
    for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
        if (T* const t = dynamic_cast<T*>(object.GetPtr())) {
            out.push_back(t);
        }
    }
    return out;
}

int HeartsOwned()
{
    const PetPlayerInfo* const info = GetPetPlayerInfo(0);
    return info ? info->GetHearts() + info->GetPendingHearts() : 0;
}

// The task's state; -1 while there is no such task.
int StateOf(const int task)
{
    const Task* const t = ObjectOf<Task>(task);
    return t ? t->GetState() : -1;
}

float MealsOf(const Pet* pet) { return pet->GetStats() ? pet->GetStats()->GetMealsSinceEgg() : 0.0f; }

// Seconds a pet waits between its tasks.
float PetTaskWait() { return static_cast<float>(GetPetSettings().taskBetweenTime); }

// How far from the yard's middle the player clicks, walks and drops fruit: things pressed into
// its walls and corners may fall through the floor.
constexpr float YARD_EDGE = 9.5f;
// A point the player could click in the yard: on its floor, clear of its walls.
Vec3f OnYardFloor(const Vec3f& p)
{
    return Vec3f(std::clamp(p.x, -YARD_EDGE, YARD_EDGE), p.y, std::clamp(p.z, -YARD_EDGE, YARD_EDGE));
}

float FlatDistance(const Vec3f& a, const Vec3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool IsLivingHerbivore(Pet* pet)
{
    return pet->IsHatchedHerbivore() && pet->GetState() != GameObject::STATE_DYING &&
           pet->GetState() != GameObject::STATE_REMOVED;
}

// What a tutorial task or a pet's task did as it was done.
struct Completion
{
    int task = 0;
    int setter = -1;
    int frame = 0;
    int hearts = 0;
    std::set<std::string> activated;
};

// A meal seen: the pet's size before and after.
struct Meal
{
    int pet = 0;
    float before = 0.0f;
    float after = 0.0f;
};

class TutorialPlaythrough : public ProgramJourney
{
protected:
    void SetUp() override
    {
        ProgramJourney::SetUp();
        // The view culls as a window's would: pets out of it move a frame a second.
        gl->TrackMatrices();
        gl->KeepNoCalls();
        // A pet asks for food once in 45 s at most: the shipped ten meals before an egg would
        // take one pet more than the run's 15 minutes.
        Engine::Instance()->SetConfigValue("eaten-to-lay-egg", "4");
        Timestamp::SetClock(&GameClock);
        SeedRand(27);
        Random::Shared().Seed(27);
    }
    void TearDown() override
    {
        Timestamp::SetClock(nullptr);
        ProgramJourney::TearDown();
    }

    // --- Watching: what the play did, frame by frame ---

    // What every frame left: tasks done, meals, eggs and hatchings, graves, bursts.
    void Watch()
    {
        const int hearts = HeartsOwned();
        const std::set<std::string> types = GetActivatedTypes();
        for (Task* const task : ObjectsOf<Task>()) {
            const int id = task->GetId();
            const bool done = task->GetState() == Task::STATE_DONE;
            if (done && !m_done.count(id)) {
                Completion c;
                c.task = id;
                c.setter = task->GetSetterId();
                c.frame = m_played;
                c.hearts = hearts - m_hearts;
                for (const std::string& type : types) {
                    if (!m_types.count(type)) {
                        c.activated.insert(type);
                    }
                }
                completions.push_back(c);
                m_done.insert(id);
                if (id >= FIRST_PET_TASK) {
                    m_burstDue.insert(id);
                }
            } else if (m_burstDue.count(id) && task->GetMessageMode() == 2) {
                // The end message shows from the frame after the completion's.
                const auto* burst = dynamic_cast<const TaskParticles*>(task->GetEndMessage());
                if (burst && burst->GetEffect() && !burst->GetEffect()->GetParticles().empty()) {
                    bursts.insert(id);
                }
                m_burstDue.erase(id);
            }
        }
        for (Task* const task : ObjectsOf<Task>()) {
            if (task->GetId() > m_lastAsked && task->GetState() == Task::STATE_ACTIVE && task->GetSetterId() != -1) {
                Pet* const setter = ObjectOf<Pet>(task->GetSetterId());
                if (setter && !setter->GetWantedFood().empty()) {
                    m_lastAsked = task->GetId();
                    m_lastWanted = setter->GetWantedFood();
                }
            }
        }
        for (Pet* const pet : ObjectsOf<Pet>()) {
            const int id = pet->GetId();
            const float meals = MealsOf(pet);
            if (!m_known.count(id)) {
                if (m_watched && pet->IsEgg()) {
                    laid.push_back(id);
                }
            } else {
                if (m_wasEgg[id] && !pet->IsEgg()) {
                    hatched.push_back(id);
                }
                if (meals > m_meals[id]) {
                    mealsSeen.push_back(Meal{id, m_sizes[id], pet->GetSize()});
                }
            }
            m_known.insert(id);
            m_wasEgg[id] = pet->IsEgg();
            m_meals[id] = meals;
            m_sizes[id] = pet->GetSize();
        }
        for (Grave* const grave : ObjectsOf<Grave>()) {
            graves.insert(grave->GetId());
        }
        if (CurrentStateName() == "pet-game-over") {
            gameOver = true;
        }
        m_hearts = hearts;
        m_types = types;
        m_watched = true;
    }

    // --- Playing: the player's hands ---

    // One frame of play. The player clicks the hint box on once a page has begun to show.
    void Play()
    {
        TutorialBox* const box = TutorialBox::Instance();
        if (box->IsVisible() && box->GetCharsShown() >= 10) {
            box->PressClose();
        }
        Frame();
        Watch();
        ++m_played;
    }
    // Frames of play until done() holds: false when it did not within limit frames (or the
    // play's time ran out).
    bool PlayUntil(const std::function<bool()>& done, const int limit)
    {
        for (int i = 0; i < limit && m_played < MOST_PLAY_FRAMES; ++i) {
            if (done()) {
                return true;
            }
            Play();
        }
        return done();
    }
    void PlayFor(const int frames)
    {
        PlayUntil([] { return false; }, frames);
    }

    PetPlayer* Avatar() const { return GetPlayerObject(0); }

    // Walks the avatar towards where() until it is within reach of it (or there() holds), the
    // point asked again a few times a second (what it walks to may move); when the avatar is
    // stuck it steps aside first. False after limit frames.
    bool WalkTo(const std::function<Vec3f()>& where, const float reach, const int limit,
                const std::function<bool()>& there = [] { return false; }, const bool clearOfWalls = true)
    {
        int detour = 0;
        int turn = 1;
        return PlayUntil(
            [&] {
                PetPlayer* const avatar = Avatar();
                if (!avatar) {
                    return false;
                }
                const Vec3f goal = clearOfWalls && avatar->GetRoomId() == YARD ? OnYardFloor(where()) : where();
                const Vec3f at = avatar->GetPosition();
                if (FlatDistance(goal, at) <= reach || there()) {
                    avatar->SetDestination(at);
                    return true;
                }
                if (detour > 0) {
                    --detour;
                    return false;
                }
                if (!avatar->IsWalking() && FlatDistance(avatar->GetDestination(), at) > 1.0f) {
                    // Stuck on the way: a few steps aside, then on.
                    const Vec3f ahead = goal - at;
                    const float side = 3.0f * static_cast<float>(turn) / std::max(0.01f, FlatDistance(goal, at));
                    const Vec3f aside = at + Vec3f(-ahead.z * side, 0.0f, ahead.x * side);
                    avatar->SetDestination(clearOfWalls && avatar->GetRoomId() == YARD ? OnYardFloor(aside) : aside);
                    turn = -turn;
                    detour = Seconds(1.5f);
                    return false;
                }
                if (m_played % 10 == 0 || !avatar->IsWalking()) {
                    avatar->SetDestination(goal);
                }
                return false;
            },
            limit);
    }
    // Up to the object itself, wherever it lies.
    bool WalkToObject(const int id, const float reach, const int limit,
                      const std::function<bool()>& there = [] { return false; })
    {
        return WalkTo(
            [id] {
                GameObject* const object = ObjectOf<GameObject>(id);
                return object ? object->GetPosition() : Vec3f();
            },
            reach, limit, there, false);
    }

    // Walks the avatar to stand on the camera's side of the object, so that the object is in view
    // (pets out of view move a frame a second).
    bool WalkToFaceObject(const int id, const float apart, const int limit,
                          const std::function<bool()>& there = [] { return false; })
    {
        return WalkTo(
            [id, apart] {
                GameObject* const object = ObjectOf<GameObject>(id);
                return object ? object->GetPosition() + Vec3f(0.0f, 0.0f, apart) : Vec3f();
            },
            0.5f, limit, there);
    }

    // The avatar walks up to the item until it is the near object, and presses the menu's
    // pick-up (a hatched pet's is its second button; a hanging fruit is shaken loose first);
    // true once it carries the item.
    bool PickUp(const int id)
    {
        const auto near = [&] { return Avatar() && Avatar()->GetNearObject() && Avatar()->GetNearObject()->GetId() == id; };
        for (int attempt = 0; attempt < 4; ++attempt) {
            auto* const lying = ObjectOf<PetFood>(id);
            if (lying && lying->GetState() == PetTakeable::STATE_LYING && lying->GetPosition().y > 1.0f) {
                return false;
            }
            if (!WalkToObject(id, 0.0f, Seconds(20.0f), near)) {
                continue;
            }
            auto* const fruit = ObjectOf<PetFood>(id);
            if (fruit && fruit->GetState() == PetFood::STATE_ON_TREE) {
                HudMenu::Instance()->PressButton(0);
                PlayUntil([&] { return fruit->GetState() != PetFood::STATE_ON_TREE; }, Seconds(5.0f));
                PlayUntil([&] { return fruit->GetState() == PetTakeable::STATE_LYING; }, Seconds(5.0f));
                continue;
            }
            Pet* const pet = ObjectOf<Pet>(id);
            HudMenu::Instance()->PressButton(pet && !pet->IsEgg() ? 1 : 0);
            if (PlayUntil([&] { return Avatar()->GetCarried() && Avatar()->GetCarried()->GetId() == id; }, Seconds(1.0f))) {
                return true;
            }
        }
        return false;
    }
    // The carried item's first button: drop, or hatch for an egg; true once nothing is carried.
    bool DropCarried()
    {
        HudMenu::Instance()->PressButton(0);
        return PlayUntil([&] { return Avatar()->GetCarried() == nullptr; }, Seconds(2.0f));
    }

    // A pet's task that shows its bubble (of that pet, or of any): the pet wants a fruit.
    Task* AskingTask(const int setter = 0) const
    {
        for (Task* const task : ObjectsOf<Task>()) {
            Pet* const pet = task->GetSetterId() == -1 ? nullptr : ObjectOf<Pet>(task->GetSetterId());
            if (task->GetState() == Task::STATE_ACTIVE && pet && IsLivingHerbivore(pet) && !pet->GetWantedFood().empty() &&
                (setter == 0 || setter == pet->GetId()) && pet->GetRoomId() == Avatar()->GetRoomId()) {
                return task;
            }
        }
        return nullptr;
    }
    // A fruit of that name in the yard: one lying about before one hanging.
    PetFood* FruitNamed(const std::string& name) const
    {
        PetFood* hanging = nullptr;
        for (PetFood* const fruit : ObjectsOf<PetFood>()) {
            const Vec3f at = fruit->GetPosition();
            if (fruit->GetFoodName() != name || fruit->GetRoomId() != YARD || m_outOfReach.count(fruit->GetId()) ||
                std::fabs(at.x) > YARD_EDGE || std::fabs(at.z) > YARD_EDGE) {
                continue;
            }
            if (fruit->GetState() == PetTakeable::STATE_LYING) {
                return fruit;
            }
            if (fruit->GetState() == PetFood::STATE_ON_TREE && !hanging) {
                hanging = fruit;
            }
        }
        return hanging;
    }

    // --- The steps ---

    // A new player from the title, through the main menu and the name, into the play state.
    void StartNewGame()
    {
        RunUntil("pet-title");
        ASSERT_EQ(CurrentStateName(), "pet-title") << console;
        Click(START_COLUMN, START_ROW);
        Click(MENU_COLUMN, MenuItemRow(PLAY));
        ASSERT_EQ(CurrentStateName(), "get-name");
        Type("kim\r");
        RunUntil("pet-main");
        ASSERT_EQ(CurrentStateName(), "pet-main") << console;
        ASSERT_NE(Avatar(), nullptr);
        const auto* start = dynamic_cast<EsPetStartGame*>(Engine::Instance()->GetState("pet-start").GetPtr());
        ASSERT_NE(start, nullptr);
        EXPECT_TRUE(start->IsNewGame());
        EXPECT_FALSE(IsTypeActivated("pet")) << "a new player has no pet activated";
        EXPECT_FALSE(IsTypeActivated("pet-food"));
        Watch();
    }

    // Step 1: the avatar walks a few steps from its start.
    bool Walk()
    {
        const Vec3f start = Avatar()->GetPosition();
        return WalkTo([start] { return start + Vec3f(-6.0f, 0.0f, 0.0f); }, 0.5f, Seconds(10.0f)) &&
               PlayUntil([] { return StateOf(TUTORIAL[0]) == Task::STATE_DONE; }, Seconds(2.0f));
    }
    // Steps 2 and 3: the yard's egg picked up, then hatched. An egg out of view falls a frame a
    // second ("pet-nif-update-time"), so its hatching may take a while.
    bool HatchTheYardEgg()
    {
        if (!PlayUntil([] { return StateOf(TUTORIAL[1]) == Task::STATE_ACTIVE; }, Seconds(2.0f)) ||
            !PickUp(YARD_EGG) ||
            !PlayUntil([] { return StateOf(TUTORIAL[1]) == Task::STATE_DONE; }, Seconds(2.0f)) ||
            !PlayUntil([] { return StateOf(TUTORIAL[2]) == Task::STATE_ACTIVE; }, Seconds(2.0f))) {
            return false;
        }
        return DropCarried() && PlayUntil([] { return !ObjectOf<Pet>(YARD_EGG)->IsEgg(); }, Seconds(30.0f)) &&
               PlayUntil([] { return StateOf(TUTORIAL[2]) == Task::STATE_DONE; }, Seconds(2.0f));
    }
    // Brings the asking pet its fruit: shakes it from its tree, carries it over and drops it at
    // the pet; true once the pet's task is done. A pet that walks off from the fruit gets it
    // again.
    bool Feed(Task* task)
    {
        const int taskId = task->GetId();
        const int petId = task->GetSetterId();
        const auto done = [taskId] {
            Task* const t = ObjectOf<Task>(taskId);
            return !t || t->GetState() == Task::STATE_DONE;
        };
        for (int attempt = 0; attempt < 4 && !done(); ++attempt) {
            Pet* const pet = ObjectOf<Pet>(petId);
            if (!pet || !IsLivingHerbivore(pet)) {
                return false;
            }
            auto* const carried = dynamic_cast<PetFood*>(Avatar()->GetCarried());
            if (Avatar()->GetCarried() && (!carried || carried->GetFoodName() != pet->GetWantedFood())) {
                DropCarried();
            }
            PetFood* const fruit = Avatar()->GetCarried() ? carried : FruitNamed(pet->GetWantedFood());
            if (!fruit || (!Avatar()->GetCarried() && !PickUp(fruit->GetId()))) {
                if (fruit) {
                    // Lying where the avatar cannot take it: another of its kind will do.
                    m_outOfReach.insert(fruit->GetId());
                }
                PlayFor(Seconds(2.0f));
                continue;
            }
            // Dropped where the pet will go for it: near, and while it is free to; a hungry pet
            // that sees its fruit in the avatar's hands comes after it, and meeting it on the
            // way is near enough.
            const auto following = [&] {
                Pet* const p = ObjectOf<Pet>(petId);
                PetAi* const ai = p ? p->GetCurrentAi() : nullptr;
                return ai && ai->GetTarget().GetPtr() == fruit &&
                       FlatDistance(p->GetPosition(), Avatar()->GetPosition()) < DROP_APART;
            };
            const auto wants = [&] {
                Pet* const p = ObjectOf<Pet>(petId);
                PetAi* const ai = p ? p->GetCurrentAi() : nullptr;
                return ai && (ai->WantsObject(fruit) || ai->GetTarget().GetPtr() == fruit);
            };
            if (!WalkToFaceObject(petId, DROP_APART, Seconds(40.0f), following) || !PlayUntil(wants, Seconds(8.0f))) {
                continue;
            }
            // Dropped in passing: a fruit let go over a standing avatar comes to rest on its head.
            // The avatar steps away from the pet, along the way the pet has just come when it
            // follows the fruit, so that the fruit falls between them.
            const Vec3f at = Avatar()->GetPosition();
            Pet* const eater = ObjectOf<Pet>(petId);
            Vec3f away = eater ? at - eater->GetPosition() : Vec3f(1.0f, 0.0f, 0.0f);
            away.y = 0.0f;
            away = away.Length() > 0.1f ? (2.0f / away.Length()) * away : Vec3f(2.0f, 0.0f, 0.0f);
            Avatar()->SetDestination(OnYardFloor(at + away));
            PlayFor(2);
            DropCarried();
            PlayUntil(done, Seconds(12.0f));
        }
        return done();
    }
    // Feeds the pets that ask until one lays an egg. One pet, the biggest (it soon outgrows the
    // dinosaur's taste), is the one to lay: the avatar stands by it, following it from room to
    // room, and feeds it whenever it asks; another pet that asks is fed while the favourite's
    // wait between tasks has time enough left.
    bool FeedUntilAnEggIsLaid()
    {
        Pet* favourite = nullptr;
        for (Pet* const pet : ObjectsOf<Pet>()) {
            if (IsLivingHerbivore(pet) && (!favourite || pet->GetSize() > favourite->GetSize())) {
                favourite = pet;
            }
        }
        if (!favourite) {
            return false;
        }
        const int favouriteId = favourite->GetId();
        int favouriteFedAt = -Seconds(60.0f);
        while (laid.empty() && m_played < MOST_PLAY_FRAMES) {
            Pet* const pet = ObjectOf<Pet>(favouriteId);
            if (!pet || !IsLivingHerbivore(pet)) {
                return false;
            }
            Task* const asking = AskingTask(favouriteId);
            Task* const other = asking ? nullptr : AskingTask();
            if (asking) {
                if (Feed(asking)) {
                    favouriteFedAt = m_played;
                }
                continue;
            }
            Pet* const otherPet = other ? ObjectOf<Pet>(other->GetSetterId()) : nullptr;
            if (otherPet && m_played - favouriteFedAt < Seconds(PetTaskWait() / 4.0f) &&
                FlatDistance(otherPet->GetPosition(), pet->GetPosition()) < 8.0f) {
                Feed(other);
                continue;
            }
            // The fruit the next task will ask for, fetched while the favourite waits.
            if (!Avatar()->GetCarried() && !m_lastWanted.empty()) {
                const int next = m_lastWanted[5] - '0' + 1;
                PetFood* const fruit = FruitNamed("fruit" + std::to_string(next > 4 ? 1 : next) + ".comp");
                if (fruit && !PickUp(fruit->GetId())) {
                    m_outOfReach.insert(fruit->GetId());
                }
            }
            if (WalkIntoRoomOf(favouriteId)) {
                WalkToFaceObject(favouriteId, STAND_APART, Seconds(3.0f));
            }
            PlayFor(Seconds(0.5f));
        }
        return !laid.empty();
    }
    // The laid egg picked up and hatched.
    bool HatchTheLaidEgg()
    {
        const int egg = laid.front();
        // Hands free first: a fruit fetched for the next meal may still be carried.
        if (Avatar()->GetCarried()) {
            DropCarried();
        }
        return PlayUntil([egg] { return ObjectOf<Pet>(egg)->GetState() == PetTakeable::STATE_LYING; }, Seconds(10.0f)) &&
               PickUp(egg) && DropCarried() && PlayUntil([egg] { return !ObjectOf<Pet>(egg)->IsEgg(); }, Seconds(30.0f));
    }
    // Through the doorway when the object is in the other room; true once the avatar is there.
    bool WalkIntoRoomOf(const int id)
    {
        const auto there = [&] { return Avatar()->GetRoomId() == ObjectOf<GameObject>(id)->GetRoomId(); };
        if (there()) {
            return true;
        }
        const bool inYard = Avatar()->GetRoomId() == YARD;
        if (inYard && !WalkTo([] { return BEFORE_YARD_PORCH; }, 0.5f, Seconds(40.0f))) {
            return false;
        }
        const Vec3f doorway = inYard ? YARD_DOORWAY : HALL_DOORWAY;
        return WalkTo([doorway] { return doorway; }, 0.1f, Seconds(40.0f), there, false) && there();
    }
    // The dinosaur let out of its pen into the hall, as a player who takes its fences down
    // lets it out: the pen keeps it from the pets otherwise.
    void LetTheDinosaurOut()
    {
        if (Pet* const dino = ObjectOf<Pet>(DINOSAUR)) {
            dino->SetOrientation(Orientation(DINOSAUR_LET_OUT.x, 0.0f, DINOSAUR_LET_OUT.z, 0.0f, 0.0f, 0.0f));
        }
    }
    // A pet the dinosaur may eat, carried to it in its pen in the hall and dropped by it; true
    // once a grave rose.
    bool DropAPetByTheDinosaur(const int keep)
    {
        const size_t before = graves.size();
        LetTheDinosaurOut();
        // A pet the avatar could not take (stuck behind a rock, say) leaves the choice.
        std::set<int> tried;
        for (int attempt = 0; attempt < 4 && graves.size() == before; ++attempt) {
            Pet* const dino = ObjectOf<Pet>(DINOSAUR);
            Pet* prey = nullptr;
            for (Pet* const pet : ObjectsOf<Pet>()) {
                if (IsLivingHerbivore(pet) && pet->GetId() != keep && pet->GetSize() <= dino->GetSize() &&
                    pet->GetRoomId() == Avatar()->GetRoomId() && !tried.count(pet->GetId()) &&
                    (!prey || pet->GetSize() < prey->GetSize())) {
                    prey = pet;
                }
            }
            if (!prey) {
                return false;
            }
            preyId = prey->GetId();
            tried.insert(preyId);
            if (Avatar()->GetCarried()) {
                DropCarried();
            }
            if (!PickUp(preyId) || !WalkIntoRoomOf(DINOSAUR) || !WalkToObject(DINOSAUR, 1.5f, Seconds(40.0f))) {
                continue;
            }
            DropCarried();
            PlayUntil([&] { return graves.size() > before; }, Seconds(15.0f));
        }
        return graves.size() > before;
    }
    // The pause menu's save and quit, through the achievements to the title; then the player
    // chosen again and into the zoo.
    void SaveQuitAndPlayAgain()
    {
        Type("\x1b");
        ASSERT_EQ(CurrentStateName(), "pet-paused");
        Click(PAUSE_COLUMN, PauseItemRow(SAVE_AND_QUIT));
        ASSERT_EQ(CurrentStateName(), "achievements");
        RunUntil("pet-title");
        ASSERT_EQ(CurrentStateName(), "pet-title");
        ChooseFirstPlayer();
        if (HasFatalFailure()) {
            return;
        }
        RunUntil("pet-main");
        ASSERT_EQ(CurrentStateName(), "pet-main") << console;
    }

    // Where the play stands, for a failure's message.
    std::string Situation() const
    {
        std::ostringstream out;
        out << "after " << m_played << " frames:";
        if (PetPlayer* const avatar = Avatar()) {
            const Vec3f at = avatar->GetPosition();
            out << " avatar at (" << at.x << ", " << at.y << ", " << at.z << ")";
            out << " near " << (avatar->GetNearObject() ? avatar->GetNearObject()->GetId() : 0);
            out << " carrying " << (avatar->GetCarried() ? avatar->GetCarried()->GetId() : 0) << ";";
        }
        out << " tutorial states";
        for (const int id : TUTORIAL) {
            out << " " << StateOf(id);
        }
        out << "; hearts " << HeartsOwned() << "; activated";
        for (const std::string& type : GetActivatedTypes()) {
            out << " " << type;
        }
        out << "; pets";
        for (Pet* const pet : ObjectsOf<Pet>()) {
            const Vec3f at = pet->GetPosition();
            out << " " << pet->GetId() << (pet->IsEgg() ? "e" : "") << ":" << pet->GetState() << ":" << MealsOf(pet) << (pet->WasDrawn() ? "D" : "") << "@("
                << at.x << ", " << at.y << ", " << at.z << ")";
        }
        out << "; asking " << (AskingTask() ? AskingTask()->GetId() : 0);
        return out.str();
    }

    const Completion* CompletionOf(const int task) const
    {
        for (const Completion& c : completions) {
            if (c.task == task) {
                return &c;
            }
        }
        return nullptr;
    }
    int Played() const { return m_played; }

    std::vector<Completion> completions;
    std::vector<Meal> mealsSeen;
    std::vector<int> laid;
    std::vector<int> hatched;
    std::set<int> graves;
    std::set<int> bursts;
    bool gameOver = false;
    int preyId = 0;

private:
    int m_played = 0;
    bool m_watched = false;
    int m_hearts = 0;
    std::set<std::string> m_types;
    std::set<int> m_done;
    std::set<int> m_outOfReach;
    // The newest pet task that asked, and the fruit it wanted ("fruit<n>.comp").
    int m_lastAsked = 0;
    std::string m_lastWanted;
    std::set<int> m_burstDue;
    std::set<int> m_known;
    std::map<int, bool> m_wasEgg;
    std::map<int, float> m_meals;
    std::map<int, float> m_sizes;
};

TEST_F(TutorialPlaythrough, ANewPlayerLearnsTheZooFeedsBreedsLosesAPetAndContinuesAfterSaving)
{
    StartNewGame();
    if (HasFatalFailure()) {
        return;
    }
    testing::internal::CaptureStdout();
    const bool walked = Walk();
    const bool hatchedEgg = walked && HatchTheYardEgg();
    const bool bred = hatchedEgg && FeedUntilAnEggIsLaid();
    const bool bredHatched = bred && HatchTheLaidEgg();
    const int bredPet = bred ? laid.front() : 0;
    const bool eaten = bredHatched && DropAPetByTheDinosaur(bredPet);
    // The last hearts counted in before the save.
    PlayUntil([] { return GetPetPlayerInfo(0)->GetPendingHearts() == 0; }, Seconds(30.0f));
    console += testing::internal::GetCapturedStdout();
    std::cout << "the play took " << Played() << " frames (" << Played() / (60.0 * FPS) << " simulated minutes)\n";

    ASSERT_TRUE(walked) << "step: walk, " << Situation();
    ASSERT_TRUE(hatchedEgg) << "step: hatch the yard's egg, " << Situation();
    ASSERT_TRUE(bred) << "step: feed the asking pets until one lays an egg, " << Situation();
    ASSERT_TRUE(bredHatched) << "step: hatch the laid egg, " << Situation();
    ASSERT_TRUE(eaten) << "step: drop a pet by the dinosaur, " << Situation();

    // The tutorial: every task done, in order, each with its hearts and item types.
    struct Step
    {
        int hearts;
        std::set<std::string> activated;
    };
    const Step steps[] = {{2, {"pet"}},
                          {2, {}},
                          {2, {"pet-food"}},
                          {3, {}},
                          {5,
                           {"pet-fence", "crate.comp", "pencil", "stone-block.comp", "ramp.comp", "rock1.comp",
                            "rock2.comp", "pet-gate.comp", "pen-gate.comp"}}};
    int previousFrame = -1;
    for (size_t i = 0; i < std::size(TUTORIAL); ++i) {
        const Completion* c = CompletionOf(TUTORIAL[i]);
        ASSERT_NE(c, nullptr) << "tutorial task " << TUTORIAL[i] << " never done";
        EXPECT_GT(c->frame, previousFrame) << "tutorial task " << TUTORIAL[i] << " out of order";
        previousFrame = c->frame;
        EXPECT_EQ(c->hearts, steps[i].hearts) << "tutorial task " << TUTORIAL[i];
        EXPECT_EQ(c->activated, steps[i].activated) << "tutorial task " << TUTORIAL[i];
    }

    // The pets' tasks: each an "eats" with its hearts and its burst.
    int petTasks = 0;
    for (const Completion& c : completions) {
        if (c.task < FIRST_PET_TASK) {
            continue;
        }
        ++petTasks;
        EXPECT_EQ(c.hearts, 5) << "pet task " << c.task;
        EXPECT_TRUE(bursts.count(c.task)) << "no hearts burst over the pet of task " << c.task;
    }
    EXPECT_GE(petTasks, 4) << "the laying pet ate four times";
    const float maxSize = GetPetSettings().maxSize;
    for (const Meal& meal : mealsSeen) {
        const float grown = meal.before + 0.1f;
        EXPECT_NEAR(meal.after, grown > maxSize ? meal.before : grown, 1e-4f) << "pet " << meal.pet;
    }

    // The laid egg hatched (another pet fed meanwhile may have laid one too); the dinosaur's meal
    // left a grave and counted.
    EXPECT_GE(laid.size(), 1u);
    EXPECT_NE(std::find(hatched.begin(), hatched.end(), bredPet), hatched.end());
    const int preyState = ObjectOf<Pet>(preyId)->GetState();
    EXPECT_TRUE(preyState == GameObject::STATE_DYING || preyState == GameObject::STATE_REMOVED) << preyState;
    EXPECT_EQ(GetPetPlayerInfo(0)->GetStat(STAT_PETS_EATEN), static_cast<int>(graves.size()));
    EXPECT_EQ(GetNumPetsEaten(), static_cast<int>(graves.size()));
    EXPECT_FALSE(gameOver);
    EXPECT_EQ(CurrentStateName(), "pet-main");

    // Saved, left and continued: the tasks stay done, the types activated, the hearts and the
    // bred pet kept.
    const int hearts = GetPetPlayerInfo(0)->GetHearts();
    const std::set<std::string> types = GetActivatedTypes();
    const std::string species = ObjectOf<Pet>(bredPet)->GetSpecies();
    SaveQuitAndPlayAgain();
    if (HasFatalFailure()) {
        return;
    }
    // A done task is not made again, and the zoo keeps it done.
    const std::string saved = save.Read("kim.tovu2");
    for (int i = 0; i < static_cast<int>(std::size(TUTORIAL)); ++i) {
        EXPECT_EQ(ObjectOf<Task>(TUTORIAL[i]), nullptr) << TUTORIAL[i];
        const std::regex done("tutorial-task" + std::to_string(i + 1) + "\\.txt\n(//[^\n]*\n)*45\n");
        EXPECT_TRUE(std::regex_search(saved, done)) << "tutorial task " << TUTORIAL[i] << " in:\n" << saved;
    }
    EXPECT_EQ(GetActivatedTypes(), types);
    EXPECT_EQ(GetPetPlayerInfo(0)->GetHearts(), hearts);
    Pet* const kept = ObjectOf<Pet>(bredPet);
    ASSERT_NE(kept, nullptr) << "the bred pet";
    EXPECT_EQ(kept->GetSpecies(), species);
    EXPECT_FALSE(kept->IsEgg());

    EXPECT_EQ(ErrorLines(console), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(save.File("errors.txt")));
}

} // namespace
