#pragma once

#include "zoo/pets/Pet.h"
#include "zoo/record/ZooKinds.h"

namespace Tovu
{

// A dinosaur: a carnivore pet that hunts herbivores. Once a second of its walking it looks round
// its room for the nearest hatched herbivore it can see and chases it.
class Dino : public Pet
{
public:
    static constexpr unsigned KIND = ZooKind::DINO;

    Dino();

    // Called every frame by its chase and its foraging.
    void LookForPrey();

private:
    float m_preyCheckTimer = 0.0f;
};

} // namespace Tovu
