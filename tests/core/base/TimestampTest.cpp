/*
 * Checks the texts, fields and differences of time values, and that the random generators repeat
 * after a seed. Expected values are fixed numbers, except for the current time, where only the
 * shape of the text can be checked.
 */
#include "core/base/Random.h"
#include "core/base/Timestamp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

using namespace Tovu;

TEST(Timestamp, DurationTexts)
{
    // At most the two largest units are shown, and a blank stays at the end when a remainder is
    // dropped: 3661 seconds gives "1 hour 1 min " without its last second. A year is 52 weeks,
    // 31449600 seconds, so one second less is 51 weeks and 6 days.
    const struct {
        uint32_t seconds;
        const char* text;
    } cases[] = {
        {0, "0 secs"},
        {1, "1 sec"},
        {59, "59 secs"},
        {61, "1 min 1 sec"},
        {3601, "1 hour 1 sec"},
        {3661, "1 hour 1 min "},
        {7200, "2 hours"},
        {86400 + 3600 + 60 + 1, "1 day 1 hour "},
        {2 * 604800, "2 weeks"},
        {31449600, "1 year"},
        {31449599, "51 weeks 6 days "},
        {2 * 31449600 + 86400, "2 years 1 day"},
        {4294967295u, "136 years 29 weeks "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Timestamp(c.seconds).ToDurationString(), c.text) << c.seconds;
    }
}

TEST(Timestamp, DifferenceIsTheSameBothWays)
{
    const Timestamp a(1000), b(4600);
    EXPECT_EQ(a.GetDifference(b).GetSeconds(), 3600u);
    // Subtracting 4600 from 1000 in unsigned arithmetic would wrap to 4294963696.
    EXPECT_EQ(b.GetDifference(a).GetSeconds(), 3600u);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
}

TEST(Timestamp, LocalFieldsAndAsctimeText)
{
    // The fields are in local time, so the zone is fixed first; tzset makes the C library read it
    // again.
    setenv("TZ", "UTC", 1);
    tzset();
    const Timestamp t(1797240069); // 2026-12-14 09:21:09 UTC, a Monday
    EXPECT_EQ(t.ToString(), "Mon Dec 14 09:21:09 2026");
    EXPECT_EQ(t.GetMinute(), 21);
    EXPECT_EQ(t.GetHour(), 9);
    EXPECT_EQ(t.GetDay(), 14);
    EXPECT_EQ(t.GetMonth(), 12);
    EXPECT_EQ(t.GetYear(), 2026);
    EXPECT_TRUE(std::regex_match(Timestamp::Now().ToString(),
                                 std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}")));
}

TEST(Random, UnseededRunsTheReferenceSequenceHalved)
{
    Random random;
    int value = 0;
    for (int i = 0; i < 10000; ++i) {
        value = random.Next();
    }
    // 4123659995 is the known 10000th output of the 32-bit Mersenne Twister with its default seed.
    // Halving it drops the lowest bit and keeps the result within a non-negative int.
    EXPECT_EQ(value, static_cast<int>(4123659995u >> 1));
}

TEST(Random, SeedingAgainRepeatsTheSequence)
{
    Random random;
    random.Seed(1234);
    const int a = random.Next(), b = random.Next(), c = random.Next();
    // One more draw moves the state on, so the repeat below must come from the seed alone.
    random.Next();
    random.Seed(1234);
    EXPECT_EQ(random.Next(), a);
    EXPECT_EQ(random.Next(), b);
    EXPECT_EQ(random.Next(), c);
    EXPECT_GE(a, 0);
}

TEST(Rand, StaysInTheSmallRangeAndRepeatsAfterASeed)
{
    SeedRand(7);
    std::vector<int> first;
    // Each starts at the opposite end, so only real draws can bring them to 0 and kRandMax.
    int lowest = kRandMax, highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const int v = Rand();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        if (i < 5) {
            first.push_back(v);
        }
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, kRandMax);
    SeedRand(7);
    for (int v : first) {
        EXPECT_EQ(Rand(), v);
    }
}
