/*
 * Runs the stages of a pet's life in which it stays in one place, from egg through meals, laying
 * and sleep. The timed behaviours prepare the pet in OnActivated, add frame time to m_elapsed in
 * Update and, past m_timeLimit, hand control on, through ReDecide with a delay or by naming the
 * next behaviour. The sleep steps share Start and the base Update and differ in OnTimeUp, which
 * links them into a chain that ends in the decide state.
 */
#include "zoo/pets/PetAiLife.h"

#include "core/maths/BoundingSphere.h"
#include "core/files/Localise.h"
#include "core/messages/Message.h"
#include "runtime/Engine.h"
#include "runtime/SoundRateLimiter.h"
#include "world/objects/FindGameObject.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/pets/PetBreeding.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/pets/PetTask.h"
#include "zoo/pets/Task.h"
#include "zoo/view/TutorialBox.h"

namespace Tovu
{

namespace
{

constexpr float EAT_TIME = 5.0f;
constexpr float LAY_TIME = 5.0f;
constexpr float AFTER_MEAL_DELAY = 2.0f;
constexpr float AFTER_LAYING_DELAY = 2.0f;
constexpr float CAMERA_BACK_DELAY = 3.0f;
constexpr float EGG_LIFT = 1.0f;
constexpr float EGG_LIKING = 10.0f;
constexpr float NO_TASK_DELAY = 3.0f;
constexpr float TASK_SET_DELAY = 4.0f;

// The camera of player 0 cuts to the object of id code now and back to the avatar 3 s later;
// nothing without a camera or an avatar.
void CutCamera(const char* name, const int senderId, const int code)
{
    PetCamera* const camera = GetPetCamera(0);
    PetPlayer* const avatar = GetPlayerObject(0);
    // Without an avatar there is nothing to cut back to, so the first cut is not sent either.
    if (!camera || !avatar) {
        return;
    }
    Engine* const engine = Engine::Instance();
    engine->SendGameMessage(new Message(name, 0.0f, senderId, camera->GetId(), code));
    // Posted now with its delay, so the way back does not need the behaviour to be still running
    // then.
    engine->SendGameMessage(new Message("cam to player", CAMERA_BACK_DELAY, senderId, camera->GetId(), avatar->GetId()));
}

// The text with its first "%s" replaced by the argument; nothing else in it is a format.
std::string ReplaceFirstArgument(const std::string& text, const std::string& argument)
{
    const size_t at = text.find("%s");
    // The 2 skips the "%s" itself: "Hi %s!" with "Rex" gives "Hi Rex!".
    return at == std::string::npos ? text : text.substr(0, at) + argument + text.substr(at + 2);
}

} // namespace

void PetAiEgg::Update() { m_elapsed += Engine::Instance()->GetDeltaTime(); }

void PetAiEat::OnActivated()
{
    Pet* const pet = GetPet();
    GameObject* const target = GetTarget().GetPtr();
    // Asked once, before the meal changes anything, and kept for both the camera cut and the
    // eating.
    const bool meal = pet->CanEat(target);
    if (meal && pet->IsCarnivore()) {
        CutCamera("cam to dino", pet->GetId(), pet->GetId());
    }
    PetAi::OnActivated();
    // Set after the base activation, so this limit is the one that holds; a refused meal needs it
    // too, to leave through Update.
    m_timeLimit = EAT_TIME;
    if (!meal) {
        pet->SetAcceleration(0.0f);
        pet->SetSpeed(0.0f);
        return;
    }
    pet->Eat(target);
    SetHeading(GetXzHeadingBetween(GetSphereCentre(target), GetSphereCentre(pet)));
}

void PetAiEat::Update()
{
    m_elapsed += Engine::Instance()->GetDeltaTime();
    if (m_elapsed > m_timeLimit) {
        GetPet()->ReDecide(AFTER_MEAL_DELAY);
    }
}

void PetAiEaten::Update()
{
    Pet* const pet = GetPet();
    // Only x, z and the y rotation are copied, so the pet keeps its own height; with the eater
    // gone it stays where it was.
    if (GameObject* const eater = GetTarget().GetPtr()) {
        Orientation o = *pet->GetOrientation();
        const Orientation* const at = eater->GetOrientation();
        o.SetX(at->GetX());
        o.SetZ(at->GetZ());
        o.SetYRot(at->GetYRot());
        pet->SetOrientation(o);
    }
    pet->PlayAnimation("eaten");
}

void PetAiLayEgg::OnActivated()
{
    PetAi::OnActivated();
    m_timeLimit = LAY_TIME;
    Pet* const pet = GetPet();
    pet->SetAcceleration(0.0f);
    pet->SetSpeed(0.0f);
    TutorialBox::Instance()->AddText(Localise("Whoa! I think Your pet is about to lay an egg!"));
}

void PetAiLayEgg::Update()
{
    Engine* const engine = Engine::Instance();
    m_elapsed += engine->GetDeltaTime();
    if (m_elapsed <= m_timeLimit) {
        return;
    }
    // Restarted at once: this behaviour still updates while the decision waits its 2 s, and would
    // otherwise lay another egg in the next frame.
    m_elapsed = 0.0f;
    Pet* const pet = GetPet();
    // The id is -1 when no egg was made; the test is on the object found.
    const int eggId = CreateChildPet(pet);
    const RCPtr<Pet> egg = FindGameObject<Pet>(eggId);
    if (!egg) {
        // No egg could be made: nothing to place, announce or look at.
        pet->ReDecide(AFTER_LAYING_DELAY);
        return;
    }
    Orientation o = *pet->GetOrientation();
    o.SetY(o.GetY() + EGG_LIFT);
    egg->SetOrientation(o);
    // The same copy is raised a second time: a parent at height 2 puts the egg at 3 and itself at
    // 4, above the egg.
    o.SetY(o.GetY() + EGG_LIFT);
    pet->SetOrientation(o);
    pet->OnEggLaid();
    if (!pet->IsCarnivore() && pet->GetStats()) {
        pet->GetStats()->AddLikingForId(eggId, EGG_LIKING);
    }
    pet->ReDecide(AFTER_LAYING_DELAY);
    if (!pet->GetName().empty()) {
        TutorialBox::Instance()->AddText(ReplaceFirstArgument(Localise("$$$58"), pet->GetName()));
    }
    SoundRateLimiter::Instance()->PlayWav("kiss.wav", 1.0f);
    CutCamera("cam to egg", pet->GetId(), pet->GetId());
}

void PetAiSetTask::OnActivated()
{
    Pet* const pet = GetPet();
    Task* const task = CreatePetTask(pet);
    if (!task) {
        pet->SetTask(nullptr);
        pet->ReDecide(NO_TASK_DELAY);
        return;
    }
    // The avatar is optional: without one the task is still set.
    if (PetPlayer* const avatar = GetPlayerObject(0)) {
        Face(avatar->GetPosition());
    }
    pet->ReDecide(TASK_SET_DELAY);
    pet->SetTask(task);
}

void PetAiSleepBase::Start(const char* timeSetting, const char* animation)
{
    // The sleep steps do not run PetAi::OnActivated, so the time has to be zeroed here.
    m_elapsed = 0.0f;
    m_timeLimit = Engine::Instance()->GetConfigFloat(timeSetting);
    GetPet()->PlayAnimation(animation);
}

void PetAiSleepBase::Update()
{
    m_elapsed += Engine::Instance()->GetDeltaTime();
    if (m_elapsed > m_timeLimit) {
        OnTimeUp();
    }
}

void PetAiGoToSleep::OnActivated()
{
    Start("gotosleep-time", "gotosleep");
    // Asleep from the first step on; within the chain only the end of "wakeup" clears it.
    GetPet()->SetAsleep(true);
}

void PetAiGoToSleep::OnTimeUp() { GetPet()->SetBehaviour("sleep", nullptr); }

void PetAiSleep::OnActivated() { Start("sleep-time", "sleep"); }

void PetAiSleep::OnTimeUp() { GetPet()->SetBehaviour("wakeup", nullptr); }

void PetAiWakeUp::OnActivated() { Start("wakeup-time", "wakeup"); }

void PetAiWakeUp::OnTimeUp()
{
    Pet* const pet = GetPet();
    // Cleared first, so that the decision is made by a pet that is awake.
    pet->SetAsleep(false);
    pet->GoToDecideState();
}

} // namespace Tovu
