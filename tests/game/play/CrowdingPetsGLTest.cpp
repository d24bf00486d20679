// Pets that crowd the avatar, on the shipped data and the real renderer, in a game started as a
// new player starts it: three hungry pets asking for fruit stand just in front of the avatar, as
// the play camera looks at it, their bubbles over them where they would cover it; the avatar
// still shows as it does without the bubbles.
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/PlayView.h"
#include "support/TempDir.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/pets/Task.h"
#include "zoo/record/PetAccessors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int MOST_FRAMES = 2500;
// Frames of play before the pets are made hungry: the avatar has landed and the camera looked
// down; frames they may take to ask; frames they then stand crowding the avatar.
constexpr int FIRST_FRAME = 120;
constexpr int MOST_ASKING_FRAMES = 300;
constexpr int CROWD_FRAMES = 45;
constexpr int YARD = 0;
constexpr int CROWD = 3;
// Longer hungry than a task's start asks.
constexpr float HUNGRY = 11.0f;
// The avatar on open grass, and the pets a step and a half in front of it (towards the camera,
// on +z), where their bubbles, 2 over them, stand across the camera's lines to the avatar.
const Vec3f AVATAR_AT(0.0f, 0.0f, -2.0f);
const Vec3f CROWD_AT[CROWD] = {{-0.5f, 0.0f, -0.6f}, {0.5f, 0.0f, -0.6f}, {0.0f, 0.0f, -0.3f}};

struct Seen
{
    bool asked = false;
    // The avatar's pixels, with the bubbles and with them filed out of the room; the bubbles'.
    int shown = 0;
    int unhidden = 0;
    int bubbles = 0;
};

int g_frames = 0;
int g_playFrames = 0;
std::vector<int> g_pets;
int g_askedFrame = 0;
bool g_done = false;
Seen g_seen;

Engine* Eng() { return Engine::Instance(); }

Pet* PetOf(const int id) { return Eng()->GetGameObjectAs<Pet>(id).GetPtr(); }

bool AllAsking()
{
    return std::all_of(g_pets.begin(), g_pets.end(), [](const int id) {
        const Pet* pet = PetOf(id);
        const Task* task = pet ? pet->GetTask() : nullptr;
        return task && task->GetState() == Task::STATE_ACTIVE;
    });
}

void Measure()
{
    const int avatar = GetPlayerObject(0)->GetId();
    const std::vector<unsigned char> with = DrawnAgain();
    g_seen.shown = CountFlagged(Covered(with, avatar));
    std::vector<int> tasks;
    for (const int id : g_pets) {
        tasks.push_back(PetOf(id)->GetTaskId());
        Eng()->SetGameObjectRoom(tasks.back(), PARKING_ROOM);
    }
    const std::vector<unsigned char> without = DrawnAgain();
    g_seen.bubbles = CountFlagged(Changed(with, without));
    g_seen.unhidden = CountFlagged(Covered(without, avatar));
    for (const int id : tasks) {
        Eng()->SetGameObjectRoom(id, YARD);
    }
}

void Play()
{
    ++g_playFrames;
    PetPlayer* avatar = GetPlayerObject(0);
    if (!avatar || g_done) {
        return;
    }
    QuietHints();
    if (g_playFrames == FIRST_FRAME) {
        std::vector<int> others;
        for (const int id : PetsInRoom(YARD)) {
            const Pet* pet = PetOf(id);
            if (pet && !pet->IsEgg() && !pet->IsCarnivore() && pet->GetStats() && g_pets.size() < CROWD) {
                g_pets.push_back(id);
            } else {
                others.push_back(id);
            }
        }
        FilePets(others, PARKING_ROOM);
        for (const int id : g_pets) {
            PetOf(id)->GetStats()->SetHunger(HUNGRY);
            if (!PetOf(id)->GetTask()) {
                PetOf(id)->SetBehaviour("pet-ai-set-task", nullptr);
            }
        }
        return;
    }
    if (g_playFrames < FIRST_FRAME) {
        return;
    }
    if (g_askedFrame == 0) {
        if (AllAsking()) {
            g_seen.asked = true;
            g_askedFrame = g_playFrames;
        } else if (g_playFrames > FIRST_FRAME + MOST_ASKING_FRAMES) {
            g_done = true;
            RequestQuit();
        }
        return;
    }
    // Held where they crowd the avatar: left alone they would walk off for their fruit.
    PutAt(*avatar, AVATAR_AT);
    for (size_t i = 0; i < g_pets.size(); ++i) {
        PutAt(*PetOf(g_pets[i]), CROWD_AT[i]);
    }
    if (g_playFrames == g_askedFrame + CROWD_FRAMES) {
        Measure();
        g_done = true;
        RequestQuit();
    }
}

void AfterFrame() { StepIntoPlay(&g_frames, &Play, MOST_FRAMES); }

} // namespace

TEST(CrowdingPets, TheirBubblesNeverHideTheAvatar)
{
    const TempDir save;
    const GameRunResult run = RunNewGame(save, &AfterFrame);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_EQ(g_pets.size(), static_cast<size_t>(CROWD)) << "the yard has pets to crowd the avatar";
    ASSERT_TRUE(g_seen.asked) << "the hungry pets ask for fruit";
    ASSERT_GT(g_seen.bubbles, 300) << "their bubbles show";
    ASSERT_GT(g_seen.unhidden, 100) << "the avatar shows without the bubbles";
    EXPECT_GT(4 * g_seen.shown, 3 * g_seen.unhidden)
        << g_seen.shown << " of the avatar's " << g_seen.unhidden << " pixels show under the bubbles";
}
