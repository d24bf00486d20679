/*
 * Pet behaviours that run on elapsed time. The egg only counts it, while eating halts the pet,
 * turns it towards its target if there is one, and asks for a new decision once the meal time has
 * passed.
 */
#include "zoo/PetAiLife.h"

#include "core/BoundingSphere.h"
#include "runtime/Engine.h"
#include "zoo/Pet.h"

namespace Tovu
{

namespace
{

constexpr float EAT_TIME = 5.0f;
constexpr float AFTER_MEAL_DELAY = 2.0f;

} // namespace

void PetAiEgg::Update() { m_elapsed += Engine::Instance()->GetDeltaTime(); }

void PetAiEat::OnActivated()
{
    PetAi::OnActivated();
    m_timeLimit = EAT_TIME;
    Pet* const pet = GetPet();
    pet->SetAcceleration(0.0f);
    pet->SetSpeed(0.0f);
    if (GameObject* const target = GetTarget().GetPtr()) {
        SetHeading(GetXzHeadingBetween(GetSphereCentre(target), GetSphereCentre(pet)));
    }
}

void PetAiEat::Update()
{
    m_elapsed += Engine::Instance()->GetDeltaTime();
    if (m_elapsed > m_timeLimit) {
        GetPet()->ReDecide(AFTER_MEAL_DELAY);
    }
}

} // namespace Tovu
