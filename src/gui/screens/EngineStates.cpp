#include "gui/EngineStates.h"

#include "gui/EngineStateChoosePlayer.h"
#include "gui/EngineStateGetPlayerName.h"
#include "gui/EngineStateOptions.h"
#include "gui/EngineStatePlayerDelete.h"
#include "gui/EngineStatePlayerEdit.h"
#include "gui/EngineStatePlayerMaint.h"
#include "runtime/Engine.h"
#include "runtime/EsLogo.h"

namespace Tovu
{

void RegisterEngineStates()
{
    Engine* engine = Engine::Instance();
    engine->AddState("logo", new EsLogo);
    engine->AddState("options", new EngineStateOptions);
    engine->AddState("choose-player", new EngineStateChoosePlayer);
    engine->AddState("get-name", new EngineStateGetPlayerName);
    engine->AddState("player-maint", new EngineStatePlayerMaint);
    engine->AddState("player-edit", new EngineStatePlayerEdit);
    engine->AddState("player-delete", new EngineStatePlayerDelete);
}

} // namespace Tovu
