/*
 * Reads the pets' settings from the Engine on first use and keeps one copy for the whole program,
 * which a reload overwrites in place.
 */
#include "zoo/PetSettings.h"

#include "core/ReportError.h"
#include "runtime/Engine.h"

#include <cmath>

namespace Tovu
{

namespace
{

constexpr float DEFAULT_MAX_SIZE = 1.2f;

PetSettings Read()
{
    Engine* const engine = Engine::Instance();
    PetSettings settings;
    const float maxSize = engine->GetConfigFloat("pet-max-size");
    // Infinity would pass the test against 0, hence isfinite; the size is used as a divisor, so 0
    // must not get through.
    if (std::isfinite(maxSize) && maxSize > 0.0f) {
        settings.maxSize = maxSize;
    } else {
        ReportError("Bad pet-max-size \"" + engine->GetConfigValue("pet-max-size") + "\": using 1.2");
        settings.maxSize = DEFAULT_MAX_SIZE;
    }
    settings.lowerId = static_cast<int>(engine->GetConfigFloat("lower-pet"));
    settings.upperId = static_cast<int>(engine->GetConfigFloat("upper-pet"));
    return settings;
}

PetSettings& Cached()
{
    static PetSettings settings = Read();
    return settings;
}

} // namespace

const PetSettings& GetPetSettings() { return Cached(); }

// Assigns into the same object, so references handed out earlier show the new values.
void ReloadPetSettings() { Cached() = Read(); }

} // namespace Tovu
