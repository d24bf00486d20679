/*
 * Walks an owner through timed frames and checks the footprints it leaves: when prints fall, where
 * they lie, how they fade, and how the trail draws them. The fixture writes a small billboard and
 * its picture, loads one trail from them, and moves the clock one frame before each Update, since
 * fading depends on the time passed. Prints go into a ring that starts again at slot 0 once it is
 * full, so the checks read slots by index. Drawing is checked on the calls the recording renderer
 * took down.
 */
#include "support/SceneFixtures.h"

#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "scene/solids/BillBoard.h"
#include "zoo/items/FootprintTrail.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Just under a thirtieth of a second, so 30 frames make 0.9999 s and stay inside one second, while
// 31 make 1.0332 s and pass it.
constexpr double FRAME = 0.03333;

class FootprintTrailTest : public TimedSceneTest
{
protected:
    void SetUp() override
    {
        TimedSceneTest::SetUp();
        Write("print.bmp", SmallBmp(60, 40, 20));
        Write("pet-trail.bill", "// File version\n3\nprint.bmp\n0\n0.3\n1\n");
        m_trail = std::make_unique<FootprintTrail>();
        ASSERT_TRUE(m_trail->Load());
    }

    // n frames of an owner starting at from and moving by step each frame.
    Orientation Walk(FootprintTrail& trail, Orientation from, const Orientation& step, const int n)
    {
        // The clock and the owner both move before Update, so the place given as from is itself
        // never shown to the trail; the first one it sees is from plus one step.
        for (int i = 0; i < n; ++i) {
            Step(FRAME);
            from += step;
            trail.Update(from);
        }
        return from;
    }
    int Shown(const FootprintTrail& trail) const
    {
        int shown = 0;
        for (int i = 0; i < FootprintTrail::PRINT_COUNT; ++i) {
            shown += trail.GetPrint(i).IsHidden() ? 0 : 1;
        }
        return shown;
    }

    std::unique_ptr<FootprintTrail> m_trail;
};

// After 30 frames the print is 0.9999 s old and keeps a trace of alpha; the 31st takes it past the
// second, where it must be hidden with an alpha of exactly 0, not a negative one.
TEST_F(FootprintTrailTest, APrintFadesOutOverOneSecond)
{
    Footprint print;
    print.Place(Orientation(1, 2, 3, 0, 0, 0));
    for (int i = 0; i < 30; ++i) {
        Step(FRAME);
        print.Update();
    }
    EXPECT_FALSE(print.IsHidden());
    EXPECT_GT(print.GetAlpha(), 0.0f);
    Step(FRAME);
    print.Update();
    EXPECT_TRUE(print.IsHidden());
    EXPECT_EQ(print.GetAlpha(), 0.0f);
}

TEST_F(FootprintTrailTest, PrintsFallWhileTheOwnerMovesOrTurnsAtMostEverySecondFrame)
{
    struct MoveCase
    {
        const char* what;
        Orientation step;
        int prints;
    };
    const MoveCase cases[] = {
        {"standing", Orientation(), 0},
        {"turning on the spot", Orientation(0, 0, 0, 0, 5, 0), 10},
        {"walking", Orientation(0.1f, 0, 0, 0, 0, 0), 10},
    };
    for (const MoveCase& c : cases) {
        // A fresh trail for each case starts its ring at 0. It is never loaded, as Update places
        // prints without the billboard.
        FootprintTrail trail;
        Walk(trail, Orientation(), c.step, 20);
        EXPECT_EQ(trail.GetNextIndex(), c.prints) << c.what;
        EXPECT_EQ(Shown(trail), c.prints) << c.what;
    }
}

TEST_F(FootprintTrailTest, APrintLiesOneAboveItsOwnerAndTheHundredAndFirstReusesTheOldest)
{
    const Orientation start(0, 0, 0, 0, 90, 0);
    const Orientation step(0.1f, 0, 0, 0, 0, 0);
    // A print falls on every second frame, so two frames fill slot 0 at the owner's second place.
    // The 200 frames after them add 100 prints, and the last of these, the 101st, lands in slot 0
    // again and leaves 1 as the next index.
    const Orientation at = Walk(*m_trail, start, step, 2);
    EXPECT_EQ(m_trail->GetPrint(0).GetPlace(), Orientation(at.GetX(), 1.0f, 0, 0, 90, 0));
    const Orientation last = Walk(*m_trail, at, step, 200);
    EXPECT_EQ(m_trail->GetNextIndex(), 1);
    EXPECT_EQ(m_trail->GetPrint(0).GetPlace(), Orientation(last.GetX(), 1.0f, 0, 0, 90, 0));
}

TEST_F(FootprintTrailTest, EachTrailFollowsItsOwnOwner)
{
    FootprintTrail second;
    ASSERT_TRUE(second.Load());
    Orientation first(0, 0, 0, 0, 0, 0);
    Orientation other(20, 0, 20, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        Step(FRAME);
        first += Orientation(0.1f, 0, 0, 0, 0, 0);
        // This owner moves along z alone, so its print must keep x at 20 even though the two
        // trails are updated in turn.
        other += Orientation(0, 0, -0.1f, 0, 0, 0);
        m_trail->Update(first);
        second.Update(other);
    }
    EXPECT_FLOAT_EQ(m_trail->GetPrint(0).GetPlace().GetX(), first.GetX());
    EXPECT_FLOAT_EQ(second.GetPrint(0).GetPlace().GetX(), 20.0f);
    EXPECT_FLOAT_EQ(second.GetPrint(0).GetPlace().GetZ(), other.GetZ());
}

TEST_F(FootprintTrailTest, DrawsTheShownPrintsUnderTheirAlphaWithoutDepthWrites)
{
    // Five frames leave prints from frames 2 and 4, which at the draw are three frames and one
    // frame old.
    Walk(*m_trail, Orientation(), Orientation(0.1f, 0, 0, 0, 0, 0), 5);
    m_gl->Clear();
    m_trail->Draw();
    const std::vector<std::string> names = m_gl->Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "SetDepthMask");
    EXPECT_EQ(names.back(), "SetDepthMask");
    EXPECT_EQ(m_gl->Count("DrawQuad"), 2);
    const std::vector<RecordingGL::Call> masks = m_gl->Named("SetDepthMask");
    EXPECT_EQ(masks.front().args[0], 0.0f);
    EXPECT_EQ(masks.back().args[0], 1.0f);
    // The older print has faded by two frames more than the newer.
    std::vector<float> alphas;
    for (const RecordingGL::Call& colour : m_gl->Named("SetColour")) {
        // Colours set at full alpha are not a print's, since both prints have begun to fade.
        if (colour.args[3] < 1.0f) {
            alphas.push_back(colour.args[3]);
        }
    }
    ASSERT_EQ(alphas.size(), 2u);
    EXPECT_NEAR(alphas[0], 1.0f - 3 * FRAME, 0.001f);
    EXPECT_NEAR(alphas[1], 1.0f - FRAME, 0.001f);
    EXPECT_EQ(Engine::Instance()->GetColourStackSize(), 0);
}

TEST_F(FootprintTrailTest, AMissingBillboardStopsTheLoadAtTheFirstPrint)
{
    std::filesystem::remove(m_dir.Path() / "pet-trail.bill");
    BillBoard lone;
    const std::vector<std::string> one = ConsoleLines([&] { EXPECT_FALSE(lone.Load("pet-trail.bill")); });
    FootprintTrail trail;
    const std::vector<std::string> lines = ConsoleLines([&] { EXPECT_FALSE(trail.Load()); });
    EXPECT_FALSE(one.empty());
    // The trail must report just what one billboard reports; trying further prints after the first
    // failure would repeat the lines.
    EXPECT_EQ(lines, one);
}

} // namespace
