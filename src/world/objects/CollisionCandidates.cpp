/*
 * Narrows a collision search to the objects near a sphere. A Scope installs a grid for one room as
 * the active one; Find uses it when level and room match and otherwise walks the room. The grid is
 * filled lazily by the first Search and again whenever the engine's room change count differs from
 * the one noted at filling. Between fillings, Scope::Moved has to be called after an object's
 * update, or searches would go on finding it in its old cells.
 */
#include "world/objects/CollisionCandidates.h"

#include "core/maths/BoundingSphere.h"
#include "runtime/Engine.h"
#include "world/objects/VisibleGameObject.h"

#include <algorithm>
#include <cmath>

namespace Tovu
{

namespace
{

// A cell a few steps across: a pet's sphere covers one to four of them.
constexpr float CELL = 4.0f;
// A sphere whose box spans more cells than this a side, or that lies this far out, is looked at
// by every search instead (and a search by such a sphere walks the room).
constexpr int MOST_CELLS_ACROSS = 8;
constexpr float FARTHEST = 1.0e6f;

bool s_speedUp = true;
// The grid of the innermost live Scope, null outside of all scopes. It is a plain static, shared
// by all callers without a lock.
CollisionCandidates* s_active = nullptr;

// Appends to out without clearing it; Find empties the list beforehand.
void WalkRoom(const int levelId, const int roomId, std::vector<VisibleGameObject*>* out)
{
    for (const auto& [id, recipient] : Engine::Instance()->GetGameObjectsInRoom(levelId, roomId)) {
        if (auto* visible = KindCast<VisibleGameObject>(AsGameObject(recipient.GetPtr()))) {
            out->push_back(visible);
        }
    }
}

} // namespace

// Takes effect at the next Find. While it is off no search reaches the grid, so a Scope opened
// then stays unfilled and its Moved calls return at once.
void CollisionCandidates::SetSpeedUp(const bool on) { s_speedUp = on; }

bool CollisionCandidates::IsSpeedUpOn() { return s_speedUp; }

void CollisionCandidates::Find(const int levelId, const int roomId, const BoundingSphere& sphere,
                               std::vector<VisibleGameObject*>* out)
{
    out->clear();
    if (s_speedUp && s_active && s_active->m_levelId == levelId && s_active->m_roomId == roomId) {
        s_active->Search(sphere, out);
    } else {
        WalkRoom(levelId, roomId, out);
    }
}

// Remembers the grid that was active before, so that scopes can nest: the destructor puts the
// outer one back. Scopes must therefore end in the reverse order of their creation.
CollisionCandidates::Scope::Scope(const int levelId, const int roomId)
    : m_grid(new CollisionCandidates(levelId, roomId)), m_outer(s_active)
{
    s_active = m_grid;
}

CollisionCandidates::Scope::~Scope()
{
    s_active = m_outer;
    delete m_grid;
}

void CollisionCandidates::Scope::Moved(VisibleGameObject* object)
{
    CollisionCandidates& grid = *m_grid;
    // An unfilled or outdated grid is rebuilt as a whole by the next Search, so binning a single
    // object now would be wasted.
    if (!grid.m_filled || grid.m_roomChanges != Engine::Instance()->GetRoomChangeCount()) {
        return;
    }
    const auto entry = grid.m_entries.find(object->GetId());
    if (entry == grid.m_entries.end()) {
        return;
    }
    const BoundingSphere* sphere = object->GetBoundingSphere();
    const Cells cells = sphere ? CellsOf(*sphere) : Cells{};
    // An object that stayed within the same cells needs no work, because the grid stores cells and
    // not exact positions.
    if (!(cells == entry->second.cells)) {
        grid.Unbin(entry->first, entry->second.cells);
        grid.Bin(entry->first, object);
    }
}

CollisionCandidates::CollisionCandidates(const int levelId, const int roomId) : m_levelId(levelId), m_roomId(roomId) {}

void CollisionCandidates::Fill()
{
    m_entries.clear();
    m_cells.clear();
    m_always.clear();
    for (const auto& [id, recipient] : Engine::Instance()->GetGameObjectsInRoom(m_levelId, m_roomId)) {
        if (auto* visible = KindCast<VisibleGameObject>(AsGameObject(recipient.GetPtr()))) {
            Bin(id, visible);
        }
    }
    // Noted together with the contents: Search and Moved compare it with the engine's count to
    // tell whether the stored object pointers still match the room.
    m_roomChanges = Engine::Instance()->GetRoomChangeCount();
    m_filled = true;
}

void CollisionCandidates::Bin(const int id, VisibleGameObject* object)
{
    const BoundingSphere* sphere = object->GetBoundingSphere();
    // Without a sphere it meets nothing: filed, on no cell.
    const Cells cells = sphere ? CellsOf(*sphere) : Cells{};
    // The entry records exactly the lists the id is put on below. Unbin relies on that to take it
    // off again.
    m_entries[id] = Entry{object, cells};
    if (cells.always) {
        m_always.push_back(id);
        return;
    }
    for (int x = cells.x0; x <= cells.x1; ++x) {
        for (int z = cells.z0; z <= cells.z1; ++z) {
            m_cells[Key(x, z)].push_back(id);
        }
    }
}

void CollisionCandidates::Unbin(const int id, const Cells& cells)
{
    // The id must be on the list: erasing at the end iterator is undefined. That holds as long as
    // the cells passed in are the ones Bin stored in the entry.
    const auto drop = [id](std::vector<int>* ids) { ids->erase(std::find(ids->begin(), ids->end(), id)); };
    if (cells.always) {
        drop(&m_always);
        return;
    }
    for (int x = cells.x0; x <= cells.x1; ++x) {
        for (int z = cells.z0; z <= cells.z1; ++z) {
            drop(&m_cells[Key(x, z)]);
        }
    }
}

void CollisionCandidates::Search(const BoundingSphere& sphere, std::vector<VisibleGameObject*>* out)
{
    if (!m_filled || m_roomChanges != Engine::Instance()->GetRoomChangeCount()) {
        Fill();
    }
    const Cells cells = CellsOf(sphere);
    if (cells.always) {
        WalkRoom(m_levelId, m_roomId, out);
        return;
    }
    // Starts from the oversized objects, which are on no cell and would otherwise be missed.
    m_found = m_always;
    for (int x = cells.x0; x <= cells.x1; ++x) {
        for (int z = cells.z0; z <= cells.z1; ++z) {
            const auto cell = m_cells.find(Key(x, z));
            if (cell != m_cells.end()) {
                m_found.insert(m_found.end(), cell->second.begin(), cell->second.end());
            }
        }
    }
    // An object that covers several searched cells was collected once for each. Sorting brings the
    // repeats together for unique to drop and also yields the ascending id order that Find
    // promises.
    std::sort(m_found.begin(), m_found.end());
    m_found.erase(std::unique(m_found.begin(), m_found.end()), m_found.end());
    for (const int id : m_found) {
        out->push_back(m_entries[id].object);
    }
}

CollisionCandidates::Cells CollisionCandidates::CellsOf(const BoundingSphere& sphere)
{
    const Vec3f& c = sphere.GetCentre();
    // Spheres meet when their centres lie closer than the sum of the radii' sizes (a negative
    // radius counts by its size); the margin keeps rounding at a cell's edge on both sides.
    const float reach = std::fabs(sphere.GetRadius()) * 1.001f + 0.001f;
    Cells cells;
    // Tested before the casts below, since converting a float that is not finite or too large to
    // int is undefined. A reach above 16, half of 8 cells of 4, also goes to the always list.
    if (!std::isfinite(c.x) || !std::isfinite(c.z) || !std::isfinite(reach) || std::fabs(c.x) + reach > FARTHEST ||
        std::fabs(c.z) + reach > FARTHEST || reach * 2.0f > CELL * MOST_CELLS_ACROSS) {
        cells.always = true;
        return cells;
    }
    // Floor and not a bare cast, which would round towards zero and merge the cells on both sides
    // of it. With radius 0.5, a centre at x = 3.9 covers about 3.4 to 4.4 and so cells 0 and 1; a
    // centre at x = -1 lies in cell -1 alone.
    cells.x0 = static_cast<int>(std::floor((c.x - reach) / CELL));
    cells.x1 = static_cast<int>(std::floor((c.x + reach) / CELL));
    cells.z0 = static_cast<int>(std::floor((c.z - reach) / CELL));
    cells.z1 = static_cast<int>(std::floor((c.z + reach) / CELL));
    return cells;
}

std::uint64_t CollisionCandidates::Key(const int x, const int z)
{
    // Packs x into the high and z into the low 32 bits. Both pass through the unsigned 32-bit type
    // first: a negative z widened directly would fill the high half with ones and wipe out x. Cell
    // (1, -1) becomes 0x00000001FFFFFFFF.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

} // namespace Tovu
