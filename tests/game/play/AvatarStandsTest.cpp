// Nobody but the player moves the avatar: the first zoo left alone for ten game minutes from the
// program's start, with the yard's pets driven at the standing avatar all the while, leaves it
// where it stood, and the tutorial's walk step is not done for the player.
#include "support/DriveTo.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/ProgramJourney.h"

#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/pets/Task.h"
#include "zoo/pets/TaskTrigger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int FPS = 30;
constexpr int YARD = 0;
constexpr int TEN_MINUTES = 10 * 60 * FPS;

class AvatarStands : public ProgramJourney
{
protected:
    void SetUp() override
    {
        ProgramJourney::SetUp();
        gl->KeepNoCalls();
    }

    // Player 0's walk step ("player-moved") is done.
    static bool WalkStepDone()
    {
        bool done = false;
        for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
            const auto* const task = dynamic_cast<const Task*>(object.GetPtr());
            const TaskTrigger* const trigger = task ? task->GetCompletionTrigger() : nullptr;
            if (trigger && std::string(trigger->GetTypeName()) == "player-moved" &&
                task->GetState() == Task::STATE_DONE) {
                done = true;
            }
        }
        return done;
    }
};

TEST_F(AvatarStands, TenUnattendedMinutesWithThePetsCrowdingItLeaveTheAvatarWhereItStood)
{
    StartNewGame("kim");
    ASSERT_FALSE(HasFatalFailure());
    PetPlayer* const avatar = GetPlayerObject(0);
    // It lands where a new game puts it.
    Frames(FPS);
    const Vec3f stood = avatar->GetPosition();
    // The hatched ones: an egg does not walk.
    std::vector<int> pets;
    for (const int id : PetsInRoom(YARD)) {
        if (!Engine::Instance()->GetGameObjectAs<Pet>(id)->IsEgg()) {
            pets.push_back(id);
        }
    }
    ASSERT_FALSE(pets.empty());
    std::vector<RCPtr<Behaviour>> drives;
    for (const int id : pets) {
        Pet* const pet = Engine::Instance()->GetGameObjectAs<Pet>(id).GetPtr();
        drives.push_back(new DriveTo(stood, pet->GetWalkSpeed()));
    }
    float farthest = 0.0f;
    for (int frame = 0; frame < TEN_MINUTES; ++frame) {
        for (size_t i = 0; i < pets.size(); ++i) {
            Pet* const pet = Engine::Instance()->GetGameObjectAs<Pet>(pets[i]).GetPtr();
            // Whatever the pet decided meanwhile, the drive at the avatar takes over again.
            if (pet && !pet->GetCarrier() && pet->GetBehaviour() != drives[i].GetPtr()) {
                static_cast<Npc*>(pet)->SetBehaviour(drives[i].GetPtr());
            }
        }
        Frame();
        const Vec3f at = avatar->GetPosition();
        farthest = std::max(farthest, (at - stood).Length());
    }
    const Vec3f at = avatar->GetPosition();
    EXPECT_EQ(at.x, stood.x);
    EXPECT_EQ(at.y, stood.y);
    EXPECT_EQ(at.z, stood.z);
    EXPECT_EQ(farthest, 0.0f);
    EXPECT_FALSE(WalkStepDone());
    // The pets did reach it: some stand closer than two units.
    int near = 0;
    for (const int id : pets) {
        if (Pet* const pet = Engine::Instance()->GetGameObjectAs<Pet>(id).GetPtr()) {
            near += (pet->GetPosition() - stood).Length() < 2.0f ? 1 : 0;
        }
    }
    EXPECT_GT(near, 0);
}

} // namespace
