#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Tovu
{

class BoundingSphere;
class VisibleGameObject;

// What a mover's gather looks at: the visible objects of its room whose bounding spheres may
// meet its own. While a room's update loop runs (a Scope), the objects are binned on a uniform
// x-z grid by their spheres, so that a gather looks at a few cells instead of the whole room.
// The grid is filled at the loop's first gather, each object is binned again after its own
// update, and the grid is filled again whenever an object enters, leaves or moves room (the
// engine's room change count). Objects move only in their own update while the loop runs, so a
// search yields exactly what a walk over the room would; the caller's own sphere test then
// decides. Spheres too big for the grid, or not finite, are looked at by every search.
class CollisionCandidates
{
public:
    // The speed-up of the gathers, on by default: this grid, and pets skipping the gather that
    // their update will not read. Off, every gather walks its whole room.
    static void SetSpeedUp(bool on);
    static bool IsSpeedUpOn();

    // Replaces out with the candidates for a sphere in the room, in ascending id order: from
    // the grid while that room's loop runs and the speed-up is on, else every visible object
    // of the room.
    static void Find(int levelId, int roomId, const BoundingSphere& sphere, std::vector<VisibleGameObject*>* out);

    // One room's update loop: its gathers search the grid until the scope ends.
    class Scope
    {
    public:
        Scope(int levelId, int roomId);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // Bins the object again after its own update.
        void Moved(VisibleGameObject* object);

    private:
        CollisionCandidates* m_grid;
        CollisionCandidates* m_outer;
    };

private:
    // The cells an object's sphere covers, inclusive; empty when it is on no cell.
    struct Cells {
        int x0 = 0;
        int z0 = 0;
        int x1 = -1;
        int z1 = -1;
        bool always = false;
        bool operator==(const Cells& other) const = default;
    };
    struct Entry {
        VisibleGameObject* object = nullptr;
        Cells cells;
    };

    CollisionCandidates(int levelId, int roomId);
    void Fill();
    void Bin(int id, VisibleGameObject* object);
    void Unbin(int id, const Cells& cells);
    void Search(const BoundingSphere& sphere, std::vector<VisibleGameObject*>* out);
    static Cells CellsOf(const BoundingSphere& sphere);
    static std::uint64_t Key(int x, int z);

    int m_levelId;
    int m_roomId;
    bool m_filled = false;
    unsigned long long m_roomChanges = 0;
    std::unordered_map<int, Entry> m_entries;
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    std::vector<int> m_always;
    std::vector<int> m_found;
};

} // namespace Tovu
