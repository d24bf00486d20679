/*
 * Carries an object through one frame of movement and corrects the result against its collision
 * volume. Move lets the object do its physics step, settles its height with UpdateHeight, then
 * sweeps the bounding sphere from the old to the new place and pushes the end back from each
 * distinct wall plane it hit. Only x and z are corrected by walls; height belongs to UpdateHeight.
 * The volume is read as it stands, so the object must have gathered it beforehand. The thresholds
 * are shared by all controllers and read from the configuration on first use.
 */
#include "world/objects/Controller.h"

#include "core/maths/BoundingSphere.h"
#include "core/maths/CollisionTri.h"
#include "core/maths/CollisionVolume.h"
#include "core/maths/Matrix.h"
#include "core/maths/Orientation.h"
#include "core/maths/Vec2f.h"
#include "runtime/Engine.h"
#include "world/objects/FreeMovingGameObject.h"

#include <algorithm>
#include <cmath>

namespace Tovu
{

namespace
{

// Stands in for the ground height when none is found. It lies far enough down to make a standing
// object start falling, and a falling object that never meets ground lands here.
constexpr float NO_GROUND = -1000.0f;
// Heights closer than this count as standing on the ground.
constexpr float ON_GROUND = 0.001f;
// A hit whose normal points further down than this is a ceiling.
constexpr float CEILING_NORMAL_Y = -0.7f;

// Several triangles of one plane are one wall. Planes within the tolerance may fall into
// neighbouring cells of the sort with another plane between them, so each hit is compared with
// every one kept, not only with its neighbour.
std::vector<CollisionTri> DistinctPlanes(std::vector<CollisionTri> hits)
{
    // The sort also sets the order in which CollideWalls later applies the planes.
    std::sort(hits.begin(), hits.end(), CollisionTri::PlaneLess);
    std::vector<CollisionTri> kept;
    for (const CollisionTri& hit : hits) {
        const bool seen = std::any_of(kept.begin(), kept.end(),
                                      [&hit](const CollisionTri& k) { return k.IsSamePlane(hit); });
        if (!seen) {
            kept.push_back(hit);
        }
    }
    return kept;
}

} // namespace

Controller::Settings Controller::s_settings;

void Controller::ReadSettings()
{
    Engine* engine = Engine::Instance();
    s_settings.maxStepHeight = engine->GetConfigFloat("max_step_height");
    s_settings.smallestReverseDist = engine->GetConfigFloat("smallest_reverse_dist");
    s_settings.smallestReverseDistFalling = engine->GetConfigFloat("smallest_reverse_dist_falling");
    s_settings.smallestDotProduct = engine->GetConfigFloat("smallest_dot_product");
    s_settings.read = true;
}

const Controller::Settings& Controller::GetSettings()
{
    if (!s_settings.read) {
        ReadSettings();
    }
    return s_settings;
}

float Controller::GetMaxStepHeight() { return GetSettings().maxStepHeight; }

void Controller::UpdateHeight(FreeMovingGameObject* object, const float maxStep)
{
    const Orientation* o = object->GetOrientation();
    const float x = o->GetX();
    const float startY = o->GetY();
    const float z = o->GetZ();
    const CollisionVolume* volume = object->GetCollisionVolume();

    // Ground outside this band around the current height is not seen. The band grows with vertical
    // speed, so that a fast fall does not skip over a floor between two frames.
    const float band = object->GetHeightSearchBand();
    const HeightPoly* poly = volume ? volume->GetHeightPolyInRange(x, startY + band, startY - band, z) : nullptr;
    const float ground = poly ? poly->GetHeight(x, z) : NO_GROUND;

    const float y = object->GetHeight();
    if (object->IsFalling()) {
        if (y <= ground) {
            // The height is set first, so that a bounce or a landing starts from the ground and
            // not from below it.
            object->SetHeight(ground);
            object->HitGround();
        } else if (object->GetLandingHeight() >= y) {
            object->SetLandingHeight(ground);
        }
    } else if (std::fabs(y - ground) >= ON_GROUND) {
        // Decides between a step and a fall. At height 2 over ground at 1.5, a maxStep of 0.6
        // gives 2.1 and the object steps down; 0.4 gives 1.9 and it falls. Ground above the object
        // passes as well, so the search band is what limits a step up.
        if (ground + maxStep >= y) {
            object->SetHeight(ground);
        } else {
            object->SetFalling(true);
            object->SetLandingHeight(ground);
            object->SetFallStartHeight(y);
        }
    }

    // A step leaves a vertical speed that widens the next search band. Without a frame time
    // there is no speed to give (it would be infinite).
    const float dt = Engine::Instance()->GetDeltaTime();
    const float newY = object->GetHeight();
    // A step of 0.3 in a frame of 0.02 seconds gives a speed of 15. A vertical speed that is
    // already there is kept.
    if (dt > 0.0f && object->GetVerticalSpeed() == 0.0f && newY != startY) {
        object->SetVerticalSpeed((newY - startY) / dt);
    }
}

void Controller::Move(FreeMovingGameObject* object, const float maxStep)
{
    OnBeforeMove(object);
    // Copies, because the physics step changes the object's own orientation and sphere in place.
    const Orientation before = *object->GetOrientation();
    const BoundingSphere* sphere = object->GetBoundingSphere();
    const BoundingSphere oldSphere = sphere ? *sphere : BoundingSphere();

    object->UpdatePhysics();
    Matrix identity;
    identity.SetIdentity();
    object->UpdateBoundingSphere(identity);
    UpdateHeight(object, maxStep);

    // Fetched again, since the physics step and the height change have both moved the object.
    sphere = object->GetBoundingSphere();
    const CollisionVolume* volume = object->GetCollisionVolume();
    if (!sphere || !volume || oldSphere == *sphere) {
        return;
    }
    const BoundingSphere newSphere = *sphere;
    std::vector<CollisionTri> hits;
    if (!volume->GetAllWallHits(oldSphere, newSphere, &hits)) {
        return;
    }
    hits = DistinctPlanes(std::move(hits));

    Orientation after = *object->GetOrientation();
    // The first ceiling found decides. A descending move goes on to be pushed back like any other;
    // otherwise the function returns and even the walls hit in the same move are ignored.
    for (const CollisionTri& hit : hits) {
        if (hit.GetNormal().y < CEILING_NORMAL_Y) {
            if (after.GetY() < before.GetY()) {
                break;
            }
            // Rising or level into a ceiling: the move stands.
            return;
        }
    }
    float x = after.GetX();
    float z = after.GetZ();
    if (hits.size() == 1) {
        CollideWall(object, hits[0], before.GetX(), before.GetZ(), after.GetX(), after.GetZ(), &x, &z);
    } else {
        CollideWalls(object, hits, before.GetX(), before.GetZ(), after.GetX(), after.GetZ(), &x, &z);
    }
    after.SetX(x);
    after.SetZ(z);
    object->SetOrientation(after);
}

// Pushes the end point out along the wall's normal by the part of the move that went into the
// wall. With a multiplier of 1 and no minimums, a move from (0, 0) to (1, 1) against the normal
// (-1, 0, 0) has length 1.41 and h 0.71, so the distance is 1 and the end becomes (0, 1): the
// motion along the wall survives.
void Controller::CollideWall(FreeMovingGameObject* object, const CollisionTri& wall, const float oldX,
                             const float oldZ, const float newX, const float newZ, float* outX, float* outZ)
{
    *outX = newX;
    *outZ = newZ;
    Vec3f n = wall.GetNormal();
    if (!n.Normalize()) {
        return;
    }
    const float dx = newX - oldX;
    const float dz = newZ - oldZ;
    if (dx == 0.0f && dz == 0.0f) {
        return;
    }
    const float length = std::sqrt(dx * dx + dz * dz);
    Vec2f a(n.x, n.z);
    Vec2f m(dx, dz);
    if (!a.Normalize() || !m.Normalize()) {
        return;
    }
    float h = -DotProduct(a, m);
    // Negative means the move leads away from the wall. A move exactly parallel to it gives 0 and
    // goes on, to be pushed by at least the minimums.
    if (h < 0.0f) {
        return;
    }
    // Read once, when a push is first worked out, and kept from then on; ReadSettings does not
    // refresh it.
    static const float pushBackMult = Engine::Instance()->GetConfigFloat("push-back-dist-mult");
    const Settings& settings = GetSettings();
    h = std::max(h, settings.smallestDotProduct);
    float distance = std::max(pushBackMult * h * length, settings.smallestReverseDist);
    if (object->IsFalling()) {
        distance = std::max(distance, settings.smallestReverseDistFalling);
    }
    *outX = newX + distance * n.x;
    *outZ = newZ + distance * n.z;
}

void Controller::CollideWalls(FreeMovingGameObject* object, const std::vector<CollisionTri>& walls,
                              const float oldX, const float oldZ, const float newX, const float newZ, float* outX,
                              float* outZ)
{
    float x = newX;
    float z = newZ;
    // The old position stays fixed while the end point is handed on, so each wall judges the move
    // as the earlier walls left it. If their pushes cancel the move, the remaining walls change
    // nothing.
    for (const CollisionTri& wall : walls) {
        CollideWall(object, wall, oldX, oldZ, x, z, &x, &z);
    }
    *outX = x;
    *outZ = z;
}

} // namespace Tovu
