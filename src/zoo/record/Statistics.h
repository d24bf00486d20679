#pragma once

namespace Tovu
{

// What the player's record counts. A statistic's number is its place among the counters of the
// progress file, which saved files rely on, and its key in the statistics the game sends to the
// online server: a new statistic goes last, before COUNT.
enum class Statistic : int
{
    PETS_EATEN,   // by a dinosaur
    EGGS_HATCHED,
    FRUIT_EATEN,
    FENCES_MOVED, // by the player, as the gates and rocks
    GATES_MOVED,
    ROCKS_MOVED,
    COUNT
};

constexpr int NUM_STATISTICS = static_cast<int>(Statistic::COUNT);

// The statistics text the game sends ("key:value" pairs) holds each statistic under its own
// number, then the zoo's pets of four species, then the heart total.
constexpr int StatsKey(const Statistic statistic) { return static_cast<int>(statistic); }
constexpr int STATS_KEY_FIRST_SPECIES = 100;
constexpr int STATS_KEY_HEARTS = 200;

// The species the statistics text counts, in the order of their keys: the name the zoo's pets
// carry (the squirrels' as the shipped zoo's squirrels carry it), and the name the gallery shows
// their count under.
struct StatsSpecies
{
    const char* species;
    const char* shown;
};
constexpr StatsSpecies STATS_SPECIES[] = {
    {"rabbit", "rabbits"},
    {"cat", "cats"},
    {"squirrel", "squirrels"},
    {"dino", "dinosaurs"},
};
constexpr int NUM_STATS_SPECIES = static_cast<int>(sizeof(STATS_SPECIES) / sizeof(STATS_SPECIES[0]));

} // namespace Tovu
