/*
 * Forwards calls to one installed ZooHooks object and gives a default answer when there is none.
 */
#include "zoo/record/ZooHooks.h"

#include "zoo/record/PetAccessors.h"
#include "zoo/record/Screenshot.h"

namespace Tovu
{

namespace
{

// Not owned: the object must outlive its installation, and installing null brings the defaults
// back.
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
