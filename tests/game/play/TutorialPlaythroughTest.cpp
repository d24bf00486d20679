// A new player's first game on the shipped zoo, from the program's start on the build's data and
// the recording renderer, the clock on game time: the player walks, hatches the egg, shakes the
// trees and feeds every pet that asks until one lays an egg, hatches it, lets the dinosaur out of
// its pen and lets it have a pet; then saves, quits and plays on. The avatar is driven as the demo drives it, by
// destinations and button presses; every wait is bounded in frames.
#include "support/ConsoleErrors.h"
#include "support/GameRunInput.h"
#include "support/ProgramJourney.h"
#include "support/ScopedClock.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/base/Random.h"
#include "core/base/Timestamp.h"
#include "game/screens/EsPetStartGame.h"
#include "runtime/Engine.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/pets/Award.h"
#include "zoo/items/Grave.h"
#include "zoo/view/HudMenu.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/pets/PetAi.h"
#include "zoo/items/PetCounters.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/pets/PetSettings.h"
#include "zoo/pets/Task.h"
#include "zoo/pets/TaskMessage.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// Where the dinosaur is let out of its pen: in the hall, clear of its fences.
const Vec3f DINOSAUR_LET_OUT(2.0f, 0.0f, -3.0f);
// The rooms, and their doorways' portals; the yard's lies in a porch entered through its gate.
constexpr int YARD = 0;
const Vec3f YARD_DOORWAY(-8.0f, 0.0f, -11.0f);
const Vec3f BEFORE_YARD_PORCH(-8.0f, 0.0f, -8.5f);
// On the dark doorway in the hall's far wall.
const Vec3f HALL_DOORWAY(0.0f, 0.0f, -7.9f);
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

// What the task's awards give: hearts (read back from how the award saves its number), and the
// item types made usable.
int HeartsAwardedBy(const Task& task)
{
    int hearts = 0;
    for (const RCPtr<Award>& award : task.GetAwards()) {
        if (std::string(award->GetTypeName()) != "hearts") {
            continue;
        }
        File file(false, File::IMPL_MEM);
        if (!file.OpenWrite("award.txt") || !award->Save(&file)) {
            return -1;
        }
        std::istringstream lines(file.GetMemImpl()->GetBuffer());
        std::string line;
        std::string number;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.rfind("//", 0) != 0) {
                number = line;
            }
        }
        hearts += std::atoi(number.c_str());
    }
    return hearts;
}

std::set<std::string> TypesActivatedBy(const Task& task)
{
    std::set<std::string> types;
    for (const RCPtr<Award>& award : task.GetAwards()) {
        if (const auto* activated = dynamic_cast<const AwardSetActivated*>(award.GetPtr())) {
            types.insert(activated->GetActivatedType());
        }
    }
    return types;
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
    // What the task's awards promised.
    int awardedHearts = 0;
    std::set<std::string> awardedTypes;
};

// A meal seen: the pet's size before and after.
struct Meal
{
    int pet = 0;
    float before = 0.0f;
    float after = 0.0f;
};

// What the play saw, for the checks.
struct Seen
{
    // On the way in: the state at the title, after Play, after the name; the avatar and the
    // start state there, and what a new game has activated.
    std::vector<std::string> statesIn;
    bool avatar = false;
    bool startState = false;
    bool newGame = false;
    bool petActivated = true;
    bool foodActivated = true;
    // The zoo's tutorial tasks in their order, its egg in the yard, its dinosaur; the first id
    // of pets' tasks.
    std::vector<int> tutorial;
    int yardEgg = 0;
    int dinosaur = 0;
    int firstPetTask = 0;
    // The steps, each true once done; where the play stood at the end, and its frames.
    bool walked = false;
    bool hatchedEgg = false;
    bool bred = false;
    bool bredHatched = false;
    bool eaten = false;
    std::string situation;
    int played = 0;
    // What the play did.
    std::vector<Completion> completions;
    std::vector<Meal> mealsSeen;
    std::vector<int> laid;
    std::vector<int> hatched;
    std::set<int> bursts;
    int graves = 0;
    bool gameOver = false;
    float maxSize = 0.0f;
    int bredPet = 0;
    int preyState = -1;
    int petsEatenStat = -1;
    int petsEaten = -1;
    std::string stateAfterPlay;
    // Saved, left and continued: the states on the way, whether it got back into the zoo; the
    // tutorial tasks made again, the save; the types, hearts and bred pet before and after.
    std::vector<std::string> statesBack;
    bool continued = false;
    std::vector<int> tutorialMadeAgain;
    std::string saved;
    std::set<std::string> typesBefore;
    std::set<std::string> typesAfter;
    int heartsBefore = 0;
    int heartsAfter = -1;
    std::string speciesBefore;
    bool kept = false;
    std::string speciesAfter;
    bool keptEgg = true;
    // What the program printed, and whether it wrote an error file.
    std::string console;
    bool errorsFile = true;
};

// The program's one journey through the tutorial and on; its checks are the tests below.
class Playthrough : public ProgramJourney
{
public:
    static Seen Run()
    {
        Playthrough play;
        play.SetUp();
        // Whatever stopped the play, the renderer goes back as it was.
        struct Ending
        {
            Playthrough& play;
            ~Ending() { play.TearDown(); }
        } const ending{play};
        // The game's wall clock runs with the play's time, for this run only.
        const ScopedClock clock(&GameClock);
        if (!HasFatalFailure()) {
            play.Journey();
        }
        play.m_seen.console = play.console;
        return play.m_seen;
    }

protected:
    void TestBody() override {}
    void SetUp() override
    {
        ProgramJourney::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The view culls as a window's would: pets out of it move a frame a second.
        gl->TrackMatrices();
        gl->KeepNoCalls();
        // A pet asks for food once in 45 s at most: the shipped ten meals before an egg would
        // take one pet more than the run's 15 minutes.
        Engine::Instance()->SetConfigValue("eaten-to-lay-egg", "4");
        SeedRand(27);
        Random::Shared().Seed(27);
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
                c.awardedHearts = HeartsAwardedBy(*task);
                c.awardedTypes = TypesActivatedBy(*task);
                for (const std::string& type : types) {
                    if (!m_types.count(type)) {
                        c.activated.insert(type);
                    }
                }
                completions.push_back(c);
                m_done.insert(id);
                if (id >= m_firstPetTask) {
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
    // True once in the zoo with an avatar, what a new game starts with noted.
    bool StartNewGame()
    {
        RunUntil("pet-title");
        if (!At("pet-title", &m_seen.statesIn)) {
            return false;
        }
        Click(START_COLUMN, START_ROW);
        Click(MENU_COLUMN, MenuItemRow(PLAY));
        if (!At("get-name", &m_seen.statesIn)) {
            return false;
        }
        Type("kim\r");
        RunUntil("pet-main");
        m_seen.avatar = Avatar() != nullptr;
        if (!At("pet-main", &m_seen.statesIn) || !m_seen.avatar) {
            return false;
        }
        const auto* start = dynamic_cast<EsPetStartGame*>(Engine::Instance()->GetState("pet-start").GetPtr());
        m_seen.startState = start != nullptr;
        m_seen.newGame = start && start->IsNewGame();
        m_seen.petActivated = IsTypeActivated("pet");
        m_seen.foodActivated = IsTypeActivated("pet-food");
        FindTheZoosThings();
        Watch();
        return start != nullptr;
    }
    // The current state noted on the way; true when it is the one expected.
    static bool At(const std::string& expected, std::vector<std::string>* states)
    {
        states->push_back(CurrentStateName());
        return states->back() == expected;
    }
    // The tutorial's tasks (those no pet set) in their order, the yard's egg, the dinosaur.
    void FindTheZoosThings()
    {
        m_firstPetTask = static_cast<int>(Engine::Instance()->GetConfigFloat("lower-pet-task"));
        for (Task* const task : ObjectsOf<Task>()) {
            if (task->GetSetterId() == -1 && task->GetId() < m_firstPetTask) {
                m_tutorial.push_back(task->GetId());
            }
        }
        for (Pet* const pet : ObjectsOf<Pet>()) {
            if (pet->IsEgg() && pet->GetRoomId() == YARD && m_yardEgg == 0) {
                m_yardEgg = pet->GetId();
            }
            if (pet->IsCarnivore() && m_dinosaur == 0) {
                m_dinosaur = pet->GetId();
            }
        }
        m_seen.tutorial = m_tutorial;
        m_seen.yardEgg = m_yardEgg;
        m_seen.dinosaur = m_dinosaur;
        m_seen.firstPetTask = m_firstPetTask;
    }

    // Step 1: the avatar walks a few steps from its start.
    bool Walk()
    {
        const Vec3f start = Avatar()->GetPosition();
        // Into the yard, round the crate.
        return WalkTo([start] { return start + Vec3f(0.0f, 0.0f, -6.0f); }, 0.5f, Seconds(10.0f)) &&
               PlayUntil([this] { return StateOf(m_tutorial[0]) == Task::STATE_DONE; }, Seconds(2.0f));
    }
    // Steps 2 and 3: the yard's egg picked up, then hatched. An egg out of view falls a frame a
    // second ("pet-nif-update-time"), so its hatching may take a while.
    bool HatchTheYardEgg()
    {
        if (!PlayUntil([this] { return StateOf(m_tutorial[1]) == Task::STATE_ACTIVE; }, Seconds(2.0f)) ||
            !PickUp(m_yardEgg) ||
            !PlayUntil([this] { return StateOf(m_tutorial[1]) == Task::STATE_DONE; }, Seconds(2.0f)) ||
            !PlayUntil([this] { return StateOf(m_tutorial[2]) == Task::STATE_ACTIVE; }, Seconds(2.0f))) {
            return false;
        }
        return DropCarried() && PlayUntil([this] { return !ObjectOf<Pet>(m_yardEgg)->IsEgg(); }, Seconds(30.0f)) &&
               PlayUntil([this] { return StateOf(m_tutorial[2]) == Task::STATE_DONE; }, Seconds(2.0f));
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
        if (Pet* const dino = ObjectOf<Pet>(m_dinosaur)) {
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
            Pet* const dino = ObjectOf<Pet>(m_dinosaur);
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
            if (!PickUp(preyId) || !WalkIntoRoomOf(m_dinosaur) || !WalkToObject(m_dinosaur, 1.5f, Seconds(40.0f))) {
                continue;
            }
            DropCarried();
            PlayUntil([&] { return graves.size() > before; }, Seconds(15.0f));
        }
        return graves.size() > before;
    }
    // The pause menu's save and quit, through the achievements to the title; then the player
    // chosen again and into the zoo.
    // True once back in the zoo.
    bool SaveQuitAndPlayAgain()
    {
        std::vector<std::string>* const states = &m_seen.statesBack;
        Type("\x1b");
        if (!At("pet-paused", states)) {
            return false;
        }
        Click(PAUSE_COLUMN, PauseItemRow(SAVE_AND_QUIT));
        if (!At("achievements", states)) {
            return false;
        }
        RunUntil("pet-title");
        if (!At("pet-title", states)) {
            return false;
        }
        ChooseFirstPlayer();
        if (HasFatalFailure()) {
            return false;
        }
        RunUntil("pet-main");
        return At("pet-main", states);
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
        for (const int id : m_tutorial) {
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

    // The journey: into the zoo as a new player, the tutorial and the breeding played through,
    // then saved, left and continued; what each step saw noted, and the journey stopped where a
    // step could not go on.
    void Journey()
    {
        if (!StartNewGame()) {
            return;
        }
        testing::internal::CaptureStdout();
        m_seen.walked = Walk();
        m_seen.hatchedEgg = m_seen.walked && HatchTheYardEgg();
        m_seen.bred = m_seen.hatchedEgg && FeedUntilAnEggIsLaid();
        m_seen.bredHatched = m_seen.bred && HatchTheLaidEgg();
        m_seen.bredPet = m_seen.bred ? laid.front() : 0;
        m_seen.eaten = m_seen.bredHatched && DropAPetByTheDinosaur(m_seen.bredPet);
        // The last hearts counted in before the save.
        PlayUntil([] { return GetPetPlayerInfo(0)->GetPendingHearts() == 0; }, Seconds(30.0f));
        console += testing::internal::GetCapturedStdout();
        std::cout << "the play took " << m_played << " frames (" << m_played / (60.0 * FPS) << " simulated minutes)\n";
        m_seen.situation = Situation();
        m_seen.played = m_played;
        m_seen.completions = completions;
        m_seen.mealsSeen = mealsSeen;
        m_seen.laid = laid;
        m_seen.hatched = hatched;
        m_seen.bursts = bursts;
        m_seen.graves = static_cast<int>(graves.size());
        m_seen.gameOver = gameOver;
        m_seen.maxSize = GetPetSettings().maxSize;
        if (const Pet* const prey = ObjectOf<Pet>(preyId)) {
            m_seen.preyState = prey->GetState();
        }
        m_seen.petsEatenStat = GetPetPlayerInfo(0)->GetStat(Statistic::PETS_EATEN);
        m_seen.petsEaten = GetNumPetsEaten();
        m_seen.stateAfterPlay = CurrentStateName();
        m_seen.errorsFile = std::filesystem::exists(save.File("errors.txt"));
        if (!m_seen.eaten) {
            return;
        }

        // Saved, left and continued.
        m_seen.heartsBefore = GetPetPlayerInfo(0)->GetHearts();
        m_seen.typesBefore = GetActivatedTypes();
        m_seen.speciesBefore = ObjectOf<Pet>(m_seen.bredPet)->GetSpecies();
        m_seen.continued = SaveQuitAndPlayAgain();
        m_seen.errorsFile = std::filesystem::exists(save.File("errors.txt"));
        if (!m_seen.continued) {
            return;
        }
        m_seen.saved = save.Read("KIM.tovu2");
        for (const int id : m_tutorial) {
            if (ObjectOf<Task>(id)) {
                m_seen.tutorialMadeAgain.push_back(id);
            }
        }
        m_seen.typesAfter = GetActivatedTypes();
        m_seen.heartsAfter = GetPetPlayerInfo(0)->GetHearts();
        if (const Pet* const kept = ObjectOf<Pet>(m_seen.bredPet)) {
            m_seen.kept = true;
            m_seen.speciesAfter = kept->GetSpecies();
            m_seen.keptEgg = kept->IsEgg();
        }
    }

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
    // The zoo's things, as found in it at the start.
    std::vector<int> m_tutorial;
    int m_yardEgg = 0;
    int m_dinosaur = 0;
    int m_firstPetTask = 0;
    Seen m_seen;
};

const Completion* CompletionOf(const Seen& seen, const int task)
{
    for (const Completion& c : seen.completions) {
        if (c.task == task) {
            return &c;
        }
    }
    return nullptr;
}

// One journey for all the checks below, whichever of them run.
class TutorialPlaythrough : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_seen = Playthrough::Run(); }

    static Seen s_seen;
};

Seen TutorialPlaythrough::s_seen;


TEST_F(TutorialPlaythrough, ANewPlayerComesFromTheTitleThroughTheNameIntoTheZoo)
{
    EXPECT_EQ(s_seen.statesIn, (std::vector<std::string>{"pet-title", "get-name", "pet-main"})) << s_seen.console;
    EXPECT_TRUE(s_seen.avatar);
    EXPECT_TRUE(s_seen.startState);
}

TEST_F(TutorialPlaythrough, ANewPlayersGameIsNewWithNoPetOrFoodActivated)
{
    EXPECT_TRUE(s_seen.newGame);
    EXPECT_FALSE(s_seen.petActivated) << "a new player has no pet activated";
    EXPECT_FALSE(s_seen.foodActivated);
}

TEST_F(TutorialPlaythrough, TheZooHoldsATutorialAnEggInTheYardAndADinosaur)
{
    EXPECT_FALSE(s_seen.tutorial.empty());
    EXPECT_NE(s_seen.yardEgg, 0);
    EXPECT_NE(s_seen.dinosaur, 0);
    EXPECT_GT(s_seen.firstPetTask, 0) << "the first id of pets' tasks";
}

// The steps of the play, each seen done.
TEST_F(TutorialPlaythrough, TheAvatarWalksFromItsStart) { EXPECT_TRUE(s_seen.walked) << "step: walk, " << s_seen.situation; }

TEST_F(TutorialPlaythrough, TheYardsEggIsPickedUpAndHatched)
{
    EXPECT_TRUE(s_seen.hatchedEgg) << "step: hatch the yard's egg, " << s_seen.situation;
}

TEST_F(TutorialPlaythrough, ThePetsFedWhenTheyAskLayAnEgg)
{
    EXPECT_TRUE(s_seen.bred) << "step: feed the asking pets until one lays an egg, " << s_seen.situation;
}

TEST_F(TutorialPlaythrough, TheLaidEggIsPickedUpAndHatched)
{
    EXPECT_TRUE(s_seen.bredHatched) << "step: hatch the laid egg, " << s_seen.situation;
}

TEST_F(TutorialPlaythrough, ThePetDroppedByTheDinosaurIsEaten)
{
    EXPECT_TRUE(s_seen.eaten) << "step: drop a pet by the dinosaur, " << s_seen.situation;
}

// The tutorial: every task done, in order, each with its hearts and item types.
TEST_F(TutorialPlaythrough, TheTutorialsTasksAreAllDoneInTheirOrder)
{
    ASSERT_FALSE(s_seen.tutorial.empty());
    int previousFrame = -1;
    for (const int task : s_seen.tutorial) {
        const Completion* c = CompletionOf(s_seen, task);
        ASSERT_NE(c, nullptr) << "tutorial task " << task << " never done";
        EXPECT_GT(c->frame, previousFrame) << "tutorial task " << task << " out of order";
        previousFrame = c->frame;
    }
}

TEST_F(TutorialPlaythrough, EachTutorialTaskGivesItsHeartsAndMakesItsItemTypesUsable)
{
    ASSERT_FALSE(s_seen.tutorial.empty());
    for (const int task : s_seen.tutorial) {
        SCOPED_TRACE("tutorial task " + std::to_string(task));
        const Completion* c = CompletionOf(s_seen, task);
        ASSERT_NE(c, nullptr) << "never done";
        EXPECT_GT(c->awardedHearts, 0) << "the task's hearts award";
        EXPECT_EQ(c->hearts, c->awardedHearts);
        EXPECT_EQ(c->activated, c->awardedTypes);
    }
}

// The pets' tasks: each an "eats" with its hearts and its burst.
TEST_F(TutorialPlaythrough, EachPetTaskDoneGivesItsHeartsInABurstOverThePet)
{
    int petTasks = 0;
    for (const Completion& c : s_seen.completions) {
        if (c.task < s_seen.firstPetTask) {
            continue;
        }
        ++petTasks;
        EXPECT_GT(c.awardedHearts, 0) << "pet task " << c.task << "'s hearts award";
        EXPECT_EQ(c.hearts, c.awardedHearts) << "pet task " << c.task;
        EXPECT_TRUE(s_seen.bursts.count(c.task)) << "no hearts burst over the pet of task " << c.task;
    }
    EXPECT_GE(petTasks, 4) << "the laying pet ate four times";
}

TEST_F(TutorialPlaythrough, EachMealGrowsThePetUpToTheMostSize)
{
    for (const Meal& meal : s_seen.mealsSeen) {
        const float grown = meal.before + 0.1f;
        EXPECT_NEAR(meal.after, grown > s_seen.maxSize ? meal.before : grown, 1e-4f) << "pet " << meal.pet;
    }
}

// The laid egg hatched (another pet fed meanwhile may have laid one too).
TEST_F(TutorialPlaythrough, TheLaidEggHatches)
{
    EXPECT_GE(s_seen.laid.size(), 1u);
    EXPECT_NE(std::find(s_seen.hatched.begin(), s_seen.hatched.end(), s_seen.bredPet), s_seen.hatched.end());
}

// The dinosaur's meal left a grave and counted, and the game went on.
TEST_F(TutorialPlaythrough, TheDinosaursMealLeavesAGraveAndCountsWithoutEndingTheGame)
{
    EXPECT_TRUE(s_seen.preyState == GameObject::STATE_DYING || s_seen.preyState == GameObject::STATE_REMOVED)
        << s_seen.preyState;
    EXPECT_EQ(s_seen.petsEatenStat, s_seen.graves);
    EXPECT_EQ(s_seen.petsEaten, s_seen.graves);
    EXPECT_FALSE(s_seen.gameOver);
    EXPECT_EQ(s_seen.stateAfterPlay, "pet-main");
}

TEST_F(TutorialPlaythrough, SaveAndQuitLeadsThroughTheAchievementsToTheTitleAndBackIntoTheZoo)
{
    EXPECT_EQ(s_seen.statesBack, (std::vector<std::string>{"pet-paused", "achievements", "pet-title", "pet-main"}))
        << s_seen.console;
    EXPECT_TRUE(s_seen.continued);
}

// A done task is not made again, and the zoo keeps it done.
TEST_F(TutorialPlaythrough, DoneTutorialTasksStayDoneAfterSaving)
{
    ASSERT_TRUE(s_seen.continued);
    EXPECT_EQ(s_seen.tutorialMadeAgain, std::vector<int>{});
    for (std::size_t i = 0; i < s_seen.tutorial.size(); ++i) {
        const std::regex done("tutorial-task" + std::to_string(i + 1) + "\\.txt\n(//[^\n]*\n)*" +
                              std::to_string(Task::STATE_DONE) + "\n");
        EXPECT_TRUE(std::regex_search(s_seen.saved, done))
            << "tutorial task " << s_seen.tutorial[i] << " in:\n" << s_seen.saved;
    }
}

TEST_F(TutorialPlaythrough, TheActivatedTypesHeartsAndBredPetAreKeptAfterSaving)
{
    ASSERT_TRUE(s_seen.continued);
    EXPECT_EQ(s_seen.typesAfter, s_seen.typesBefore);
    EXPECT_EQ(s_seen.heartsAfter, s_seen.heartsBefore);
    ASSERT_TRUE(s_seen.kept) << "the bred pet";
    EXPECT_EQ(s_seen.speciesAfter, s_seen.speciesBefore);
    EXPECT_FALSE(s_seen.keptEgg);
}

TEST_F(TutorialPlaythrough, NothingGoesWrongOnTheWay)
{
    EXPECT_EQ(ErrorLines(s_seen.console), std::vector<std::string>{});
    EXPECT_FALSE(s_seen.errorsFile);
}

} // namespace
