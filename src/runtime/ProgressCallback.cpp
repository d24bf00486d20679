/*
 * Tests the function pointer before the call, since calling a null one is undefined.
 */
#include "runtime/ProgressCallback.h"

#include <cstdio>

namespace Tovu
{

void ProgressCallback::Call() const
{
    if (m_function) {
        m_function();
    } else {
        std::fputs("No callback for progress bar.\n", stdout);
    }
}

} // namespace Tovu
