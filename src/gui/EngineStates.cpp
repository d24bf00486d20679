#include "gui/EngineStates.h"

#include "runtime/Engine.h"
#include "runtime/EsLogo.h"

namespace Tovu
{

void RegisterEngineStates()
{
    Engine* engine = Engine::Instance();
    engine->AddState("logo", new EsLogo);
}

} // namespace Tovu
