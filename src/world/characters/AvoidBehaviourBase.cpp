/*
 * Sweeps a sphere ahead of the character each time Avoid is called and turns the result into hook
 * calls. The avoiding flag carries over between calls, which is how the first clear sweep after a
 * wall is told from later ones.
 */
#include "world/characters/AvoidBehaviourBase.h"

#include "core/maths/BoundingSphere.h"
#include "core/maths/CollisionVolume.h"
#include "runtime/Engine.h"
#include "world/characters/Npc.h"

#include <algorithm>
#include <vector>

namespace Tovu
{

void AvoidBehaviourBase::Avoid()
{
    Npc* character = GetCharacter();
    if (!character) {
        return;
    }
    static const float lookHeight = Engine::Instance()->GetConfigFloat("avoid-look-height");
    float sine = 0.0f;
    float cosine = 0.0f;
    character->GetHeadingVector(&sine, &cosine);
    const Vec3f p = character->GetPosition();
    const BoundingSphere from(Vec3f(p.x, p.y + lookHeight, p.z), m_probeRadius);
    const BoundingSphere to(
        Vec3f(p.x + sine * m_lookAheadDistance, p.y + lookHeight, p.z + cosine * m_lookAheadDistance), m_probeRadius);
    const CollisionVolume* volume = character->GetCollisionVolume();
    std::vector<CollisionTri> hits;
    if (!volume || !volume->GetAllWallHits(from, to, &hits)) {
        // The hook runs before the flag drops, so IsAvoiding is still true inside it.
        if (m_avoiding) {
            OnAvoidDone();
        }
        m_avoiding = false;
        return;
    }
    const auto nearer = [&p](const CollisionTri& a, const CollisionTri& b) {
        return (GetCentroid(a) - p).SquaredLength() < (GetCentroid(b) - p).SquaredLength();
    };
    // Stored before the hooks below, so they can read it through GetWallAhead. The comparison
    // orders by distance, so the largest element is the farthest hit.
    m_wallAhead = *std::max_element(hits.begin(), hits.end(), nearer);
    m_sideTimer += Engine::Instance()->GetDeltaTime();
    if (m_sideTimer > m_sideInterval) {
        m_sideTimer = 0.0f;
        ChooseAvoidSide();
    }
    m_avoiding = true;
    SteerAway();
}

} // namespace Tovu
