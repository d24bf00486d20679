#pragma once

#include <string>

namespace Tovu
{

// The console error line: the message, its control bytes escaped, and a line end on standard
// output. The plain way in which a module reports a problem; the Engine's own report adds the
// screen and the error log.
void ReportError(const std::string& message);

} // namespace Tovu
