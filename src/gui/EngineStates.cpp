/*
 * Gives the engine its logo and options screens under the names other code looks them up by.
 */
#include "gui/EngineStates.h"

#include "gui/EngineStateOptions.h"
#include "runtime/Engine.h"
#include "runtime/EsLogo.h"

namespace Tovu
{

void RegisterEngineStates()
{
    Engine* engine = Engine::Instance();
    engine->AddState("logo", new EsLogo);
    engine->AddState("options", new EngineStateOptions);
}

} // namespace Tovu
