/*
 * Gives callers the one shared factory, obtained through the Singleton template.
 */
#include "world/objects/SingleGameObjectFactory.h"

#include "core/base/Singleton.h"

namespace Tovu
{

SingleGameObjectFactory* SingleGameObjectFactory::Instance()
{
    return Singleton<SingleGameObjectFactory>::Instance();
}

} // namespace Tovu
