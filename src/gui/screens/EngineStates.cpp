#include "gui/screens/EngineStates.h"

#include "gui/screens/EngineStateChoosePlayer.h"
#include "gui/screens/EngineStateGetPlayerName.h"
#include "gui/screens/EngineStateOptions.h"
#include "gui/screens/EngineStatePlayerDelete.h"
#include "gui/screens/EngineStatePlayerEdit.h"
#include "gui/screens/EngineStatePlayerMaint.h"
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
