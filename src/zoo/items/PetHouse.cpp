/*
 * Fades the storeys above the one the avatar is in, and turns clicks on a house into points
 * outside it. Storeys are linked upwards by id, and one walk along that chain serves both the
 * avatar's entry and a change of opacity. The click helper stands apart from the chain: it tests
 * the storeys of the current room by their boxes.
 */
#include "zoo/items/PetHouse.h"

#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "world/characters/CharacterGameObject.h"
#include "world/objects/FindGameObject.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/view/PetCamera.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace Tovu
{

namespace
{

// The walls and the roof lie round a storey's inside, as thick as this at most.
constexpr float WALL_REACH = 0.3f;
// A point this little above a storey's floor is the floor.
constexpr float ON_THE_FLOOR = 0.1f;

} // namespace

PetHouse::PetHouse()
{
    AddKind(KIND);
    SetMinAlpha(Engine::Instance()->GetConfigFloat("pet-house-min-transluc"));
}

void PetHouse::OnPlayerCollision(CharacterGameObject* player)
{
    const BoundingSphere* sphere = player ? player->GetBoundingSphere() : nullptr;
    if (!sphere || !GetBox().IntersectsSphere(*sphere)) {
        return;
    }
    // Not SetOpaque, which would fade this storey as well.
    SetStoreysAboveOpaque(false);
    if (PetCamera* camera = GetPetCamera(0)) {
        camera->SetOverhead(true);
    }
}

void PetHouse::SetOpaque(const bool opaque)
{
    Occluder::SetOpaque(opaque);
    SetStoreysAboveOpaque(opaque);
}

void PetHouse::SetStoreysAboveOpaque(const bool opaque) const
{
    // Starts with this storey, so a loop ends the walk: with 5 linked to 6 and 6 back to 5, only 6
    // is changed.
    std::set<const PetHouse*> met{this};
    RCPtr<PetHouse> storey = m_nextStoreyId < 0 ? nullptr : FindGameObject<PetHouse>(m_nextStoreyId);
    while (storey && met.insert(storey.GetPtr()).second) {
        // The qualified call changes that storey alone. Its own override would start another walk
        // from there, and in a loop the calls would never end.
        storey->Occluder::SetOpaque(opaque);
        const int next = storey->GetNextStoreyId();
        storey = next < 0 ? nullptr : FindGameObject<PetHouse>(next);
    }
}

Vec3f OutsideHouseWalls(const Vec3f& point, const float radius)
{
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!level) {
        return point;
    }
    for (const auto& [id, recipient] :
         Engine::Instance()->GetGameObjectsInRoom(level->GetId(), level->GetCurrentRoomId())) {
        const PetHouse* const storey = KindCast<PetHouse>(AsGameObject(recipient.GetPtr()));
        if (!storey) {
            continue;
        }
        const BoundingBox& inside = storey->GetBox();
        const float left = inside.GetXMin() - WALL_REACH;
        const float right = inside.GetXMax() + WALL_REACH;
        const float back = inside.GetZMin() - WALL_REACH;
        const float front = inside.GetZMax() + WALL_REACH;
        const bool over = point.x > left && point.x < right && point.z > back && point.z < front;
        // With a floor at 0 and a ceiling at 3, heights above 0.1 and up to 3.3 count as the
        // house. A click on the floor itself is left alone, so the avatar can still walk in.
        if (!over || point.y <= inside.GetYMin() + ON_THE_FLOOR || point.y > inside.GetYMax() + WALL_REACH) {
            continue;
        }
        // Out past the side nearest the point.
        const float toSide[] = {point.x - left, right - point.x, point.z - back, front - point.z};
        // The position in the array picks the case below, so both must keep the same order; on a
        // tie the earlier side wins.
        const float* const nearest = std::min_element(std::begin(toSide), std::end(toSide));
        Vec3f out(point.x, inside.GetYMin(), point.z);
        switch (nearest - std::begin(toSide)) {
        // With the inside starting at x 2, left is 1.7, and a radius of 0.4 puts the point at 1.3.
        case 0: out.x = left - radius; break;
        case 1: out.x = right + radius; break;
        case 2: out.z = back - radius; break;
        default: out.z = front + radius; break;
        }
        return out;
    }
    return point;
}

} // namespace Tovu
