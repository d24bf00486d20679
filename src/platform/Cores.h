#pragma once

namespace Tovu::Os
{

// The cores the calling thread may run on (its affinity: a container's or taskset's share of
// the machine), at least 1; the machine's count when the affinity cannot be read.
int UsableCores();

} // namespace Tovu::Os
