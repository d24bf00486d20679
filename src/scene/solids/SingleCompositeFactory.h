#pragma once

#include "core/base/Factory.h"
#include "scene/solids/SolidComponent.h"

#include <string>

namespace Tovu
{

// Makes scene components by the extension of their file name (the text after the last ".",
// case-sensitive). An unknown or missing extension gives null.
class SingleCompositeFactory : public Factory<SolidComponent, std::string>
{
public:
    static SingleCompositeFactory* Instance();

    // Looks up the extension of fileName; a new component with a count of 0, or null.
    SolidComponent* Create(const std::string& fileName) override;
};

// Registers the component classes of the scene library ("leaf", "char", "comp", "move", "attr",
// "bill", "visb") with the factory, and the motion functions that moving solids and the
// texture-scale attribute make by name (RegisterFunctionTypes). Called once at start-up before
// any scene loads; calling it again changes nothing.
void RegisterSceneComponentTypes();

} // namespace Tovu
