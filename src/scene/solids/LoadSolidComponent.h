#pragma once

#include "core/base/RCPtr.h"
#include "scene/solids/SolidComponent.h"

#include <string>

namespace Tovu
{

// Nested component files deeper than this fail to load.
constexpr int MAX_COMPONENT_DEPTH = 64;

// A new component tree from a file, the extension choosing the class; null (reported) on
// failure. Every call builds a new tree; leaf meshes are shared underneath. A file that names
// itself, directly or through other component files, fails instead of recursing: the names
// of the loads under way are kept for that, empty again once the outermost load returns.
RCPtr<SolidComponent> LoadSolidComponent(const std::string& fileName);

} // namespace Tovu
