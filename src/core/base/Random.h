#pragma once

#include <cstdint>
#include <random>

namespace Tovu
{

// The game's pseudo-random numbers: the reference MT19937 sequence, each output halved to 31
// bits. A generator never seeded runs the sequence of seed 5489. Callers take a number in a
// range by the remainder: Next() % n.
class Random
{
public:
    // The one generator the game and the level code share.
    static Random& Shared();

    // Restarts the sequence of seed.
    void Seed(uint32_t seed) { m_generator.seed(seed); }
    // 0 to 2^31 - 1.
    int Next() { return static_cast<int>(m_generator() >> 1); }

private:
    std::mt19937 m_generator;
};

// The small generator for effects and the screen shake: numbers from 0 to kRandMax, one
// source seeded in one place, so a run repeats and the C library's range does not matter.
inline constexpr int kRandMax = 32767;
int Rand();
void SeedRand(uint32_t seed);

} // namespace Tovu
