/*
 * Registers the logo screen with the Engine, which then owns it.
 */
#include "runtime/EngineStates.h"

#include "runtime/Engine.h"
#include "runtime/EsLogo.h"

namespace Tovu
{

void RegisterEngineStates()
{
    Engine::Instance()->AddState("logo", new EsLogo);
}

} // namespace Tovu
