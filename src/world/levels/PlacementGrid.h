#pragma once

#include <cstdint>
#include <vector>

namespace Tovu
{

// The play area cut into square cells, in a random order, linked head to tail.
class PlacementGrid
{
public:
    // Fewer cells a side than this keep a mistyped size or spacing from filling memory.
    static constexpr int MAX_CELLS_PER_SIDE = 1024;

    struct Cell {
        std::int16_t i;
        std::int16_t j;
        int next;
    };

    // n = size / spacing cells a side (none when the spacing is not positive or n < 1),
    // shuffled with exactly n * n numbers of the shared Random, then linked in order.
    void Fill(float size, float spacing);

    const std::vector<Cell>& GetCells() const { return m_cells; }
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    float GetSize() const { return m_size; }
    int GetHead() const { return m_head; }
    // -1 without cells.
    int GetTail() const { return m_tail; }

private:
    std::vector<Cell> m_cells;
    float m_spacing = 0.0f;
    float m_size = 0.0f;
    int m_head = 0;
    int m_tail = -1;
};

} // namespace Tovu
