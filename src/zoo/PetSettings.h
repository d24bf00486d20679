#pragma once

namespace Tovu
{

// The settings the pets read, taken from the Engine once on first use.
struct PetSettings
{
    // "pet-max-size": the largest size and the divisor of the growth ratio and the speeds. A
    // value that is not a finite number above 0 is reported once and 1.2 is used instead.
    float maxSize = 1.2f;
    // "lower-pet", "upper-pet": the id range of pets.
    int lowerId = 5000;
    int upperId = 5999;
};

const PetSettings& GetPetSettings();
// Reads them again, for a settings file laid over the built-in values later.
void ReloadPetSettings();

} // namespace Tovu
