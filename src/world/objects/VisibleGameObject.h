#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/maths/CollisionVolume.h"
#include "core/base/RCPtr.h"
#include "core/maths/Vec3f.h"
#include "world/objects/GameObject.h"

namespace Tovu
{

class Frustum;
class Shadow;

// A game object that is drawn when its sphere is in view, casts a shadow, owns two collision
// volumes (its own shape, and the room geometry round it) and can ride a platform.
class VisibleGameObject : public GameObject
{
public:
    static constexpr unsigned KIND = KIND_VISIBLE;

    VisibleGameObject();
    ~VisibleGameObject() override;

    // Rides the platform, if any.
    void Update() override;
    bool IsVisible() const override;

    // Draws the shadow under the sphere's centre on the floors under it.
    virtual void DrawShadow();
    // Draws when the bounding sphere is in the frustum, and remembers whether it was.
    virtual void DrawIfInFrustum(const Frustum& frustum);
    // Regathers the room geometry round the collision sphere when its centre has moved.
    virtual void RecalcCollisionVolume();
    // The volume that movement collides against.
    virtual CollisionVolume* GetCollisionVolume();
    // The object's own shape, merged into movers' volumes; null for none.
    virtual CollisionVolume* GetOwnCollisionVolume();
    // Makes the shadow; the constructor calls it.
    virtual void CreateShadow();
    // Rebuilds the own volume from the object's shape.
    virtual void RecalcOwnCollisionVolume();
    // The sphere that gathers geometry and meets other objects.
    virtual BoundingSphere* GetCollisionSphere();
    // Whether a click on what it draws stops there, as on solid scenery, instead of reaching
    // what lies behind; no.
    virtual bool StopsClicks() const { return false; }
    // Whether its draws blend or not stays the same from frame to frame, so that how one frame
    // drew it tells how the next will; no.
    virtual bool HasSteadyOpacity() const { return false; }

    // The candidate becomes the platform when its own volume has a floor under the point 1.0
    // above this object; otherwise there is none. The platform is held by id, so an erased
    // platform is simply no longer ridden.
    void SetPlatform(GameObject* candidate);
    // The platform's object, null when none (or no longer registered).
    GameObject* GetPlatform() const;
    // The shadow is rebuilt and the surroundings gathered again at once.
    void ResetShadowAndCollision();

    bool WasDrawn() const { return m_drawn; }
    // Whether its last draw that drew anything hid all it covered; false until one has.
    bool DrewOpaque() const { return m_drewOpaque; }
    void SetDrewOpaque(bool opaque) { m_drewOpaque = opaque; }
    float GetShadowSize() const { return m_shadowSize; }
    void SetShadowSize(float size) { m_shadowSize = size; }
    Shadow* GetShadow() const { return m_shadow.GetPtr(); }

protected:
    // Draws the shadow at (x, y, z), gathering into ground the room's floors under it first
    // when it is to rebuild. The surroundings reach only as far as the collision sphere, and a
    // shadow cut on them alone lost its pieces beyond.
    void DrawShadowOnFloors(Shadow& shadow, float x, float y, float z, float size, CollisionVolume* ground);
    // Adds the floors a shadow over the region falls on to ground: the room's.
    virtual void GatherShadowGround(const BoundingSphere& region, CollisionVolume* ground);

    RCPtr<Shadow> m_shadow;
    CollisionVolume m_surroundings;
    // The floors the shadow was last cut on.
    CollisionVolume m_shadowGround;
    Vec3f m_lastGatherCentre{-1000.0f, -1000.0f, -1000.0f};
    float m_shadowSize = 0.5f;
    CollisionVolume m_ownVolume;

private:
    // 0: none.
    int m_platformId = 0;
    bool m_drawn = true;
    bool m_drewOpaque = false;
};

} // namespace Tovu
