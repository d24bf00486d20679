/*
 * Runs one quake frame by frame against a recording GL and checks that its random offset stays
 * under a limit that falls linearly to zero.
 */
#include "core/base/Random.h"
#include "render/gl/TovuGL.h"
#include "runtime/EarthQuake.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tovu;

TEST(EarthQuake, ShakesWithinTheAmplitudeShrinkingAndStopsAfterTheDuration)
{
    auto gl = TovuTest::RecordingGL::Install();
    // A fixed seed makes the random offsets the same on each run.
    SeedRand(3);
    EarthQuake quake;
    quake.Apply(0.1f);
    EXPECT_EQ(gl->Count("Translate"), 0) << "inactive: no offset";

    quake.Start(1.0f, 0.5f);
    const float dt = 0.03333f;
    float elapsed = 0.0f;
    int frames = 0;
    while (quake.IsActive()) {
        gl->Clear();
        quake.Apply(dt);
        elapsed += dt;
        ++frames;
        if (!quake.IsActive()) {
            EXPECT_EQ(gl->Count("Translate"), 0) << "the last frame has no offset";
            break;
        }
        const auto offset = gl->Named("Translate").at(0).args;
        // The limit uses the time after this frame: frame 1 allows (1 - 0.03333) * 0.5, about
        // 0.483.
        const float limit = (1.0f - elapsed) * 0.5f + 1e-6f;
        EXPECT_LE(std::fabs(offset[0]), limit) << frames;
        EXPECT_LE(std::fabs(offset[1]), limit) << frames;
        EXPECT_EQ(offset[2], 0.0f);
    }
    EXPECT_GT(elapsed, 1.0f);
    // Thirty frames add up to only 0.9999 seconds, so the quake ends on the 31st.
    EXPECT_EQ(frames, 31);
    TovuGL::SetImpl(nullptr);
}
