/*
 * Implements an arrival point whose only stored state is its orientation, and registers its
 * creator with the factory.
 */
#include "world/objects/PortalDestination.h"

#include "core/files/File.h"
#include "world/objects/SingleGameObjectFactory.h"

namespace Tovu
{

void PortalDestination::Register()
{
    SingleGameObjectFactory::Instance()->Add("portaldest",
                                             [] { return static_cast<GameObject*>(new PortalDestination); });
}

bool PortalDestination::Load(File& file) { return m_orientation.Load(&file); }

bool PortalDestination::Save(File& file) const
{
    m_orientation.Save(&file);
    return !file.HasError();
}

BoundingSphere* PortalDestination::GetBoundingSphere()
{
    // Rebuilt at each call, because Load and SetOrientation change the position without touching
    // the sphere.
    m_sphere = BoundingSphere(m_orientation.GetVertex(), 1.0f);
    return &m_sphere;
}

} // namespace Tovu
