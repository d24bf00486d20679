#include "world/characters/CharacterControl.h"

#include "core/maths/BoundingSphere.h"
#include "core/maths/CollisionTri.h"
#include "core/maths/CollisionVolume.h"
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "world/objects/FreeMovingGameObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tovu
{

namespace
{

// The feet's path is tested a little above the ground, as a point.
constexpr float FEET_LIFT = 0.1f;
constexpr float FEET_RADIUS = 0.01f;

} // namespace

void CharacterControl::Update(FreeMovingGameObject* object) { Run(object, GetMaxStepHeight()); }

void CharacterControl::Run(FreeMovingGameObject* object, const float maxStep)
{
    const Vec3f before = object->GetOrientation()->GetVertex();
    Move(object, maxStep);
    ClampToBounds(object);
    PushOutOfWalls(object);
    KeepInFrontOfWalls(object, before);
}

void CharacterControl::KeepInFrontOfWalls(FreeMovingGameObject* object, const Vec3f& before)
{
    // Walls are one-sided: once the feet are behind one, nothing brings them back, and beyond
    // a room's walls there is no floor. Sliding along one wall, or a push out of another (a
    // crate in a corner), can carry them through it; such a frame keeps its old x and z.
    const CollisionVolume* volume = object->GetCollisionVolume();
    if (!volume) {
        return;
    }
    Orientation o = *object->GetOrientation();
    // The feet's way at the higher of their two heights: a frame that stepped up onto a ramp or
    // a block crosses its side above it, and only a wall taller than the step still stands in it.
    const float y = std::max(before.y, o.GetY()) + FEET_LIFT;
    const BoundingSphere from(Vec3f(before.x, y, before.z), FEET_RADIUS);
    const BoundingSphere to(Vec3f(o.GetX(), y, o.GetZ()), FEET_RADIUS);
    for (const CollisionTri& wall : volume->GetWalls()) {
        if (wall.IsWall() && wall.GetSide(from.GetCentre()) != 1 && wall.GetSide(to.GetCentre()) == 1 &&
            wall.IntersectsMovingSphere(from, to)) {
            o.SetX(before.x);
            o.SetZ(before.z);
            object->SetOrientation(o);
            return;
        }
    }
}

void CharacterControl::ClampToBounds(FreeMovingGameObject* object)
{
    Engine* engine = Engine::Instance();
    static const float minX = engine->GetConfigFloat("bound_min_x");
    static const float maxX = engine->GetConfigFloat("bound_max_x");
    static const float minZ = engine->GetConfigFloat("bound_min_z");
    static const float maxZ = engine->GetConfigFloat("bound_max_z");
    Orientation o = *object->GetOrientation();
    o.SetX(std::min(std::max(o.GetX(), minX), maxX));
    o.SetZ(std::min(std::max(o.GetZ(), minZ), maxZ));
    object->SetOrientation(o);
}

void CharacterControl::PushOutOfWalls(FreeMovingGameObject* object)
{
    const BoundingSphere* sphere = object->GetBoundingSphere();
    const CollisionVolume* volume = object->GetCollisionVolume();
    if (!sphere || !volume) {
        return;
    }
    const BoundingSphere s = *sphere;
    std::vector<CollisionTri> hits;
    if (!volume->GetAllWallHits(s, s, &hits)) {
        return;
    }
    const float d = std::sqrt(hits[0].GetSquaredDistance(s.GetCentre()));
    Vec3f n(0.0f, 0.0f, 0.0f);
    for (const CollisionTri& hit : hits) {
        n += hit.GetNormal();
    }
    // Opposed walls (a character squeezed between two others) cancel out: there is no way out,
    // and that is no error to report.
    if (n.Length() == 0.0f) {
        return;
    }
    n.Normalize();
    if (s.GetRadius() > d) {
        const float depth = s.GetRadius() - d;
        Orientation o = *object->GetOrientation();
        o.SetX(o.GetX() + n.x * depth);
        o.SetZ(o.GetZ() + n.z * depth);
        object->SetOrientation(o);
    }
}

bool CharacterControl::HitsWall(FreeMovingGameObject* object, const BoundingSphere& from, const BoundingSphere& to)
{
    const CollisionVolume* volume = object->GetCollisionVolume();
    return volume && volume->HitsWall(from, to);
}

bool CharacterControl::LoadConfig()
{
    ReadSettings();
    return true;
}

} // namespace Tovu
