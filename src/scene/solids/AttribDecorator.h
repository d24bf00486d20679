#pragma once

#include "scene/attribs/Attrib.h"
#include "scene/solids/SolidComposite.h"

#include <string>

namespace Tovu
{

// A composite drawn under one render attribute: Apply, the children, Restore. Apply and
// Restore run even when the composite is culled, so a time-driven attribute advances once per
// draw call whatever is seen. Its ".attr" file (versioned text): the attribute's type name, the
// attribute's body, and the file name of the one child (loaded by LoadSolidComponent, placed
// with a zero orientation).
class AttribDecorator : public SolidComposite
{
public:
    AttribDecorator() = default;

    // The children cloned and the attribute cloned.
    RCPtr<SolidComponent> Clone() const override;
    void Draw() const override;
    int DrawIfVisible(const Frustum& frustum) const override;
    bool Load(const std::string& fileName) override;

    // Also takes the type name from the attribute.
    void SetAttrib(const RCPtr<Attrib>& attrib);
    RCPtr<Attrib> GetAttrib() const { return m_attrib; }
    const std::string& GetAttribTypeName() const { return m_typeName; }

private:
    RCPtr<Attrib> m_attrib;
    std::string m_typeName;
};

} // namespace Tovu
