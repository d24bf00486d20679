#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tovu
{

// The statistics page: (label, value) texts in display order, summing up player 0's game: the
// heart score, the zoo's pets by species, eggs and grown pets, what the record counted, and a
// rating last. One page for the program, empty until built.
class StatsPage
{
public:
    static StatsPage* Instance();

    // Rebuilds the page from the zoo's pets and player 0's record; the number of pairs.
    int Build();
    // Out of range: empty.
    std::string GetLabel(int index) const;
    std::string GetValue(int index) const;
    int GetCount() const { return static_cast<int>(m_pairs.size()); }
    // A (species index, count) pair for each species of the online statistics (STATS_SPECIES),
    // in their order; the page is left alone.
    static void GetSpeciesCounts(std::vector<std::pair<int, int>>* out);

private:
    void Add(const std::string& label, int value);

    std::vector<std::pair<std::string, std::string>> m_pairs;
};

} // namespace Tovu
