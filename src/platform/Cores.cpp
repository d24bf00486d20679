/*
 * Counts the cores open to the calling thread from its affinity mask, or asks the standard library
 * when that call fails.
 */
#include "platform/Cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace Tovu::Os
{

int UsableCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        return std::max(1, CPU_COUNT(&allowed));
    }
    // hardware_concurrency may return 0 for an unknown count.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace Tovu::Os
