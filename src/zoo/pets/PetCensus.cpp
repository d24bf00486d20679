/*
 * Lists the zoo's pets through a registered function; with none registered the list is empty.
 */
#include "zoo/pets/PetCensus.h"

namespace Tovu
{

namespace
{

PetLister g_lister = nullptr;

} // namespace

void SetPetLister(const PetLister lister) { g_lister = lister; }

std::vector<CensusPet> ListZooPets()
{
    std::vector<CensusPet> pets;
    if (g_lister) {
        g_lister(&pets);
    }
    return pets;
}

} // namespace Tovu
