#pragma once

#include "core/base/Shareable.h"
#include "core/maths/BoundingSphere.h"

namespace Tovu
{

class CollisionVolume;
class VisibleGameObject;

// The blob shadow of a visible game object, rebuilt only when the caster moves or changes
// size. The caster owns its shadow and clears the back pointer when it goes. A caster at the
// shadow max height ("shadow_max_height") or higher above the ground casts none.
class Shadow : public Shareable
{
public:
    ~Shadow() override = default;

    virtual void SetCaster(VisibleGameObject* caster) { m_caster = caster; }
    // Rebuilds when the position or size differs from the last rebuild (exactly) or a
    // rebuild was forced, then draws what was built.
    virtual void Draw(float x, float y, float z, float size, const CollisionVolume& ground);
    // Whether a Draw at this place and size would rebuild.
    bool NeedsRebuild(float x, float y, float z, float size) const;
    // Where the floors a shadow at (x, y, z) of the given size can fall on lie: a caster gathers
    // them there for a rebuild, as what it gathered for its collisions may end short of its
    // shadow. Here the sphere round the square of half-side size.
    virtual BoundingSphere GetGroundRegion(float x, float y, float z, float size) const;
    // Draws the pieces of the last rebuild.
    virtual void DrawCached() = 0;
    // Cuts the pieces for a caster at (x, y, z) of the given size on the ground.
    virtual void Rebuild(float x, float y, float z, float size, const CollisionVolume& ground) = 0;

    // Reads "shadow_max_height"; a value not above 0 becomes 1. True.
    static bool LoadConfig();
    // Read on first use when LoadConfig has not run.
    static float GetMaxHeight();

    // The next Draw rebuilds even if nothing moved.
    void Invalidate() { m_forceRebuild = true; }
    // Forgets the last position, so the next Draw rebuilds.
    void ResetPosition();

    VisibleGameObject* GetCaster() const { return m_caster; }

protected:
    float m_lastX = 1000.0f;
    float m_lastY = 0.0f;
    float m_lastZ = 0.0f;
    float m_lastSize = -1.0f;
    VisibleGameObject* m_caster = nullptr;
    bool m_forceRebuild = false;
};

} // namespace Tovu
