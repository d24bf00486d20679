// A pet's wish on the shipped data and the real renderer, in a game started as a new player
// starts it: a hungry pet asks for its fruit in a bubble over it, the fruit spinning inside;
// the fruit dropped by it is eaten, and hearts burst over the pet. Hungry again for that fruit,
// it walks up to one lying a few steps away that it never saw fall, and eats it.
#include "core/maths/Orientation.h"
#include "core/maths/Vec3f.h"
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/GameRunSuite.h"
#include "support/ParkedPets.h"
#include "support/PlayView.h"
#include "support/ScreenPixel.h"
#include "support/TempDir.h"
#include "support/TodayAt.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetAi.h"
#include "zoo/items/PetFood.h"
#include "zoo/pets/PetStats.h"
#include "zoo/pets/Task.h"
#include "zoo/pets/TaskMessage.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of play: on the first the yard's pets but one hatched herbivore are parked and that
// one is put before the avatar; by the second the avatar stands, and the pet is made hungry
// and asks (its set-task behaviour, as its decision would choose with the avatar near). By the
// third its task has started and the bubble shows; then its fruit is dropped by it from above.
// The hearts are looked at a few frames after its meal completed the task.
constexpr int PETS_FRAME = 1;
constexpr int ASK_FRAME = 60;
constexpr int BUBBLE_FRAME = ASK_FRAME + 20;
constexpr int DROP_FRAME = BUBBLE_FRAME + 5;
constexpr int HEARTS_AFTER_MEAL = 8;
// The second fruit lies this far from the pet, laid there as the hearts are looked at; the
// pet has finished its first meal, seen the fruit, walked up to it and begun to eat it within
// this many frames after.
const Vec3f LYING_OFFSET(-4.0f, 0.0f, -2.0f);
constexpr int MOST_SECOND_MEAL_FRAMES = 450;
constexpr int MOST_PLAY_FRAMES = DROP_FRAME + 300 + MOST_SECOND_MEAL_FRAMES;
constexpr int MOST_FRAMES = 2000;
constexpr int YARD = 0;
// Before the avatar's start (5, 0, 10), near enough for a pet to ask.
const Vec3f PET_PLACE(6.5f, 0.0f, 8.0f);
// Where the bubble and the burst are drawn: this far over the pet.
constexpr float ABOVE_PET = 2.0f;
// The fruit is let go this far beside and over the pet.
const Vec3f DROP_OFFSET(0.6f, 1.2f, 0.0f);
// Half the side, in pixels, of the square round the bubble's middle that is looked at.
constexpr int AROUND = 60;

// The pixels of the square round a point that differ between two pictures, and of those the
// ones of a kind.
struct Patch {
    int changed = 0;
    int white = 0;
    int fruit = 0;
    int heart = 0;
    // The lowest and highest rows (from the bottom) of the white and of the fruit's red.
    int whiteLow = 1 << 30;
    int whiteHigh = -1;
    int fruitLow = 1 << 30;
    int fruitHigh = -1;
};

struct Seen {
    int petId = 0;
    int taskId = 0;
    int taskStateAsking = 0;
    std::string wantedFood;
    int bubbleTarget = -1;
    int fruitId = 0;
    Patch bubble;
    bool mealDone = false;
    int taskStateAfterMeal = 0;
    float sizeBefore = 0.0f;
    float sizeAfter = 0.0f;
    Patch hearts;
    // The burst's particles that were live when the hearts were looked at.
    int liveHearts = 0;
    // The fruit laid on the ground: its id, how far from the pet it lay, whether the pet
    // followed it, how far the pet was from where it lay as it started eating it, and whether
    // it was eaten.
    int lyingId = 0;
    float lyingDistance = 0.0f;
    bool followedLying = false;
    float eatingDistance = -1.0f;
    bool lyingEaten = false;
};

Seen g_seen;
int g_frames = 0;
int g_playFrames = 0;
int g_doneFrame = 0;
int g_laidFrame = 0;

bool IsWhite(const Rgb& p) { return p.r > 220 && p.g > 220 && p.b > 220; }
// Fruit 1's red, its green a little over its blue; the hearts' red is pinker, their blue over
// their green.
bool IsFruitRed(const Rgb& p) { return p.r > 120 && p.r > 2 * p.g && p.b <= p.g + 5; }
bool IsHeartPink(const Rgb& p) { return p.r > 150 && p.r > 2 * p.g && p.b > p.g + 15; }

Patch Compare(const std::vector<unsigned char>& with, const std::vector<unsigned char>& without,
              const std::pair<int, int>& at)
{
    const Engine* engine = Engine::Instance();
    const int width = engine->GetViewportWidth();
    const int height = engine->GetViewportHeight();
    Patch patch;
    for (int row = at.second - AROUND; row <= at.second + AROUND; ++row) {
        for (int x = at.first - AROUND; x <= at.first + AROUND; ++x) {
            if (x < 0 || x >= width || row < 0 || row >= height) {
                continue;
            }
            const Rgb p = PixelAt(with, width, x, row);
            const Rgb q = PixelAt(without, width, x, row);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 30) {
                continue;
            }
            ++patch.changed;
            patch.heart += IsHeartPink(p) ? 1 : 0;
            if (IsWhite(p)) {
                ++patch.white;
                patch.whiteLow = std::min(patch.whiteLow, row);
                patch.whiteHigh = std::max(patch.whiteHigh, row);
            }
            if (IsFruitRed(p)) {
                ++patch.fruit;
                patch.fruitLow = std::min(patch.fruitLow, row);
                patch.fruitHigh = std::max(patch.fruitHigh, row);
            }
        }
    }
    return patch;
}

// What the task draws over its pet on the current frame: the frame, and again with the task
// filed out of the yard.
Patch TaskPicture(Pet& pet)
{
    Engine* engine = Engine::Instance();
    const std::vector<unsigned char> with = DrawnAgain();
    engine->SetGameObjectRoom(g_seen.taskId, PARKING_ROOM);
    const std::vector<unsigned char> without = DrawnAgain();
    engine->SetGameObjectRoom(g_seen.taskId, YARD);
    return Compare(with, without, PixelSeen(pet.GetPosition() + Vec3f(0.0f, ABOVE_PET, 0.0f)));
}

Pet* FirstHatchedHerbivore(const std::vector<int>& pets)
{
    for (const int id : pets) {
        Pet* pet = Engine::Instance()->GetGameObjectAs<Pet>(id).GetPtr();
        if (pet && pet->IsHatchedHerbivore()) {
            return pet;
        }
    }
    return nullptr;
}

// A fruit of that name other than the one of that id.
PetFood* FruitNamed(const std::string& name, const int otherThan = 0)
{
    for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
        auto* food = dynamic_cast<PetFood*>(object.GetPtr());
        if (food && food->GetFoodName() == name && id != otherThan) {
            return food;
        }
    }
    return nullptr;
}

// The pet hungry again for the fruit it ate, and a fruit of its kind put on the ground a few
// steps away without being dropped: no pet hears of it.
void LayFruitNear(Pet& pet)
{
    PetFood* fruit = FruitNamed(g_seen.wantedFood, g_seen.fruitId);
    if (!fruit || fruit->GetRoomId() != YARD) {
        return;
    }
    g_seen.lyingId = fruit->GetId();
    pet.GetStats()->SetHunger(11.0f);
    pet.SetWantedFood(g_seen.wantedFood);
    const Vec3f at = pet.GetPosition() + LYING_OFFSET;
    fruit->PetTakeableComp::SetState(PetTakeable::STATE_LYING);
    fruit->SetOrientation(Orientation(at.x, at.y, at.z, 0, 0, 0));
    g_seen.lyingDistance = (at - pet.GetPosition()).Length();
    g_laidFrame = g_playFrames;
}

// Until the laid fruit is being eaten: whether the pet followed it, and where it began its meal.
void WatchTheSecondMeal(Pet& pet)
{
    const RCPtr<PetFood> fruit = Engine::Instance()->GetGameObjectAs<PetFood>(g_seen.lyingId);
    const PetAi* ai = pet.GetCurrentAi();
    const GameObject* target = ai ? ai->GetTarget().GetPtr() : nullptr;
    if (!fruit || target != fruit.GetPtr()) {
        return;
    }
    if (ai == pet.GetAi("ai-follow2")) {
        g_seen.followedLying = true;
    } else if (ai == pet.GetAi("pet-ai-eat")) {
        g_seen.lyingEaten = true;
        g_seen.eatingDistance = (fruit->GetPosition() - pet.GetPosition()).Length();
        RequestQuit();
    }
}

void Play()
{
    ++g_playFrames;
    // The hint box would cover the yard: each text is closed as it opens.
    TutorialBox::Instance()->PressClose();
    if (g_playFrames == PETS_FRAME) {
        std::vector<int> pets = PetsInRoom(YARD);
        Pet* pet = FirstHatchedHerbivore(pets);
        if (!pet) {
            RequestQuit();
            return;
        }
        g_seen.petId = pet->GetId();
        std::erase(pets, pet->GetId());
        FilePets(pets, PARKING_ROOM);
        pet->SetOrientation(Orientation(PET_PLACE.x, PET_PLACE.y, PET_PLACE.z, 0, 0, 0));
        return;
    }
    Pet* pet = Engine::Instance()->GetGameObjectAs<Pet>(g_seen.petId).GetPtr();
    if (!pet) {
        RequestQuit();
        return;
    }
    switch (g_playFrames) {
    case ASK_FRAME:
        // Longer hungry than the task's start asks.
        pet->GetStats()->SetHunger(11.0f);
        if (!pet->GetTask()) {
            pet->SetBehaviour("pet-ai-set-task", nullptr);
        }
        g_seen.taskId = pet->GetTaskId();
        break;
    case BUBBLE_FRAME: {
        const Task* task = pet->GetTask();
        g_seen.taskStateAsking = task ? task->GetState() : 0;
        g_seen.wantedFood = pet->GetWantedFood();
        if (const auto* bubble = dynamic_cast<const TaskSpeechBubble*>(task ? task->GetStartMessage() : nullptr)) {
            g_seen.bubbleTarget = bubble->GetTargetId();
        }
        g_seen.bubble = TaskPicture(*pet);
        break;
    }
    case DROP_FRAME:
        if (PetFood* fruit = FruitNamed(g_seen.wantedFood)) {
            g_seen.fruitId = fruit->GetId();
            g_seen.sizeBefore = pet->GetSize();
            const Vec3f at = pet->GetPosition() + DROP_OFFSET;
            fruit->SetOrientation(Orientation(at.x, at.y, at.z, 0, 0, 0));
            // Let go as when shaken from its tree: the room's pets hear of it as it falls.
            fruit->SetState(PetFood::STATE_LYING);
        }
        break;
    default: break;
    }
    const Task* task = Engine::Instance()->GetGameObjectAs<Task>(g_seen.taskId).GetPtr();
    if (g_playFrames > DROP_FRAME && g_doneFrame == 0 && task && task->GetState() == Task::STATE_DONE) {
        g_doneFrame = g_playFrames;
    }
    if (g_doneFrame != 0 && g_playFrames == g_doneFrame + HEARTS_AFTER_MEAL) {
        g_seen.mealDone = true;
        g_seen.taskStateAfterMeal = task ? task->GetState() : 0;
        g_seen.sizeAfter = pet->GetSize();
        g_seen.hearts = TaskPicture(*pet);
        if (const auto* burst = dynamic_cast<const TaskParticles*>(task ? task->GetEndMessage() : nullptr)) {
            if (const ExplosionEffect* effect = burst->GetEffect()) {
                for (const ExplosionEffect::Particle& particle : effect->GetParticles()) {
                    g_seen.liveHearts += particle.finished ? 0 : 1;
                }
            }
        }
        LayFruitNear(*pet);
        if (g_laidFrame == 0) {
            RequestQuit();
        }
    } else if (g_laidFrame != 0 && !g_seen.lyingEaten) {
        WatchTheSecondMeal(*pet);
    }
    if (g_playFrames >= MOST_PLAY_FRAMES) {
        RequestQuit();
    }
}

void AfterFrame() { StepIntoPlay(&g_frames, &Play, MOST_FRAMES); }

// The yard's light follows the local hour; the pictures are measured at noon.
Timestamp Noon() { return TodayAt(12); }

} // namespace

// One run of the program, at noon, serves every check.
class PetTaskPicture : public GameRunSuite<&AfterFrame, &Noon>
{
protected:
    // Each check looks at the pet put before the avatar and its task.
    void SetUp() override
    {
        ASSERT_NE(g_seen.petId, 0) << Run().out;
        ASSERT_NE(g_seen.taskId, 0) << Run().out;
    }
};

TEST_F(PetTaskPicture, TheProgramEndsWell) { EXPECT_EQ(Run().status, 0) << Run().out << Run().err; }

// The pet's task started as it was hungry and asks for the fruit of its first file.
TEST_F(PetTaskPicture, TheHungryPetsTaskIsActiveAsItAsks) { EXPECT_EQ(g_seen.taskStateAsking, Task::STATE_ACTIVE); }

TEST_F(PetTaskPicture, ThePetAsksForTheFruitOfItsFirstFile) { EXPECT_EQ(g_seen.wantedFood, "fruit1.comp"); }

TEST_F(PetTaskPicture, TheBubbleAsksForTheFruitThatIsDroppedForIt)
{
    EXPECT_EQ(g_seen.bubbleTarget, g_seen.fruitId);
}

// Over the pet the bubble's white, and the fruit's red in it.
TEST_F(PetTaskPicture, TheBubbleOverThePetIsWhiteWithTheFruitsRedInIt)
{
    const Patch& bubble = g_seen.bubble;
    EXPECT_GT(bubble.white, 500) << bubble.changed << " changed";
    EXPECT_GT(bubble.fruit, 40) << bubble.changed << " changed";
    EXPECT_EQ(bubble.heart, 0);
}

// The fruit spins in the bubble's round, not hanging out under it.
TEST_F(PetTaskPicture, TheFruitIsInsideTheBubble)
{
    const Patch& bubble = g_seen.bubble;
    ASSERT_GT(bubble.fruit, 40);
    ASSERT_GT(bubble.white, 500);
    EXPECT_GT(bubble.fruitLow, bubble.whiteLow) << "fruit rows " << bubble.fruitLow << " to " << bubble.fruitHigh
                                                << ", white rows " << bubble.whiteLow << " to " << bubble.whiteHigh;
    EXPECT_LT(bubble.fruitHigh, bubble.whiteHigh);
}

// The dropped fruit was eaten, the task done, and the burst shows over the pet.
TEST_F(PetTaskPicture, TheDroppedFruitIsEatenAndTheTaskDone)
{
    ASSERT_TRUE(g_seen.mealDone) << Run().out;
    EXPECT_EQ(g_seen.taskStateAfterMeal, Task::STATE_DONE);
}

TEST_F(PetTaskPicture, TheMealGrowsThePet)
{
    ASSERT_TRUE(g_seen.mealDone) << Run().out;
    EXPECT_NEAR(g_seen.sizeAfter, g_seen.sizeBefore + 0.1f, 0.001f);
}

TEST_F(PetTaskPicture, HeartsBurstOverThePetAfterItsMeal)
{
    ASSERT_TRUE(g_seen.mealDone) << Run().out;
    EXPECT_GT(g_seen.liveHearts, 0);
    const Patch& hearts = g_seen.hearts;
    EXPECT_GT(hearts.heart, 200) << hearts.changed << " changed";
}

TEST_F(PetTaskPicture, NoBubbleOnceTheWishCameTrue)
{
    ASSERT_TRUE(g_seen.mealDone) << Run().out;
    const Patch& hearts = g_seen.hearts;
    EXPECT_EQ(hearts.white, 0) << hearts.changed << " changed";
}

// Hungry for it again, it saw the fruit lying a few steps away, walked up to it and ate it.
TEST_F(PetTaskPicture, HungryAgainItWalksUpToAFruitLyingAFewStepsAway)
{
    ASSERT_TRUE(g_seen.mealDone) << Run().out;
    ASSERT_NE(g_seen.lyingId, 0) << "no second fruit of its kind";
    EXPECT_GT(g_seen.lyingDistance, 4.0f);
    EXPECT_TRUE(g_seen.followedLying);
}

TEST_F(PetTaskPicture, HungryAgainItEatsTheFruitLyingAFewStepsAwayWhenItReachesIt)
{
    ASSERT_TRUE(g_seen.mealDone) << Run().out;
    ASSERT_NE(g_seen.lyingId, 0) << "no second fruit of its kind";
    ASSERT_TRUE(g_seen.lyingEaten) << Run().out;
    EXPECT_LT(g_seen.eatingDistance, 0.75f);
}
