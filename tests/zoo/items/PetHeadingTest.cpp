// Headings brought into [-180, 180], and the settings' divisor that must not be 0.
#include "support/EngineTesting.h"
#include "zoo/items/PetHeading.h"
#include "zoo/pets/PetSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Success is the return value and the wrapped angle goes out through the pointer. Both ends of the
// range are kept with their sign: 540 less one turn stays at 180, while -540 plus one turn stays
// at -180.
TEST(PetHeadingTest, WrapsByWholeTurns)
{
    struct Case
    {
        float degrees;
        float wrapped;
    };
    // The large angle checks that many turns come off at once: 1.0e9 leaves a remainder of 280, so
    // -80 is expected.
    const Case cases[] = {{540.0f, 180.0f}, {-190.0f, 170.0f}, {180.0f, 180.0f}, {-180.0f, -180.0f},
                          {360.0f, 0.0f},   {-540.0f, -180.0f}, {190.0f, -170.0f}, {725.5f, 5.5f},
                          {1.0e9f, std::fmod(1.0e9f, 360.0f) - 360.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        // Starts outside the range, so a call that returns true without writing the result fails
        // below.
        float wrapped = 1234.0f;
        ASSERT_TRUE(WrapHeading(c.degrees, &wrapped)) << c.degrees;
        EXPECT_FLOAT_EQ(wrapped, c.wrapped) << c.degrees;
    }
}

TEST(PetHeadingTest, AnAngleThatIsNoNumberLeavesTheHeading)
{
    for (const float degrees : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity()}) {
        // On refusal the output must keep its earlier value exactly, so a caller can pass its
        // current heading and ignore the failure.
        float wrapped = 42.0f;
        EXPECT_FALSE(WrapHeading(degrees, &wrapped));
        EXPECT_EQ(wrapped, 42.0f);
    }
}

class PetSettingsTest : public EngineTest {};

TEST_F(PetSettingsTest, AMaximumSizeThatCannotDivideIsReportedOnceAndReplaced)
{
    struct Case
    {
        const char* value;
        float used;
        bool reported;
    };
    // "nan" and "inf" are refused along with zero and negative values; each of them gives way to
    // 1.2.
    for (const Case& c : {Case{"1.2", 1.2f, false}, Case{"2.5", 2.5f, false}, Case{"0", 1.2f, true},
                          Case{"-1", 1.2f, true}, Case{"nan", 1.2f, true}, Case{"inf", 1.2f, true}}) {
        LoadSettings(std::string("pet-max-size ") + c.value + "\n");
        // The capture spans the reload and both reads, so a second read that reported the bad
        // value again would show up.
        testing::internal::CaptureStdout();
        ReloadPetSettings();
        const float first = GetPetSettings().maxSize;
        const float second = GetPetSettings().maxSize;
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_FLOAT_EQ(first, c.used) << c.value;
        EXPECT_FLOAT_EQ(second, c.used) << c.value;
        // The whole output is compared, so a repeated report fails, and so does any output for a
        // good value.
        EXPECT_EQ(console, c.reported ? "Bad pet-max-size \"" + std::string(c.value) + "\": using 1.2\n" : "") << c.value;
    }
}

} // namespace
