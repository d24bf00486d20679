/*
 * Turns a census of the zoo's pets and player 0's record into label and value texts, ending in a
 * rating. Build takes a fresh count, empties the shared list of pairs and refills it, so GetLabel
 * and GetValue answer from the last Build and show nothing newer. GetSpeciesCounts takes its own
 * count and needs no Build before it.
 */
#include "game/online/StatsPage.h"

#include "core/base/Random.h"
#include "core/base/StringUtils.h"
#include "world/objects/GameObject.h"
#include "zoo/pets/PetCensus.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/pets/PetSettings.h"
#include "zoo/record/Statistics.h"

#include <map>

namespace Tovu
{

namespace
{

constexpr int BABY_HEARTS = 30;
// The draw in Build takes Rand() % 10, so the number of entries here and that 10 must change
// together.
const char* const kRandomRatings[] = {"Patient", "Likeable", "Strict", "A bit Lazy", "Kindly",
                                      "Fruit face", "Tree hugger", "explorer", "Pet lover", "Buzy bee"};

struct ZooCount
{
    int eggs = 0;
    int grown = 0;
    // By species name, in byte order.
    std::map<std::string, int> species;
};

ZooCount CountZoo()
{
    ZooCount count;
    const float maxSize = GetPetSettings().maxSize;
    for (const CensusPet& pet : ListZooPets()) {
        // Removed or being eaten: it no longer counts.
        if (pet.state == GameObject::STATE_REMOVED || pet.state == GameObject::STATE_DYING) {
            continue;
        }
        // An egg counts only as an egg: it adds nothing to its species or to the grown pets.
        if (pet.egg) {
            ++count.eggs;
            continue;
        }
        ++count.species[pet.species];
        // Grown means above 99% of the largest size: with a maxSize of 2, a pet of 1.99 (0.995)
        // counts and one of 1.9 (0.95) does not.
        if (pet.size / maxSize > 0.99f) {
            ++count.grown;
        }
    }
    return count;
}

int CountOf(const ZooCount& count, const std::string& species)
{
    const auto found = count.species.find(species);
    return found == count.species.end() ? 0 : found->second;
}

} // namespace

StatsPage* StatsPage::Instance()
{
    static StatsPage page;
    return &page;
}

void StatsPage::Add(const std::string& label, const int value) { m_pairs.emplace_back(label, ToString(value)); }

int StatsPage::Build()
{
    const PetPlayerInfo* player = GetPetPlayerInfo(0);
    const int hearts = player ? player->GetHearts() : 0;
    // Without a player record every statistic reads as 0, and so do the hearts, which makes the
    // rating "Baby zookeeper".
    const auto stat = [player](const Statistic statistic) { return player ? player->GetStat(statistic) : 0; };
    const int eaten = stat(Statistic::PETS_EATEN);
    const ZooCount count = CountZoo();

    m_pairs.clear();
    Add("Your heart score", hearts);
    for (const auto& [species, number] : count.species) {
        if (number != 0) {
            Add("Number of " + species + "s", number);
        }
    }
    const std::pair<const char*, int> counted[] = {
        {"Number of eggs", count.eggs},
        {"Number of eggs you hatched", stat(Statistic::EGGS_HATCHED)},
        {"Number of fully grown pets", count.grown},
        {"Number of eaten pets", eaten},
        {"Amount of fruit eaten", stat(Statistic::FRUIT_EATEN)},
        {"Number of Fences moved", stat(Statistic::FENCES_MOVED)},
        {"Number of Gates moved", stat(Statistic::GATES_MOVED)},
        {"Number of rocks moved", stat(Statistic::ROCKS_MOVED)},
    };
    for (const auto& [label, number] : counted) {
        if (number != 0) {
            Add(label, number);
        }
    }

    // The first test that holds wins, so the order matters. With 40 hearts, 2 eaten, 2 grown and 3
    // eggs, none holds and the rating is drawn at random, so another Build may change it.
    std::string rating;
    if (hearts < BABY_HEARTS) {
        rating = "Baby zookeeper";
    } else if (eaten > count.grown) {
        rating = "Heartless";
    } else if (count.grown > count.eggs) {
        rating = "Generous feeder";
    } else if (count.eggs == 0) {
        rating = "Hatching expert";
    } else {
        rating = kRandomRatings[Rand() % 10];
    }
    m_pairs.emplace_back("Your rating", rating);
    return GetCount();
}

std::string StatsPage::GetLabel(const int index) const
{
    // The test for a negative index must come before the cast, which would turn -1 into a huge
    // position.
    return index >= 0 && index < GetCount() ? m_pairs[static_cast<size_t>(index)].first : std::string();
}

std::string StatsPage::GetValue(const int index) const
{
    return index >= 0 && index < GetCount() ? m_pairs[static_cast<size_t>(index)].second : std::string();
}

void StatsPage::GetSpeciesCounts(std::vector<std::pair<int, int>>* out)
{
    const ZooCount count = CountZoo();
    out->clear();
    for (int index = 0; index < NUM_STATS_SPECIES; ++index) {
        // A species the zoo lacks still gets its pair, with a count of 0.
        out->emplace_back(index, CountOf(count, STATS_SPECIES[index].species));
    }
}

} // namespace Tovu
