#pragma once

#include "net/XmlNode.h"

#include <string>

namespace Tovu
{

// Deepest element nesting the reader accepts; a deeper document gives the empty node.
constexpr int kXmlMaxDepth = 200;

// Parses a server reply into a tree of elements, starting at the first "<?xml". A text
// without one is reported on the console (shortened, control bytes escaped) and parsed
// whole. A malformed document gives the empty node; missing end tags are tolerated.
XmlNode ParseXml(const std::string& text);

} // namespace Tovu
