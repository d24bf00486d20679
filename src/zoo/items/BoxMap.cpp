/*
 * Files the boxes of blocks and trees room by room, so that a spot can be tested for being free.
 * BuildCollisionMaps must have run for the current level before GetBoxMap finds anything it filed.
 */
#include "zoo/items/BoxMap.h"

#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "world/levels/Room.h"
#include "zoo/items/PetBlock.h"
#include "zoo/items/PetTree.h"

namespace Tovu
{

// Adds beside any box already under the id and replaces none; a moved block needs Remove first.
void BoxMap::Add(const BoundingBox& box, const int id) { m_boxes.emplace(id, box); }

void BoxMap::Remove(const int id) { m_boxes.erase(id); }

bool BoxMap::Intersects(const BoundingBox& box, const int ignoredId) const
{
    // Tests the boxes one by one. Ignoring a block's own id lets it be tested against all but
    // itself.
    for (const auto& [id, filed] : m_boxes) {
        if (id != ignoredId && filed.Intersects(box)) {
            return true;
        }
    }
    return false;
}

void BuildCollisionMaps()
{
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!level) {
        return;
    }
    Engine* engine = Engine::Instance();
    for (int i = 0; i < level->GetRoomCount(); ++i) {
        const RCPtr<BoxMap> map = new BoxMap;
        for (const auto& [id, recipient] : engine->GetGameObjectsInRoom(level->GetId(), i)) {
            auto* block = dynamic_cast<PetBlock*>(recipient.GetPtr());
            if (block && block->GetState() == PetTakeable::STATE_LYING && block->GetOwnCollisionVolume()) {
                map->Add(block->GetMapBox(), id);
            } else if (const auto* tree = dynamic_cast<const PetTree*>(recipient.GetPtr())) {
                // All trees share one id, so removing or ignoring it affects every tree in the
                // room.
                map->Add(tree->GetPlacementBox(), BoxMap::TREE_ID);
            }
        }
        level->GetRoom(i)->SetCollisionMap(RCPtr<CollisionMap>(map.GetPtr()));
    }
}

BoxMap* GetBoxMap(const int roomId)
{
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    const Room* room = level ? level->GetRoom(roomId) : nullptr;
    // Also null when the room's collision map is of another kind.
    return room ? dynamic_cast<BoxMap*>(room->GetCollisionMap().GetPtr()) : nullptr;
}

} // namespace Tovu
