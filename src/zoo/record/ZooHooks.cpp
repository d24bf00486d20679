#include "zoo/ZooHooks.h"

#include "zoo/PetAccessors.h"
#include "zoo/Screenshot.h"

namespace Tovu
{

namespace
{

ZooHooks* g_zooHooks = nullptr;

} // namespace

void InstallZooHooks(ZooHooks* hooks) { g_zooHooks = hooks; }

PetCamera* GetPetCamera(const int player) { return g_zooHooks ? g_zooHooks->GetPetCamera(player) : nullptr; }

bool IsDemoMode() { return g_zooHooks && g_zooHooks->IsDemoMode(); }

void OnPictureTaken(PetPlayerInfo* record, const int n)
{
    if (g_zooHooks) {
        g_zooHooks->OnPictureTaken(record, n);
    }
}

} // namespace Tovu
