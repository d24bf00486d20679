#include "game/play/Picking.h"

#include "core/maths/BoundingSphere.h"
#include "runtime/Engine.h"
#include "world/objects/FindGameObject.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "world/play/SortScene.h"
#include "world/objects/VisibleGameObject.h"
#include "zoo/items/PetHouse.h"
#include "zoo/items/PetTree.h"
#include "zoo/pets/Task.h"

#include <algorithm>
#include <utility>

namespace Tovu
{

namespace
{

// A drawn model reaches past the sphere that its object collides with (the avatar's feet and
// head, a pet's ears): what it may cover is judged on a sphere this much bigger, twice as wide
// and a unit more.
constexpr float DRAWN_REACH_SCALE = 2.0f;
constexpr float DRAWN_REACH_MARGIN = 1.0f;

// The objects' spheres that hold the point, the one of the nearest centre.
template <class Each>
VisibleGameObject* NearestHolding(const Vec3f& point, const Each& each)
{
    VisibleGameObject* best = nullptr;
    float bestDistance = 9999.9f;
    each([&](VisibleGameObject& visible) {
        const BoundingSphere* sphere = visible.GetBoundingSphere();
        if (!sphere) {
            return;
        }
        const float distance = (sphere->GetCentre() - point).Length();
        if (sphere->GetRadius() > distance && distance < bestDistance) {
            best = &visible;
            bestDistance = distance;
        }
    });
    return best;
}

} // namespace

bool IsPickable(VisibleGameObject& object)
{
    return object.IsVisible() && object.GetState() != GameObject::STATE_REMOVED && object.GetOwnCollisionVolume() &&
           !object.IsKind(SortScene::KIND | PetTree::KIND | Task::KIND | PetHouse::KIND);
}

VisibleGameObject* FindObjectAtPoint(const Vec3f& point)
{
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!level || level->GetCurrentRoomId() < 0) {
        return nullptr;
    }
    return NearestHolding(point, [&level](const auto& visit) {
        for (const auto& [id, recipient] :
             Engine::Instance()->GetGameObjectsInRoom(level->GetId(), level->GetCurrentRoomId())) {
            VisibleGameObject* visible = KindCast<VisibleGameObject>(AsGameObject(recipient.GetPtr()));
            if (visible && IsPickable(*visible)) {
                visit(*visible);
            }
        }
    });
}

void PickTags::Begin(const std::vector<RCPtr<GameObject>>& objects, const ScreenReach& reach, const int column,
                     const int row)
{
    End();
    m_active = true;
    m_reach = reach;
    m_column = column;
    m_row = row;
    std::vector<std::pair<float, int>> near;
    for (const RCPtr<GameObject>& object : objects) {
        VisibleGameObject* visible = KindCast<VisibleGameObject>(object.GetPtr());
        if (visible && IsPickable(*visible) && MayCover(*visible)) {
            near.emplace_back(m_reach.NearDepth(*visible->GetBoundingSphere()), visible->GetId());
        }
    }
    // What is drawn in front of the rest is most likely what the pixel shows: those keep tags
    // of their own when the tags run out.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, id] : near) {
        if (static_cast<int>(m_tagged.size()) < MOST) {
            m_tagged.emplace_back();
        }
        m_tagged.back().push_back(id);
        m_tags[id] = static_cast<int>(m_tagged.size());
    }
}

void PickTags::End()
{
    m_active = false;
    m_tags.clear();
    m_tagged.clear();
}

bool PickTags::MayCover(VisibleGameObject& object) const
{
    const BoundingSphere* sphere = object.GetBoundingSphere();
    if (!sphere) {
        return false;
    }
    const BoundingSphere drawn(sphere->GetCentre(), sphere->GetRadius() * DRAWN_REACH_SCALE + DRAWN_REACH_MARGIN);
    return m_reach.MayCover(drawn, m_column, m_row);
}

int PickTags::TagOf(VisibleGameObject& object) const
{
    if (!m_active) {
        return UNTAGGED;
    }
    const auto tag = m_tags.find(object.GetId());
    if (tag != m_tags.end()) {
        return tag->second;
    }
    // A pickable object that cannot cover the pixel has no tag and leaves it alone, as does
    // anything that lets the objects behind it show (leaves, glass, a task's bubble).
    if (IsPickable(object) || !object.StopsClicks() || !MayCover(object)) {
        return UNTAGGED;
    }
    return NOTHING;
}

VisibleGameObject* PickTags::Picked(const int tag, const Vec3f& point) const
{
    if (tag < 0) {
        return FindObjectAtPoint(point);
    }
    if (tag == NOTHING || tag > static_cast<int>(m_tagged.size())) {
        return nullptr;
    }
    const std::vector<int>& ids = m_tagged[static_cast<size_t>(tag - 1)];
    if (ids.size() == 1) {
        return FindGameObject<VisibleGameObject>(ids.front());
    }
    return NearestHolding(point, [&ids](const auto& visit) {
        for (const int id : ids) {
            if (VisibleGameObject* visible = FindGameObject<VisibleGameObject>(id)) {
                visit(*visible);
            }
        }
    });
}

} // namespace Tovu
