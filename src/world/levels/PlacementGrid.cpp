/*
 * Builds a square grid of cells, shuffles it and links the cells by index in their shuffled order.
 */
#include "world/levels/PlacementGrid.h"

#include "core/base/Random.h"

#include <cmath>
#include <utility>

namespace Tovu
{

void PlacementGrid::Fill(float size, float spacing)
{
    m_cells.clear();
    m_size = size;
    m_spacing = spacing;
    m_head = 0;
    m_tail = -1;
    // Written as a negation so that a NaN spacing is turned away too.
    if (!(spacing > 0.0f) || !std::isfinite(size / spacing)) {
        return;
    }
    const float perSide = size / spacing;
    if (perSide < 1.0f) {
        return;
    }
    // Compared as a float before the cast, as a value too large for int cannot be converted. Size
    // 100 with spacing 8 gives 12.5, so 12 a side and 144 cells.
    const int n = perSide >= MAX_CELLS_PER_SIDE ? MAX_CELLS_PER_SIDE : static_cast<int>(perSide);
    const int count = n * n;
    m_cells.reserve(count);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            m_cells.push_back(Cell{static_cast<std::int16_t>(i), static_cast<std::int16_t>(j), 0});
        }
    }
    Random& random = Random::Shared();
    for (int k = 0; k < count; ++k) {
        std::swap(m_cells[k], m_cells[random.Next() % count]);
    }
    for (int k = 0; k < count - 1; ++k) {
        m_cells[k].next = k + 1;
    }
    // The last cell links back to the head, so a walk has to stop at m_tail.
    m_cells[count - 1].next = 0;
    m_tail = count - 1;
}

} // namespace Tovu
