#pragma once

#include <string>

namespace Tovu
{

// The text made safe inside an element or a quoted attribute of XML or HTML: & < > " ' become
// references, and control bytes other than tab and line ends are dropped (XML allows none).
std::string EscapeMarkup(const std::string& text);

} // namespace Tovu
