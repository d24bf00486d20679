/*
 * Implements a sphere that doubles as a placement: the position lives in the sphere's centre, the
 * rotations in the orientation.
 */
#include "world/objects/Target.h"

#include "core/files/File.h"

namespace Tovu
{

bool Target::Load(File& file) { return m_sphere.Load(&file); }

bool Target::Save(File& file) const
{
    file.WriteComment("// Target bounding sphere");
    m_sphere.Save(&file);
    return !file.HasError();
}

void Target::SetOrientation(const Orientation& o)
{
    m_orientation = o;
    m_sphere.SetCentre(o.GetVertex());
}

Orientation* Target::GetOrientation()
{
    // Load fills only the sphere, so the position is taken from there.
    m_orientation.SetVertex(m_sphere.GetCentre());
    return &m_orientation;
}

} // namespace Tovu
