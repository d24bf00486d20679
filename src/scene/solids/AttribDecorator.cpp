/*
 * Wraps a composite's drawing in a render attribute and loads the two from a file. Both draw
 * methods go through Apply, the base class's drawing and Restore, and without an attribute they
 * draw as a plain composite. Load reads the type name, the attribute's body and the child's name
 * from one open file, each starting where the one before stopped, so the order of the reads is the
 * file format.
 */
#include "scene/solids/AttribDecorator.h"

#include "core/files/File.h"
#include "scene/solids/LoadSolidComponent.h"

namespace Tovu
{

RCPtr<SolidComponent> AttribDecorator::Clone() const
{
    RCPtr<AttribDecorator> copy = new AttribDecorator();
    CopyInto(copy.GetPtr());
    copy->m_attrib = m_attrib ? m_attrib->Clone() : nullptr;
    copy->m_typeName = m_typeName;
    return copy;
}

void AttribDecorator::Draw() const
{
    if (m_attrib) {
        m_attrib->Apply();
    }
    SolidComposite::Draw();
    if (m_attrib) {
        m_attrib->Restore();
    }
}

int AttribDecorator::DrawIfVisible(const Frustum& frustum) const
{
    if (m_attrib) {
        m_attrib->Apply();
    }
    // The count is held back so that Restore runs before the return.
    const int drawn = SolidComposite::DrawIfVisible(frustum);
    if (m_attrib) {
        m_attrib->Restore();
    }
    return drawn;
}

bool AttribDecorator::Load(const std::string& fileName)
{
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open file.");
        return false;
    }
    // A load that fails after this keeps the name and whatever was read before the failure.
    m_name = fileName;
    // A missing name is reported and read as empty, which the next check refuses.
    if (!file.GetDataLine(&m_typeName)) {
        file.ReportError("Expected attribute name.");
        m_typeName.clear();
    }
    m_attrib = CreateAttrib(m_typeName);
    if (!m_attrib) {
        file.ReportError("Bad attribute name.");
        return false;
    }
    if (!m_attrib->Load(&file)) {
        file.ReportError("Failed to load attribute.");
        return false;
    }
    std::string childName;
    if (!file.GetDataLine(&childName)) {
        file.ReportError("Expected composite name.");
        return false;
    }
    const RCPtr<SolidComponent> child = LoadSolidComponent(childName);
    if (!child) {
        file.ReportError("Failed to load composite.");
        return false;
    }
    // Added last, so a load that fails adds no child.
    AddChild(child);
    return true;
}

void AttribDecorator::SetAttrib(const RCPtr<Attrib>& attrib)
{
    m_attrib = attrib;
    m_typeName = attrib ? attrib->GetTypeName() : "";
}

} // namespace Tovu
