#include "game/save/Autosave.h"

#include "core/state/GameState.h"
#include "core/base/StringUtils.h"
#include "game/save/PetAccessors.h"
#include "runtime/Engine.h"
#include "zoo/record/ZooSession.h"
#include "zoo/view/TutorialBox.h"

#include <cmath>

namespace Tovu
{

namespace
{

constexpr float kDefaultMinutes = 5.0f;

bool MaySave()
{
    // A lost game's last save is what its player starts again from.
    return IsGameOpen() && !TutorialBox::Instance()->IsLocked();
}

} // namespace

float GetAutosaveMinutes()
{
    const std::string value = Engine::Instance()->GetGameState()->GetValue("autosave-minutes");
    float minutes = 0.0f;
    if (value.empty() || !ParseFloat(value, &minutes) || !std::isfinite(minutes) || minutes < 0.0f) {
        return kDefaultMinutes;
    }
    return minutes;
}

void RestartAutosaveCount() { GetZooSession().secondsSinceSave = 0.0f; }

void AutosaveAfterPlay(const float seconds)
{
    const float minutes = GetAutosaveMinutes();
    if (minutes <= 0.0f || !(seconds > 0.0f)) {
        return;
    }
    GetZooSession().secondsSinceSave += seconds;
    if (GetZooSession().secondsSinceSave >= minutes * 60.0f) {
        AutosaveNow();
    }
}

void AutosaveNow()
{
    if (!MaySave()) {
        return;
    }
    // A failed save reports itself; the count starts again, so that a full disk is not tried
    // every frame.
    RestartAutosaveCount();
    if (!SaveCurrentPlayer()) {
        Engine::Instance()->ReportError("The game could not be saved on its own; your last save stands.");
    }
}

} // namespace Tovu
