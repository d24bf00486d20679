#include "platform/Cores.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <vector>

namespace
{

using Tovu::Os::UsableCores;

// The calling thread pinned to some of the cores it may run on, its mask put back at the end.
class CoresTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(sched_getaffinity(0, sizeof(m_original), &m_original), 0); }
    void TearDown() override { sched_setaffinity(0, sizeof(m_original), &m_original); }

    // The first `count` cores of the original mask, or none when it holds fewer.
    std::vector<int> FirstAllowed(const int count) const
    {
        std::vector<int> cores;
        for (int core = 0; core < CPU_SETSIZE && static_cast<int>(cores.size()) < count; ++core) {
            if (CPU_ISSET(core, &m_original)) {
                cores.push_back(core);
            }
        }
        return static_cast<int>(cores.size()) == count ? cores : std::vector<int>();
    }

    cpu_set_t m_original;
};

TEST_F(CoresTest, TheCountIsTheCoresTheThreadMayRunOnNotTheMachines)
{
    for (const int pinned : {1, 2, 3}) {
        SCOPED_TRACE(pinned);
        const std::vector<int> cores = FirstAllowed(pinned);
        if (cores.empty()) {
            continue; // a machine with fewer cores than the case
        }
        cpu_set_t mask;
        CPU_ZERO(&mask);
        for (const int core : cores) {
            CPU_SET(core, &mask);
        }
        ASSERT_EQ(sched_setaffinity(0, sizeof(mask), &mask), 0);
        EXPECT_EQ(UsableCores(), pinned);
    }
}

TEST_F(CoresTest, AnUnpinnedThreadCountsEveryCoreOfItsMask)
{
    EXPECT_EQ(UsableCores(), CPU_COUNT(&m_original));
}

} // namespace
