/*
 * Runs one pet through a table of named behaviours, one of them current at a time. Sight,
 * collisions, dropped food and moved gates either switch the behaviour at once through
 * FollowObject or ask for a new decision through ReDecide, which a later Update carries out. The
 * stage supplies the meshes and takes the pet out of its egg, while the size scales its speed,
 * sphere and shadow. A pet that is not drawn does its full update only now and then, on a
 * countdown that the collision gathering also consults.
 */
#include "zoo/pets/Pet.h"

#include "core/files/Localise.h"
#include "render/models/CharacterMd2.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "world/objects/CollisionCandidates.h"
#include "world/objects/FindGameObject.h"
#include "world/objects/GameObjectLevel.h"
#include "world/levels/Portal.h"
#include "zoo/view/HudMenu.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/pets/PetAi.h"
#include "zoo/pets/PetAiDecide.h"
#include "zoo/pets/PetAiLife.h"
#include "zoo/pets/PetAiWalk.h"
#include "zoo/pets/PetCensus.h"
#include "zoo/items/PetBlock.h"
#include "zoo/items/PetCounters.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetGate.h"
#include "zoo/items/PetHouse.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/pets/PetSettings.h"
#include "zoo/items/PetTree.h"
#include "zoo/pets/Task.h"
#include "zoo/view/TutorialBox.h"
#include "zoo/view/Hints.h"

#include <cmath>
#include <iostream>

namespace Tovu
{

namespace
{

constexpr float CARNIVORE_SIGHT = 80.0f;
// Added to the Y rotation per second of carrying: a frame of 0.02 seconds turns the pet by 1.8.
constexpr float CARRIED_TURN_RATE = 90.0f;
// SetStage: the pet drops onto the ground.
constexpr float STAGE_FALL_SPEED = 5.0f;
constexpr float STAGE_VERTICAL_SPEED = -2.0f;
// Drop: it slides on a little along its carrier's heading.
constexpr float DROP_SPEED = 3.0f;
constexpr float DROP_VERTICAL_SPEED = 0.1f;
constexpr float FOOD_BUMP_DELAY = 0.1f;
// A carried pet in the avatar's arms: how high over its feet, and how far out of its middle
// towards the play camera.
constexpr float HELD_HEIGHT = 0.7f;
constexpr float HELD_REACH = 0.6f;

// One copy per pet of the stars loaded once.
const ExplosionEffect& HatchingStars()
{
    static const ExplosionEffect stars = [] {
        ExplosionEffect effect;
        effect.Load("pet-stars-explode.txt");
        return effect;
    }();
    return stars;
}

// The kinds that can enter the list of nearby objects. Gates are not among them; they reach a pet
// through OnGateMoved.
bool IsSeen(GameObject* object)
{
    return object->IsKind(Pet::KIND | PetPlayer::KIND | PetTree::KIND | PetHouse::KIND | PetBlock::KIND |
                          PetFood::KIND);
}

} // namespace

// Keeps the id and not the pointer, since the pet may be gone by the time the button is used; Do
// looks it up again.
Pet::InfoCommand::InfoCommand(Pet* pet) : m_petId(pet->GetId()) {}

bool Pet::InfoCommand::Do()
{
    PetCommand::Do();
    HudMenu::Instance()->Clear();
    if (const RCPtr<Pet> pet = FindGameObject<Pet>(m_petId)) {
        TutorialBox::Instance()->AddText(GetPetInfoText(pet.GetPtr()));
    }
    return false;
}

Pet::Pet()
{
    AddKind(KIND);
    // The egg and eating behaviours are also kept as members, so that SetBehaviour and IsEating
    // can tell them by pointer without a search by name.
    m_eggAi = new PetAiEgg;
    m_behaviours["pet-ai-egg"] = m_eggAi;
    m_behaviours["ai-follow2"] = new PetAiFollow2;
    m_behaviours["ai-flee2"] = new PetAiFlee2;
    m_eatAi = new PetAiEat;
    m_behaviours["pet-ai-eat"] = m_eatAi;
    m_behaviours["sleep"] = new PetAiSleep;
    m_behaviours["pet-ai-eaten"] = new PetAiEaten;
    m_behaviours["ai-forage2"] = new PetAiForage2;
    m_behaviours["pet-ai-lay-egg"] = new PetAiLayEgg;
    m_behaviours["pet-ai-set-task"] = new PetAiSetTask;
    m_behaviours["gotosleep"] = new PetAiGoToSleep;
    m_behaviours["wakeup"] = new PetAiWakeUp;
    m_behaviours["dino-follow"] = new PetAiDinoFollow;
    // Must follow the filling of the table, as SetBehaviour ignores a name it does not find. It
    // also sets m_egg, so a new pet is an egg until another behaviour takes over.
    SetBehaviour("pet-ai-egg", nullptr);
    std::cout << GetDebugName() << " ReDecide: go back to decide state\n";
    m_hatchingEffect = HatchingStars();
    m_outOfViewInterval = Engine::Instance()->GetConfigFloat("pet-nif-update-time");
    SetSecondPass(true);
}

Pet::~Pet() = default;

// The table has no deciding behaviour until this is called. ReDecide casts the entry to
// PetAiDecide, so the decision given here must be of that class.
void Pet::SetDecision(const RCPtr<PetAi>& decision) { m_behaviours["pet-ai-decide"] = decision; }

void Pet::Update()
{
    const float dt = Engine::Instance()->GetDeltaTime();
    if (Task* const task = GetTask(); task && task->GetRoomId() != GetRoomId()) {
        // The task goes where its pet goes.
        Engine::Instance()->SetGameObjectRoom(task->GetId(), GetRoomId());
    }
    // A carried pet stops here: its stats get no time, its age stands still and no pending
    // decision is taken until it is put down.
    if (GetCarrier()) {
        // Following the carrier takes its rotations too: the pet's own turn goes on top.
        const float turned = m_orientation.GetYRot() + CARRIED_TURN_RATE * dt;
        UpdateCarried();
        // Set after UpdateCarried, which would otherwise overwrite the turn with the carrier's
        // rotation.
        m_orientation.SetYRot(turned);
        return;
    }
    if (m_stats) {
        m_stats->AddTime(dt);
    }
    m_age += dt;
    // Stats and age have already had their time, so a pet out of view still ages and gets hungry
    // at the full rate. With 0.25 seconds left and frames of 0.1, two frames are skipped (leaving
    // 0.15, then 0.05) and the third runs and refills the countdown.
    if (IsThrottled(dt)) {
        m_outOfViewCountdown -= dt;
        return;
    }
    m_outOfViewCountdown = m_outOfViewInterval;
    const int state = GetState();
    // The one place where a request from ReDecide is carried out. A dying or removed pet keeps the
    // request pending, as deciding would pull it out of the behaviour it is ending with.
    if (m_reDecidePending && state != STATE_DYING && state != STATE_REMOVED) {
        GoToDecideState();
        m_reDecidePending = false;
    }
    m_heading.Update(this);
    if (m_asleep) {
        // Neither moving nor falling: the behaviour and the animation only.
        if (Behaviour* const behaviour = GetBehaviour()) {
            behaviour->Update();
        }
        for (const RCPtr<Character>& mesh : m_meshes) {
            mesh->Update();
        }
        return;
    }
    PetTakeable::Update();
}

void Pet::Draw()
{
    Engine* const engine = Engine::Instance();
    TovuGL::PushAttrib(TovuGL::LIGHTING);
    TovuGL::Disable(TovuGL::LIGHTING);
    TovuGL::PushMatrix();
    DrawOrientation(m_orientation);
    if (const Pet* const eater = GetEater()) {
        // Raised into the eater's mouth.
        const PetSettings& s = GetPetSettings();
        // Done before the scaling, so the lift is not shrunk with the pet. A smaller meal is
        // raised further: at size 0.4 it goes up by 0.6 of eatenHeightAdjust, plus the share that
        // grows with the eater.
        TovuGL::Translate(0.0f, (1.0f - m_size) * s.eatenHeightAdjust + s.eatenDinoHeightAdjust * eater->GetSize(), 0.0f);
    }
    engine->PushColour(m_tint[0], m_tint[1], m_tint[2], 1.0f);
    TovuGL::Scale(m_size, m_size, m_size);
    CharacterMd2::DrawInOrder(m_meshes);
    engine->PopColour();
    TovuGL::PopMatrix();
    TovuGL::PopAttrib();
}

void Pet::DrawIfInFrustum(const Frustum& frustum)
{
    TovuGL::PushMatrix();
    PetTakeable::DrawIfInFrustum(frustum);
    // Outside the frustum test of the pet itself, so the stars are drawn even when the pet is not.
    m_hatchingEffect.Draw();
    TovuGL::PopMatrix();
}

void Pet::OnPlayerCollision(CharacterGameObject* other)
{
    const int state = GetState();
    if (state == STATE_DROPPED || state == STATE_REMOVED || state == STATE_DYING) {
        return;
    }
    PetTakeable::OnPlayerCollision(other);
}

void Pet::OnCollision(GameObject* other)
{
    // An egg neither passes through portals nor reacts to food.
    if (m_egg) {
        return;
    }
    if (Portal* portal = KindCast<Portal>(other)) {
        portal->OnCollision(this);
        return;
    }
    // Deciding again while it decides would start its wait afresh every frame it touches the
    // fruit, and hold it still for as long.
    const PetFood* const food = KindCast<PetFood>(other);
    if (food && food->GetState() != PetFood::STATE_ON_TREE && !IsEating() &&
        GetCurrentAi() != GetAi("pet-ai-decide") && !m_reDecidePending) {
        ReDecide(FOOD_BUMP_DELAY);
    }
}

void Pet::OnFoodDropped(PetFood& food)
{
    PetAi* const ai = GetCurrentAi();
    // The current behaviour has the say: if it does not want the food, the pet carries on as it
    // was. Carnivores are left out altogether.
    if (!m_carnivore && ai && ai->WantsObject(&food)) {
        FollowObject(&food);
    }
}

void Pet::OnGateMoved(PetGate& gate)
{
    PetAi* const ai = GetCurrentAi();
    if (ai && ai->WantsObject(&gate)) {
        FollowObject(&gate);
    }
}

void Pet::RecalcCollisionVolume()
{
    if (GetCarrier()) {
        return;
    }
    // Done even for a pet that is about to be skipped, so its own volume keeps up with its
    // position for others that collide with it. Only the costlier gathering of its surroundings is
    // left out.
    RecalcOwnCollisionVolume();
    if (CollisionCandidates::IsSpeedUpOn() && IsThrottled(Engine::Instance()->GetDeltaTime())) {
        return;
    }
    VisibleGameObject::RecalcCollisionVolume();
    // Starts from the fixed surroundings; the volumes of nearby objects are gathered afterwards in
    // the loop.
    m_movingVolume = m_surroundings;
    const GameObjectLevel* const level = GetLevel();
    const BoundingSphere* const sphere = GetGatherSphere();
    if (!level || !sphere) {
        return;
    }
    std::vector<VisibleGameObject*> candidates;
    CollisionCandidates::Find(level->GetId(), level->GetCurrentRoomId(), *sphere, &candidates);
    for (VisibleGameObject* const other : candidates) {
        if (other == this || other->GetState() == STATE_REMOVED) {
            continue;
        }
        // Dinosaurs walk through their prey.
        const Pet* const pet = KindCast<Pet>(other);
        if (m_carnivore && pet && !pet->IsCarnivore()) {
            continue;
        }
        GatherVolumeOf(*other);
    }
}

// Only asks and changes nothing, so Update and RecalcCollisionVolume can both call it. Lowering
// and refilling the countdown is left to Update.
bool Pet::IsThrottled(const float dt) const { return !WasDrawn() && m_outOfViewCountdown - dt > 0.0f; }

// Changes the target within the current behaviour, where SetBehaviour would start a behaviour as
// well.
void Pet::SetTarget(GameObject* target)
{
    if (PetAi* const ai = GetCurrentAi()) {
        ai->SetTarget(RCPtr<GameObject>(target));
    }
}

void Pet::FollowCarrier()
{
    // Its sphere is the one of its sight and collisions, not of its shape: a pet sits in the
    // arms where the avatar's face shows over it.
    HoldOut(HELD_HEIGHT, HELD_REACH);
}

void Pet::Drop()
{
    // The carrier's place and heading before the takeable lets it go.
    SetFalling(false);
    SetSpeed(DROP_SPEED);
    if (PetPlayer* const carrier = GetCarrier()) {
        SetHeading(carrier->GetOrientation()->GetYRot());
        FollowCarrier();
    }
    PetTakeable::Drop();
    // Read after the pet has been placed in the carrier's arms, so the fall is measured from there
    // and not from where the pet stood before.
    SetFallStartHeight(m_orientation.GetY());
    SetVerticalSpeed(DROP_VERTICAL_SPEED);
}

void Pet::ShowMenu()
{
    HudMenu* const menu = HudMenu::Instance();
    menu->Clear();
    // Comes before the diet is looked at, so a carnivore's egg can be picked up although a hatched
    // carnivore has no such button.
    if (m_egg) {
        ShowHint(Hint::EGG_MENU);
        // Until it hatches it is an egg to the player, whatever the pet in it will be called.
        menu->SetButton(0, Localise("pick up egg"), new ActionCommand);
        return;
    }
    ShowHint(Hint::PET_INFO);
    menu->SetButton(0, Localise("info"), new InfoCommand(this));
    if (!m_carnivore) {
        menu->SetButton(1, GetPickUpText(), new ActionCommand);
    }
}

void Pet::ShowHeldMenu()
{
    if (!m_egg) {
        PetTakeable::ShowHeldMenu();
        return;
    }
    HudMenu* const menu = HudMenu::Instance();
    menu->Clear();
    // The ordinary drop command under another label: for an egg, putting it down is offered as
    // hatching it.
    menu->SetButton(0, "hatch", new DropCommand);
}

void Pet::MarkCollisionDirty()
{
    PetTakeable::MarkCollisionDirty();
    if (!m_carnivore) {
        return;
    }
    // A carnivore also uses this call to look at what the avatar carries, and gives chase if its
    // current behaviour wants it.
    PetPlayer* const avatar = GetPlayerObject(0);
    PetTakeable* const carried = avatar ? avatar->GetCarried() : nullptr;
    PetAi* const ai = GetCurrentAi();
    if (carried && ai && ai->WantsObject(carried)) {
        FollowObject(carried);
    }
}

std::string Pet::GetDisplayName() const { return m_egg ? m_species + " egg" : m_species; }

void Pet::OnLeaveLevel()
{
    // All behaviours let go, not just the current one, since those used earlier may still hold
    // targets from the level being left.
    for (const auto& [name, ai] : m_behaviours) {
        ai->LetGo();
    }
    // Forgotten ids count as new when seen again, so the pet decides afresh about what is around
    // it.
    m_nearby.clear();
}

// Leaves a request and does not switch at once, so the current behaviour runs on until the next
// full Update. A second call before then replaces the delay of the first.
void Pet::ReDecide(const float delay)
{
    m_reDecidePending = true;
    const auto decide = m_behaviours.find("pet-ai-decide");
    if (decide != m_behaviours.end()) {
        static_cast<PetAiDecide*>(decide->second.GetPtr())->SetDelay(delay);
    }
}

void Pet::GoToDecideState() { SetBehaviour("pet-ai-decide", nullptr); }

// An unknown name leaves the current behaviour and its target as they were. The target is handed
// over before the behaviour is made current, so it is in place from the start.
void Pet::SetBehaviour(const std::string& name, GameObject* target)
{
    const auto it = m_behaviours.find(name);
    if (it == m_behaviours.end()) {
        return;
    }
    PetAi* const ai = it->second.GetPtr();
    ai->SetTarget(RCPtr<GameObject>(target));
    Npc::SetBehaviour(ai);
    // Being an egg is nothing more than having the egg behaviour: a switch to any other one
    // hatches the pet.
    m_egg = ai == m_eggAi;
}

void Pet::FollowObject(GameObject* object)
{
    if (object) {
        // Marks the object as already noticed. Otherwise the next sight check would take it for a
        // new arrival and ask for a decision, breaking off the chase just begun.
        m_nearby.insert(object->GetId());
    }
    SetBehaviour(m_carnivore ? "dino-follow" : "ai-follow2", object);
}

void Pet::UpdateNearbyObject(GameObject* object)
{
    // A pet in stage 0 notices nothing, and fruit is passed over while it hangs on the tree.
    if (m_stage == 0 || !object || object == this || !IsSeen(object) || object->GetState() == PetFood::STATE_ON_TREE) {
        return;
    }
    const int state = object->GetState();
    const int id = object->GetId();
    const BoundingSphere* const mine = GetBoundingSphere();
    const BoundingSphere* const theirs = object->GetBoundingSphere();
    // An object without a sphere is out of sight.
    if (state == STATE_REMOVED || state == STATE_DYING || !mine || !theirs ||
        (mine->GetCentre() - theirs->GetCentre()).Length() > m_sightRadius) {
        m_nearby.erase(id);
        return;
    }
    // The insertion succeeds only when the object was not yet listed, so one that stays in view
    // asks for a decision once and not every frame. It comes first in the test on purpose: an
    // eating or sleeping pet lists the object too, but is not disturbed by it.
    if (m_nearby.insert(id).second && !IsEating() && !m_asleep) {
        ReDecide(0.0f);
    }
}

float Pet::GetWalkSpeed() const
{
    const PetSettings& s = GetPetSettings();
    // Speed grows in proportion to size: a pet at half of maxSize walks at half the set speed.
    return m_size / s.maxSize * (m_carnivore ? s.dinoWalkSpeed : s.walkSpeed);
}

float Pet::GetRunSpeed() const
{
    const PetSettings& s = GetPetSettings();
    return m_size / s.maxSize * (m_carnivore ? s.dinoRunSpeed : s.runSpeed);
}

void Pet::SetCarnivore(const bool carnivore)
{
    m_carnivore = carnivore;
    // A herbivore keeps the sight radius it already has.
    if (carnivore) {
        m_sightRadius = CARNIVORE_SIGHT;
    }
}

void Pet::SetSize(const float size)
{
    // A size from a zoo file that is no size at all would spoil the sphere and the shadow.
    if (!std::isfinite(size) || !(size > 0.0f) || size > GetPetSettings().maxSize || size == m_size) {
        return;
    }
    // Sphere and shadow are scaled from their present values: going from 0.5 to 0.75 gives 1.5, so
    // a radius of 2 becomes 3. They must therefore have their base values before the size is set.
    const float ratio = size / m_size;
    m_size = size;
    m_sphereRadius *= ratio;
    m_boundingSphere.SetRadius(m_boundingSphere.GetRadius() * ratio);
    RecalcOwnCollisionVolume();
    SetShadowSize(GetShadowSize() * ratio);
}

std::string Pet::GetDebugName() const
{
    return m_meshes.empty() || !m_meshes[0] ? "<pet with no mesh>" : m_meshes[0]->GetName();
}

// The cast holds because behaviours are set by name from a table of PetAi; null when there is
// none.
PetAi* Pet::GetCurrentAi() const { return static_cast<PetAi*>(GetBehaviour()); }

bool Pet::IsEating() const { return GetBehaviour() == m_eatAi; }

PetAi* Pet::GetAi(const std::string& name) const
{
    const auto it = m_behaviours.find(name);
    return it == m_behaviours.end() ? nullptr : it->second.GetPtr();
}

// The index must be that of a stage already added. The age starts again from zero with each stage.
void Pet::SetStage(const int index)
{
    m_stage = index;
    m_age = 0.0f;
    ClearMeshes();
    for (const RCPtr<Character>& mesh : m_stages[static_cast<size_t>(index)]->GetMeshes()) {
        AddMesh(mesh);
    }
    SetFalling(false);
    SetSpeed(STAGE_FALL_SPEED);
    SetFalling(true);
    SetVerticalSpeed(STAGE_VERTICAL_SPEED);
    // Stage 0 keeps the egg behaviour; any later stage goes to deciding, which is what ends the
    // egg.
    if (index > 0) {
        GoToDecideState();
        if (!m_carnivore) {
            CountHatchedHerbivore();
        }
    }
}

void Pet::NextStage()
{
    // The last stage is final: with three stages, a pet in stage 2 stays there.
    if (m_stage < GetNumStages() - 1) {
        SetStage(m_stage + 1);
    }
}

void Pet::PlayAnimation(const std::string& name)
{
    if (m_meshes.empty() || !m_meshes[0]) {
        return;
    }
    // The index is looked up in the first mesh and used for all of them, so the meshes of a stage
    // must list their animations in the same order. An unknown name leaves the present animation
    // running.
    const int index = m_meshes[0]->GetAnimationIndex(name);
    if (index < 0) {
        return;
    }
    for (const RCPtr<Character>& mesh : m_meshes) {
        mesh->SetAnimation(index);
    }
}

std::string GetPetInfoText(const Pet* pet)
{
    const std::string& name = pet->GetName();
    // The text for an egg leaves out the species, so the player does not learn what will hatch.
    if (pet->IsEgg()) {
        const std::string egg = Localise("An egg.. I wonder what kind of pet will hatch from it ?");
        return name.empty() ? egg : name + "$" + egg;
    }
    const float growth = pet->GetSize() / GetPetSettings().maxSize;
    std::string text = (name.empty() ? Localise("A ") : name + Localise(", a ")) + pet->GetSpecies() + "$";
    // The limits are tried from the largest down and the first one passed decides: a pet at 0.8 of
    // maxSize fails 0.9, passes 0.7 and is called quite big.
    if (growth > 0.99f) {
        const float eatenToLay = Engine::Instance()->GetConfigFloat("eaten-to-lay-egg");
        // The share of the meals needed for the next egg: 7 of 10 gives 0.7, the text asking for
        // more food. Missing stats or a setting of zero count as no meals, which also avoids
        // dividing by zero.
        const float meals = pet->GetStats() && eatenToLay > 0.0f ? pet->GetStats()->GetMealsSinceEgg() / eatenToLay : 0.0f;
        text += Localise("This pet is fully grown.$Fully grown pets can lay eggs!") + "@";
        if (meals > 0.99f) {
            text += Localise("In fact, this pet is ready to lay an egg right now! It could happen at any time!");
        } else if (meals > 0.8f) {
            text += Localise("With a bit more food, this pet will lay an egg!");
        } else if (meals > 0.6f) {
            text += Localise("This pet needs more food to lay an egg. You can't lay an egg on an empty stomach!");
        } else {
            text += Localise("This pet needs a lot more food to lay an egg though.");
        }
    } else if (growth > 0.9f) {
        text += Localise("This pet is nearly fully grown!");
    } else if (growth > 0.7f) {
        text += Localise("This pet is quite big!");
    } else if (growth > 0.5f) {
        text += Localise("This pet is still quite small.");
    } else {
        text += Localise("This pet is just a baby!");
    }
    return text;
}

// Adds to the list without emptying it first. Eggs and dying pets are included, with their egg
// flag and state, so the reader of the list can choose which to count.
void ListEnginePets(std::vector<CensusPet>* const out)
{
    for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
        if (const Pet* pet = KindCast<Pet>(AsGameObject(object.GetPtr()))) {
            CensusPet census;
            census.species = pet->GetSpecies();
            census.egg = pet->IsEgg();
            census.size = pet->GetSize();
            census.state = pet->GetState();
            out->push_back(census);
        }
    }
}

} // namespace Tovu
