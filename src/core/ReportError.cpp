/*
 * Prints a message as given, by its length, and flushes at once.
 */
#include "core/ReportError.h"

#include <cstdio>

namespace Tovu
{

void ReportError(const std::string& message)
{
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace Tovu
