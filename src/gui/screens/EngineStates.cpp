/*
 * Creates one object for each built-in screen and hands it to the Engine under the id that later
 * state changes and lookups use.
 */
#include "gui/screens/EngineStates.h"

#include "gui/screens/EngineStateChoosePlayer.h"
#include "gui/screens/EngineStateGetPlayerName.h"
#include "gui/screens/EngineStateOptions.h"
#include "gui/screens/EngineStatePlayerDelete.h"
#include "gui/screens/EngineStatePlayerEdit.h"
#include "gui/screens/EngineStatePlayerMaint.h"
#include "runtime/Engine.h"
#include "runtime/EngineScreens.h"
#include "runtime/EsLogo.h"

namespace Tovu
{

void RegisterEngineStates()
{
    Engine* engine = Engine::Instance();
    engine->AddState(EngineScreen::LOGO, new EsLogo);
    engine->AddState(EngineScreen::OPTIONS, new EngineStateOptions);
    engine->AddState(EngineScreen::CHOOSE_PLAYER, new EngineStateChoosePlayer);
    engine->AddState(EngineScreen::GET_NAME, new EngineStateGetPlayerName);
    engine->AddState(EngineScreen::PLAYER_MAINT, new EngineStatePlayerMaint);
    // The profile list fetches this state and the next by id and casts them to these classes;
    // another class under either id would never receive the chosen name.
    engine->AddState(EngineScreen::PLAYER_EDIT, new EngineStatePlayerEdit);
    engine->AddState(EngineScreen::PLAYER_DELETE, new EngineStatePlayerDelete);
}

} // namespace Tovu
