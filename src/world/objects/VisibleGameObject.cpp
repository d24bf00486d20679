/*
 * Gives drawn objects their shadow, their surroundings for collision and their ride on platforms.
 * SetPlatform remembers what the object stands on, and Update adds that platform's movement to the
 * object's orientation. Shadow ground and surroundings are both gathered from the level and kept
 * until the shadow asks for a rebuild or the collision sphere's centre moves.
 */
#include "world/objects/VisibleGameObject.h"

#include "core/maths/Angle.h"
#include "core/maths/Frustum.h"
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "scene/shadows/BasicShadow.h"
#include "world/objects/FindGameObject.h"
#include "world/objects/GameObjectLevel.h"
#include "world/objects/Platform.h"

namespace Tovu
{

VisibleGameObject::VisibleGameObject()
{
    AddKind(KIND);
    // Named with its class because virtual calls in a constructor do not reach a subclass; an
    // override of CreateShadow is not run here.
    VisibleGameObject::CreateShadow();
}

VisibleGameObject::~VisibleGameObject()
{
    // Someone else may still hold the shadow; it must not point back at a gone caster.
    if (m_shadow) {
        m_shadow->SetCaster(nullptr);
    }
}

void VisibleGameObject::Update()
{
    // Null unless the remembered object is a Platform, so standing on another visible object
    // carries nothing.
    Platform* platform = KindCast<Platform>(GetPlatform());
    Orientation* o = GetOrientation();
    if (!platform || !o) {
        return;
    }
    Orientation change;
    platform->GetOrientationChange(&change);
    // A turning platform also shifts its rider round its centre: half a turn moves a rider 2 away
    // from the centre by 4.
    if (change.GetYRot() != 0.0f) {
        const Vec3f centre = platform->GetCentre();
        float dx = 0.0f;
        float dz = 0.0f;
        GetRotationOffset(centre.x, centre.z, o->GetX(), o->GetZ(), change.GetYRot(), &dx, &dz);
        change.SetX(change.GetX() + dx);
        change.SetZ(change.GetZ() + dz);
    }
    *o += change;
}

bool VisibleGameObject::IsVisible() const { return true; }

void VisibleGameObject::DrawShadow()
{
    const BoundingSphere* sphere = GetBoundingSphere();
    if (m_shadowSize > 0.0f && sphere && m_shadow) {
        const Vec3f& c = sphere->GetCentre();
        DrawShadowOnFloors(*m_shadow, c.x, c.y, c.z, m_shadowSize, &m_shadowGround);
    }
}

void VisibleGameObject::DrawShadowOnFloors(Shadow& shadow, const float x, const float y, const float z,
                                           const float size, CollisionVolume* const ground)
{
    // The ground is gathered only when the shadow asks for it; otherwise the volume from an
    // earlier call is used again, so the caller must keep it between calls.
    if (shadow.NeedsRebuild(x, y, z, size)) {
        ground->Clear();
        GatherShadowGround(shadow.GetGroundRegion(x, y, z, size), ground);
    }
    shadow.Draw(x, y, z, size, *ground);
}

void VisibleGameObject::GatherShadowGround(const BoundingSphere& region, CollisionVolume* const ground)
{
    if (const GameObjectLevel* level = GetLevel()) {
        level->CollectCollisionVolume(ground, region);
    }
}

void VisibleGameObject::DrawIfInFrustum(const Frustum& frustum)
{
    const BoundingSphere* sphere = GetBoundingSphere();
    m_drawn = sphere && frustum.Contains(*sphere);
    if (m_drawn) {
        Draw();
    }
}

void VisibleGameObject::RecalcCollisionVolume()
{
    GameObjectLevel* level = GetLevel();
    const BoundingSphere* sphere = GetCollisionSphere();
    if (!level || !sphere) {
        return;
    }
    const Vec3f& centre = sphere->GetCentre();
    // The centre alone decides, so an object at rest skips the gather. To force one at the same
    // place, use ResetShadowAndCollision.
    if (centre.x == m_lastGatherCentre.x && centre.y == m_lastGatherCentre.y && centre.z == m_lastGatherCentre.z) {
        return;
    }
    // Stored only once a level and a sphere exist, so a call made before then does not suppress
    // the first real gather.
    m_lastGatherCentre = centre;
    m_surroundings.Clear();
    level->CollectCollisionVolume(&m_surroundings, *sphere);
}

CollisionVolume* VisibleGameObject::GetCollisionVolume() { return &m_surroundings; }

CollisionVolume* VisibleGameObject::GetOwnCollisionVolume() { return &m_ownVolume; }

void VisibleGameObject::CreateShadow()
{
    m_shadow = new BasicShadow();
    m_shadow->SetCaster(this);
}

void VisibleGameObject::RecalcOwnCollisionVolume() {}

BoundingSphere* VisibleGameObject::GetCollisionSphere() { return GetBoundingSphere(); }

void VisibleGameObject::SetPlatform(GameObject* candidate)
{
    // Cleared first, so a candidate that fails a test below leaves the object without a platform.
    m_platformId = 0;
    auto* visible = KindCast<VisibleGameObject>(candidate);
    const Orientation* o = GetOrientation();
    if (!visible || !o) {
        return;
    }
    const CollisionVolume* volume = visible->GetOwnCollisionVolume();
    // Asks from 1 above the object's height: at height 3 it looks from 4.
    if (volume && volume->GetHeightPoly(o->GetX(), o->GetY() + 1.0f, o->GetZ())) {
        m_platformId = candidate->GetId();
    }
}

GameObject* VisibleGameObject::GetPlatform() const
{
    // An id is kept instead of a pointer and looked up at each call; 0 means no platform.
    if (m_platformId == 0) {
        return nullptr;
    }
    return FindGameObject<GameObject>(m_platformId);
}

void VisibleGameObject::ResetShadowAndCollision()
{
    if (m_shadow) {
        m_shadow->ResetPosition();
    }
    // Makes the remembered centre differ from the present one, unless that has x at 1000 too, so
    // that the call below gathers afresh.
    m_lastGatherCentre.x = 1000.0f;
    RecalcCollisionVolume();
}

} // namespace Tovu
