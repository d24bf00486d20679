#pragma once

#include "core/base/RCPtr.h"
#include "core/maths/Vec3f.h"
#include "render/gl/ScreenReach.h"

#include <unordered_map>
#include <vector>

namespace Tovu
{

class GameObject;
class VisibleGameObject;

// What a click can pick: a visible object not removed, with a collision volume of its own; a sort
// scene or a tree, a task or a storey of a house never.
bool IsPickable(VisibleGameObject& object);
// The pickable object of the current room whose sphere holds a point, the nearest centre first:
// the pick where the renderer keeps no tags (a click picks the object drawn under it, else).
VisibleGameObject* FindObjectAtPoint(const Vec3f& point);

// The pick tags of one frame's click: each object draws with its tag, and the tag left at the
// clicked pixel names the object drawn there last. Only what can be drawn at that pixel takes
// part, so that any number of objects elsewhere leaves the tags to those under the click.
class PickTags
{
public:
    // The tag an object draws with that keeps the pixel's tag as it is.
    static constexpr int UNTAGGED = -1;
    // Nothing picked: the tag of what hides what lies behind it and cannot itself be picked.
    static constexpr int NOTHING = 0;
    // The tags there are (one byte, with NOTHING).
    static constexpr int MOST = 255;

    // A new pick at the window pixel (column, row counted from the bottom) of the view: the
    // pickable objects among these whose spheres can cover it get their tags, the nearest first;
    // when there are more of them than tags, the farthest share the last tag.
    void Begin(const std::vector<RCPtr<GameObject>>& objects, const ScreenReach& reach, int column, int row);
    // Nothing takes part.
    void End();

    // The tag the object draws with: its own; NOTHING for another that can cover the pixel and
    // stops clicks (solid scenery); else UNTAGGED.
    int TagOf(VisibleGameObject& object) const;
    // The object a tag read at the pixel names; null for NOTHING or a tag not given out. Of those
    // sharing the last tag, the one whose sphere holds the point drawn there, the nearest centre
    // first. A renderer without tags (a negative tag) picks by the point alone.
    VisibleGameObject* Picked(int tag, const Vec3f& point) const;

    bool IsActive() const { return m_active; }

private:
    bool MayCover(VisibleGameObject& object) const;

    bool m_active = false;
    ScreenReach m_reach;
    int m_column = 0;
    int m_row = 0;
    // Object id to tag, and the ids of each tag from 1, the shared tag's several.
    std::unordered_map<int, int> m_tags;
    std::vector<std::vector<int>> m_tagged;
};

} // namespace Tovu
