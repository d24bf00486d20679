#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"

#include <string>

namespace Tovu
{

class File;

// One render attribute: a change to how a subtree is drawn, applied before the subtree and
// restored after it. The time-driven ones advance their clocks in Apply, once per draw call,
// by the Engine's frame time.
class Attrib : public Shareable
{
public:
    ~Attrib() override = default;

    // Changes the renderer's state for what follows.
    virtual void Apply() = 0;
    // Undoes what Apply changed.
    virtual void Restore() = 0;
    // Reads the attribute's body from the open file; false, reported through the file, when it
    // fails.
    virtual bool Load(File* file) = 0;
    // A new attribute of the same class with copies of all fields.
    virtual RCPtr<Attrib> Clone() const = 0;
    // The name ".attr" files give this class.
    virtual const char* GetTypeName() const = 0;
};

// A new attribute of the class whose type name this is (case-sensitive): "depth", "light",
// "colour", "colour-interp", "blend", "fade", "texrotate", "texscroll", "texmethod" or "texscale";
// null for any other name.
RCPtr<Attrib> CreateAttrib(const std::string& typeName);

} // namespace Tovu
