#include "core/base/Random.h"

namespace Tovu
{

namespace
{

// The C standard's portable example generator: same numbers on every platform.
uint32_t s_randState = 1;

} // namespace

Random& Random::Shared()
{
    static Random shared;
    return shared;
}

int Rand()
{
    s_randState = s_randState * 1103515245u + 12345u;
    return static_cast<int>((s_randState / 65536u) % 32768u);
}

void SeedRand(uint32_t seed) { s_randState = seed; }

} // namespace Tovu
