#pragma once

#include "core/maths/BoundingBox.h"
#include "world/levels/CollisionMap.h"

#include <map>

namespace Tovu
{

// A room's list of the boxes its placed blocks and trees stand in, filed by the owner's id
// (several boxes may share one; trees all file under TREE_ID). It answers whether a spot is
// free for a block to be put down.
class BoxMap : public CollisionMap
{
public:
    static constexpr int TREE_ID = -1;
    // No id is ignored by Intersects.
    static constexpr int NO_ID = 0;

    void Add(const BoundingBox& box, int id);
    // Every box of the id; an id not filed changes nothing.
    void Remove(int id);
    // A box filed under another id than ignoredId overlaps this one (touching is no overlap).
    bool Intersects(const BoundingBox& box, int ignoredId = NO_ID) const;

    // The boxes by id, those of one id in the order added.
    const std::multimap<int, BoundingBox>& GetBoxes() const { return m_boxes; }

private:
    std::multimap<int, BoundingBox> m_boxes;
};

// Each room of the current level gets a new map of the boxes of the blocks that lie in it
// (state 0 with a shape of its own; carried, falling or removed ones are not filed) and of its
// trees.
void BuildCollisionMaps();

// The map of the room of the current level; null when the room has none.
BoxMap* GetBoxMap(int roomId);

} // namespace Tovu
