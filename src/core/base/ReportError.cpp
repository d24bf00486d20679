/*
 * Escapes control bytes before printing, so a message holding a line end still fills one console
 * line.
 */
#include "core/base/ReportError.h"

#include "core/base/StringUtils.h"

#include <cstdio>

namespace Tovu
{

void ReportError(const std::string& message)
{
    const std::string line = EscapeControlBytes(message);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace Tovu
