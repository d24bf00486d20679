/*
 * Checks motion functions end to end: a table row becomes a ".move" file, the loader turns it into
 * a moving solid, and the clock is stepped 32 times a second with one update a frame. The solid's
 * orientation is read back at the sample times, while sounds and shakes are gathered and compared
 * as whole lists at the end of the row. A second test checks the factory that makes functions by
 * name.
 */
#include "support/SceneFixtures.h"

#include "core/maths/Orientation.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/MovingSolid.h"
#include "scene/functions/SingleFunctionFactory.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// 1/32 s is exact in binary, so the clock lands on every sample time.
constexpr int FRAMES_PER_SECOND = 32;

enum Field { X, Y, Z, XROT, YROT, ZROT };

float Get(const Orientation& o, const Field field)
{
    switch (field) {
    case X: return o.GetX();
    case Y: return o.GetY();
    case Z: return o.GetZ();
    case XROT: return o.GetXRot();
    case YROT: return o.GetYRot();
    default: return o.GetZRot();
    }
}

// One expected value of one orientation field. Rows may list samples in any order, since the frame
// loop scans them all.
struct Sample
{
    double time;
    Field field;
    float value;
};

struct Sound
{
    // Compared exactly, so it must be a whole number of 1/32 s: 1 + 1/32 is frame 33.
    double time;
    const char* file;
};

struct FunctionCase
{
    const char* what;
    std::string function;
    std::vector<std::string> body;
    // The inner solid's orientation in the ".move" file.
    std::string place;
    std::vector<Sample> samples;
    // In the order of playing; an empty list demands silence.
    std::vector<Sound> sounds;
    // The game time of the one shake, or -1 for none.
    double shakeAt;
};

// Four control points; x of P[0] to P[3] is 0, 1, 2, 4, the y rotation of P[1] and P[2] 0 and 90.
const std::vector<std::string> FOUR_POINTS = {"4", "0", "0 0 0 0 0 0", "1", "1 0 0 0 0 0", "2",
                                              "2 0 0 0 90 0", "3", "4 0 0 0 90 0"};

// An axis with period 0 keeps the file's value whatever follows on its line: y stays 8 under "0 0
// 5 5". The spin adds 90 degrees a second to 300, so 1 s gives 390 - 360 = 30 and 2 s gives 480 -
// 360 = 120. Blocker sounds are expected one frame after their mark, at 33/32 s and 65/32 s,
// though y is already 0 at 2 s.
const FunctionCase FUNCTION_CASES[] = {
    {"sine motion of x; y and z keep the file's values",
     "shm_move",
     {"4 0 2 1", "0 0 5 5", "0 0 5 5"},
     "7 8 9 0 0 0",
     {{0, X, 1}, {1, X, 3}, {2, X, 1}, {3, X, -1}, {4, X, 1}, {2, Y, 8}, {2, Z, 9}},
     {},
     -1},
    {"sine motion of the y rotation; the position stays",
     "shm_rotate",
     {"0 0 5 5", "4 0 2 1", "0 0 5 5"},
     "7 8 9 0 0 0",
     {{0, YROT, 1}, {1, YROT, 3}, {3, YROT, -1}, {3, X, 7}, {3, Y, 8}, {3, XROT, 0}},
     {},
     -1},
    {"control points: rest, one segment, rest, and again",
     "points",
     FOUR_POINTS,
     "7 8 9 0 0 0",
     // At rest on the file's orientation until P[1]'s time; then Hermite tangents (not
     // Catmull-Rom, which gives 1.4375 at u = 0.5); past 2 s the clock restarts and the solid
     // waits where it stopped (u = 31/32) until the clock reaches 1 again.
     {{0.5, X, 7},
      {0.5, YROT, 0},
      {1, X, 1},
      {1.5, X, 1.375f},
      {1.5, YROT, 45},
      {1.5, Y, 0},
      {2.5, X, 1.92523f},
      {2.5, YROT, 87.1875f},
      {3, X, 1},
      {3.5, X, 1.375f}},
     {},
     -1},
    {"spin about y wraps past 360",
     "rotate",
     {"0 90 0"},
     "0 0 0 0 300 0",
     {{0.5, YROT, 345}, {1, YROT, 30}, {2, YROT, 120}, {1, XROT, 0}},
     {},
     -1},
    {"blocker: half way at 1 s, a tick a period, one landing",
     "blocker",
     {"0 3 0 0 0 0", "0 0 0 0 0 0", "2"},
     "0 0 0 0 0 0",
     {{0, Y, 3}, {1, Y, 1.5f}, {2, Y, 0}, {4, Y, 0}},
     {{1 + 1.0 / FRAMES_PER_SECOND, "golf-tick.wav"}, {2 + 1.0 / FRAMES_PER_SECOND, "blocker_final.wav"}},
     2 + 1.0 / FRAMES_PER_SECOND},
    {"timed blocker moves and stops like a blocker and does not reopen",
     "timed_blocker",
     {"0 3 0 0 0 0", "0 0 0 0 0 0", "2", "1"},
     "0 0 0 0 0 0",
     {{0, Y, 3}, {1, Y, 1.5f}, {2, Y, 0}, {4, Y, 0}},
     {{1 + 1.0 / FRAMES_PER_SECOND, "golf-tick.wav"}, {2 + 1.0 / FRAMES_PER_SECOND, "blocker_final.wav"}},
     2 + 1.0 / FRAMES_PER_SECOND},
};

class MotionFunctionTest : public TimedSceneTest
{
};

TEST_F(MotionFunctionTest, FunctionsDrivenByTheEnginesFixedStep)
{
    const std::string inner = FloorLeaf();
    for (const FunctionCase& c : FUNCTION_CASES) {
        SCOPED_TRACE(c.what);
        // Expected times count from 0 in each row, and the sounds of the row before must not be in
        // the list.
        Restart();
        const std::string name = Name("case", "move");
        Write(name, MoveFile(inner, c.place, c.function, c.body));
        RCPtr<SolidComponent> loaded;
        const auto console = ConsoleLines([&] { loaded = LoadSolidComponent(name); });
        // Borrowed: loaded keeps the solid alive. A failed load gives null here, and the assertion
        // then prints the console lines.
        auto* solid = dynamic_cast<MovingSolid*>(loaded.GetPtr());
        ASSERT_TRUE(solid) << ::testing::PrintToString(console);
        EXPECT_THAT(console, ::testing::IsEmpty());

        // The latest sample sets the length of the run: 4 s is frame 128, so a blocker is watched
        // well past its landing at frame 65.
        int lastFrame = 0;
        for (const Sample& s : c.samples) {
            lastFrame = std::max(lastFrame, static_cast<int>(std::lround(s.time * FRAMES_PER_SECOND)));
        }
        std::vector<double> shakes;
        Engine* engine = Engine::Instance();
        for (int frame = 0; frame <= lastFrame; ++frame) {
            if (frame > 0) {
                Step(1.0 / FRAMES_PER_SECOND);
            }
            solid->Update();
            if (engine->GetEarthQuake().IsActive()) {
                shakes.push_back(engine->GetTime());
                // Reset at once, so that one shake gives one entry and not one for each frame it
                // lasts.
                engine->GetEarthQuake().Reset();
            }
            for (const Sample& s : c.samples) {
                if (std::lround(s.time * FRAMES_PER_SECOND) == frame) {
                    EXPECT_NEAR(Get(solid->GetSolid()->GetOrientation(), s.field), s.value, 1e-4f)
                        << "field " << s.field << " at " << s.time << " s";
                }
            }
        }
        std::vector<std::string> expectedCalls;
        std::vector<double> expectedTimes;
        for (const Sound& sound : c.sounds) {
            expectedCalls.push_back("PlayWav " + File::GetRoot() + sound.file + " 1.000000");
            expectedTimes.push_back(sound.time);
        }
        EXPECT_EQ(m_sound->calls, expectedCalls);
        EXPECT_EQ(m_sound->times, expectedTimes);
        // With -1 the expected list is empty, so a stray shake fails the row too.
        EXPECT_EQ(shakes, c.shakeAt < 0 ? std::vector<double>{} : std::vector<double>{c.shakeAt});
    }
}

// Start-up registers the functions with the scene's component types, by an explicit call.
TEST_F(MotionFunctionTest, SceneRegistrationMakesEveryFunctionByName)
{
    std::vector<std::string> names;
    SingleFunctionFactory::Instance()->ForEachKey([&](const std::string& name) { names.push_back(name); });
    // The match covers the order as well, so a newly registered function needs its place in this
    // alphabetical list.
    EXPECT_THAT(names, ::testing::ElementsAre("blocker", "points", "rotate", "shm_move", "shm_rotate", "timed_blocker"));
    for (const std::string& name : names) {
        EXPECT_TRUE(RCPtr<Function>(SingleFunctionFactory::Instance()->Create(name))) << name;
    }
    EXPECT_FALSE(RCPtr<Function>(SingleFunctionFactory::Instance()->Create("Blocker")));
}

} // namespace
