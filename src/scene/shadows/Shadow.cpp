/*
 * Caches a shadow between frames and holds the height limit that every shadow shares. Draw
 * compares place and size with the last rebuild, calls the subclass's Rebuild on a difference or a
 * forced flag, then its DrawCached.
 */
#include "scene/shadows/Shadow.h"

#include "runtime/Engine.h"

#include <cmath>

namespace Tovu
{

namespace
{

float s_maxHeight = 0.0f;
bool s_configRead = false;

} // namespace

bool Shadow::LoadConfig()
{
    s_maxHeight = Engine::Instance()->GetConfigFloat("shadow_max_height");
    // Negated so that a NaN, which fails every comparison, becomes 1 too.
    if (!(s_maxHeight > 0.0f)) {
        s_maxHeight = 1.0f;
    }
    s_configRead = true;
    return true;
}

float Shadow::GetMaxHeight()
{
    if (!s_configRead) {
        LoadConfig();
    }
    return s_maxHeight;
}

bool Shadow::NeedsRebuild(const float x, const float y, const float z, const float size) const
{
    return m_forceRebuild || x != m_lastX || y != m_lastY || z != m_lastZ || size != m_lastSize;
}

BoundingSphere Shadow::GetGroundRegion(const float x, const float y, const float z, const float size) const
{
    // A corner of the square lies sqrt(2) * size from its centre: size 2 gives about 2.83.
    return BoundingSphere(Vec3f(x, y, z), std::sqrt(2.0f) * size);
}

void Shadow::Draw(const float x, const float y, const float z, const float size, const CollisionVolume& ground)
{
    if (NeedsRebuild(x, y, z, size)) {
        m_lastX = x;
        m_lastY = y;
        m_lastZ = z;
        m_lastSize = size;
        // Cleared before Rebuild runs, so an Invalidate made during it still counts for the next
        // Draw.
        m_forceRebuild = false;
        Rebuild(x, y, z, size, ground);
    }
    DrawCached();
}

void Shadow::ResetPosition()
{
    m_lastX = 1000.0f;
    m_lastY = 0.0f;
    m_lastZ = 0.0f;
    m_lastSize = -1.0f;
}

} // namespace Tovu
