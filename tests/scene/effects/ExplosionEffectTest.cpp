#include "support/SceneFixtures.h"

#include "core/base/Random.h"
#include "runtime/Engine.h"
#include "scene/effects/ExplosionEffect.h"
#include "render/gl/TovuGL.h"
#include "support/RecordingGL.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace Tovu;
using namespace TovuTest;
using testing::ElementsAre;

namespace
{

class ExplosionEffectTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        gl = RecordingGL::Install();
        LeafSpec spec;
        spec.vertices = FloorSquare();
        leaf = WriteLeaf("spark", spec);
        // Frames count on from the Engine's present time, so the first one is also a step of 1/30
        // s and not a jump from zero.
        time = Engine::Instance()->GetTime();
    }

    // An effect file with these lines after the version.
    std::string WriteEffect(const std::string& body)
    {
        const std::string name = Name("burst", "txt");
        Write(name, "// File version\n1\n" + body);
        return name;
    }
    // The four lines after the version, in the order Load wants them: solid, particle count, max
    // velocity, max time. The count and velocity are text so that a test can pass values out of
    // range; the time is 3 throughout.
    std::string Body(const std::string& count, const std::string& velocity) const
    {
        return leaf + "\n" + count + "\n" + velocity + "\n3\n";
    }

    // One frame of 1/30 s: the Engine's frame time, then the effect's draw.
    void Frame(ExplosionEffect& effect)
    {
        time += 1.0 / 30.0;
        Engine::Instance()->SetTime(time);
        // Cleared after the time is set and before the draw, so Drawn() sees this frame alone.
        gl->Clear();
        effect.Draw();
    }
    // Where each particle drawn in the last frame was put.
    std::vector<Vec3f> Drawn() const
    {
        std::vector<Vec3f> out;
        // One Translate stands for one particle, so the size of the result also serves as the
        // number of particles drawn.
        for (const RecordingGL::Call& call : gl->Named("Translate")) {
            out.emplace_back(call.args[0], call.args[1], call.args[2]);
        }
        return out;
    }

    RCPtr<RecordingGL> gl;
    std::string leaf;
    double time = 0.0;
};

TEST_F(ExplosionEffectTest, LoadErrorsComeInFileOrder)
{
    struct Case
    {
        std::string body;
        std::string message;
    };
    // Each body is the one before it with one more entry, or a bad solid name, so the message must
    // name the first thing that is missing or wrong.
    const std::vector<Case> cases = {
        {"", "Expected Solid name."},
        {"missing.comp\n", "Failed to load Solid for explosion."},
        {leaf + "\n", "Expected number of particles."},
        {leaf + "\n5\n", "Expected max particle velocity."},
        {leaf + "\n5\n0.5\n", "Expected max particle time."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ExplosionEffect effect;
        const std::string name = WriteEffect(c.body);
        const std::vector<std::string> lines = ConsoleLines([&] { EXPECT_FALSE(effect.Load(name)); });
        // A parse error gives two lines at the end: the place, then the message. The size is
        // asserted first because the next check indexes the second last line.
        ASSERT_GE(lines.size(), 2u);
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // test.
        EXPECT_EQ(lines[lines.size() - 2].rfind(name + ", Line ", 0), 0u);
        EXPECT_EQ(lines.back(), c.message);
    }
    ExplosionEffect effect;
    const std::vector<std::string> lines = ConsoleLines([&] { EXPECT_FALSE(effect.Load("absent.txt")); });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Failed to open explosion effect file.");
}

TEST_F(ExplosionEffectTest, ParticleCountIsKeptWithinItsRange)
{
    struct Case
    {
        std::string count;
        size_t particles;
        bool reported;
    };
    // A negative count becomes 0 without a word, and 1000 is still allowed. Only 100000 is cut to
    // 1000 and reported, and even then Load succeeds.
    const std::vector<Case> cases = {{"-5", 0, false}, {"0", 0, false}, {"7", 7, false},
                                     {"1000", 1000, false}, {"100000", 1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ExplosionEffect effect;
        const std::string name = WriteEffect(Body(c.count, "1"));
        const std::vector<std::string> lines = ConsoleLines([&] { EXPECT_TRUE(effect.Load(name)); });
        EXPECT_EQ(effect.GetParticles().size(), c.particles);
        if (c.reported) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].rfind(name + ", Line ", 0), 0u);
            EXPECT_EQ(lines[1], "Too many particles: 100000, using 1000.");
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST_F(ExplosionEffectTest, NoParticlesIsFinishedAfterTheFirstDraw)
{
    ExplosionEffect effect;
    ASSERT_TRUE(effect.Load(WriteEffect(Body("0", "1"))));
    effect.Reset(Vec3f(1.0f, 2.0f, 3.0f));
    // Even with nothing to draw, Reset leaves the effect running; the first draw pass finds no
    // live particle and finishes it.
    EXPECT_FALSE(effect.IsFinished());
    Frame(effect);
    EXPECT_TRUE(effect.IsFinished());
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(ExplosionEffectTest, LoadedEffectDrawsNothingUntilReset)
{
    ExplosionEffect effect;
    ASSERT_TRUE(effect.Load(WriteEffect(Body("3", "1"))));
    Frame(effect);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(effect.IsFinished());
    effect.Reset(Vec3f());
    Frame(effect);
    EXPECT_EQ(Drawn().size(), 3u);
}

TEST_F(ExplosionEffectTest, VelocitiesStayWithinAQuarterOfTheMaximumAndRepeatWithTheSeed)
{
    // Must agree with the "2" written into the file below.
    const float maxVelocity = 2.0f;
    auto velocities = [&] {
        ExplosionEffect effect;
        EXPECT_TRUE(effect.Load(WriteEffect(Body("200", "2"))));
        // Seeded between Load and Reset, since the velocities read below are the ones Reset has
        // just drawn.
        SeedRand(77);
        effect.Reset(Vec3f());
        std::vector<float> out;
        for (const ExplosionEffect::Particle& p : effect.GetParticles()) {
            out.insert(out.end(), {p.velocity.x, p.velocity.y, p.velocity.z});
        }
        return out;
    };
    const std::vector<float> first = velocities();
    // 200 particles of three components.
    ASSERT_EQ(first.size(), 600u);
    // The largest component seen. With a maximum of 2 the limit is 0.5, and at least one of the
    // 600 must pass 0.4, so velocities stuck at or near zero fail too.
    float spread = 0.0f;
    for (const float v : first) {
        EXPECT_LE(std::fabs(v), 0.25f * maxVelocity + 1e-6f);
        spread = std::max(spread, std::fabs(v));
    }
    // A range of 2^31 would put nearly every component far outside.
    EXPECT_GT(spread, 0.2f * maxVelocity);
    EXPECT_EQ(velocities(), first);
}

TEST_F(ExplosionEffectTest, StillParticlesSinkAndVanishAfterSixSeconds)
{
    ExplosionEffect effect;
    ASSERT_TRUE(effect.Load(WriteEffect(Body("2", "0"))));
    effect.Reset(Vec3f(1.0f, 5.0f, -2.0f));
    for (int i = 0; i < 10; ++i) {
        Frame(effect);
    }
    // The sinking speed grows by 0.01 dt each frame: 0.01 x (1/30) x (1 + 2 + ... + 10).
    const float drop = 0.01f / 30.0f * 55.0f;
    // With a max velocity of 0 only the sinking moves a particle, so x and z stay as Reset set
    // them. The drop is about 0.0183, far more than the tolerance.
    for (const Vec3f& p : Drawn()) {
        EXPECT_FLOAT_EQ(p.x, 1.0f);
        EXPECT_NEAR(p.y, 5.0f - drop, 1e-5f);
        EXPECT_FLOAT_EQ(p.z, -2.0f);
    }
    // Without this count the loop above would pass on an empty list.
    EXPECT_EQ(Drawn().size(), 2u);
    // Starts at the ten frames already drawn. The cap of 400 ends the loop if the effect fails to
    // finish, and the upper bound below then reports it.
    int frames = 10;
    while (!effect.IsFinished() && frames < 400) {
        Frame(effect);
        ++frames;
    }
    // Drawn up to six seconds (180 frames, give or take the float sum), then one empty pass.
    EXPECT_GE(frames, 181);
    EXPECT_LE(frames, 183);
    EXPECT_TRUE(Drawn().empty());
    Frame(effect);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(ExplosionEffectTest, ResetWhileRunningRestartsFromTheNewPoint)
{
    ExplosionEffect effect;
    ASSERT_TRUE(effect.Load(WriteEffect(Body("3", "0"))));
    effect.Reset(Vec3f(0.0f, 10.0f, 0.0f));
    // One second of frames, well within the particles' life, so the second Reset meets them still
    // moving.
    for (int i = 0; i < 30; ++i) {
        Frame(effect);
    }
    effect.Reset(Vec3f(4.0f, 1.0f, 4.0f));
    for (const ExplosionEffect::Particle& p : effect.GetParticles()) {
        EXPECT_FLOAT_EQ(p.age, 0.0f);
        EXPECT_FALSE(p.finished);
    }
    Frame(effect);
    ASSERT_EQ(Drawn().size(), 3u);
    for (const Vec3f& p : Drawn()) {
        // One frame's sinking from the new height. Had the speed of the 30 earlier frames been
        // kept, the drop would be 31 times as large.
        EXPECT_NEAR(p.y, 1.0f - 0.01f / 30.0f, 1e-6f);
        EXPECT_FLOAT_EQ(p.x, 4.0f);
    }
}

TEST_F(ExplosionEffectTest, DrawsUnlitWithoutWritingDepth)
{
    ExplosionEffect effect;
    ASSERT_TRUE(effect.Load(WriteEffect(Body("1", "0"))));
    effect.Reset(Vec3f());
    // Lighting is on before the draw so that the test starts from a lit state. Frame clears the
    // log afterwards, so this Enable is not among the names compared.
    TovuGL::Enable(TovuGL::LIGHTING);
    Frame(effect);
    // Calls that place and draw the solid itself are left out; what remains is the state set
    // around them, in order.
    const std::vector<std::string> names =
        gl->NamesExcept({"PushMatrix", "PopMatrix", "Translate", "DrawTriList", "SetTextureMode",
                         "UseTexture", "SetColour"});
    EXPECT_THAT(names, ElementsAre("PushAttrib", "Disable", "SetDepthMask", "SetDepthMask", "Enable", "PopAttrib"));
    EXPECT_EQ(gl->Named("SetDepthMask")[0].args[0], 0.0f);
    EXPECT_EQ(gl->Named("SetDepthMask")[1].args[0], 1.0f);
    // The attribute stack is level again, so the effect leaves no push behind.
    EXPECT_EQ(TovuGL::GetAttribDepth(), 0);
    TovuGL::Disable(TovuGL::LIGHTING);
}

} // namespace
