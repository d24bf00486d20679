// The flowers and the floating bubbles laid over the whole zoo: where they land, how the bubbles
// turn, what a missing file does, and how both are drawn.
#include "support/SceneFixtures.h"

#include "core/Random.h"
#include "render/TovuGL.h"
#include "runtime/Engine.h"
#include "zoo/GardenDecorations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Points the two config values at small files written for the test but loads nothing, so that each
// test can seed the random numbers or break a file name before it calls Load.
class GardenDecorationsTest : public TimedSceneTest
{
protected:
    void SetUp() override
    {
        TimedSceneTest::SetUp();
        LeafSpec flower;
        flower.vertices = FloorSquare();
        Engine::Instance()->SetConfigValue("pet-flower-leaf", WriteLeaf("flower", flower).c_str());
        Write("bubble.bmp", SmallBmp(200, 230, 255));
        Write("bubble.bill", "// File version\n3\nbubble.bmp\n0\n0.15\n2\n");
        Engine::Instance()->SetConfigValue("pet-floater-bb", "bubble.bill");
    }
    using Places = std::vector<std::tuple<float, float, float>>;
    template <class Set>
    static Places PlacesOf(const Set& items)
    {
        // Places are kept in the order of the items, so comparing two lists also compares which
        // item stands where.
        Places places;
        for (const auto& item : items) {
            const Orientation& o = item->GetOrientation();
            places.emplace_back(o.GetX(), o.GetY(), o.GetZ());
        }
        return places;
    }
};

TEST_F(GardenDecorationsTest, FlowersLieOnTheGroundAllOverTheSquareAndASeedRepeatsThem)
{
    // The seed is set right before each Load, because any random number drawn in between would
    // shift all the places after it.
    SeedRand(11);
    ASSERT_TRUE(Flowers::Instance()->Load());
    const Places first = PlacesOf(Flowers::Instance()->GetLeaves());
    // The same count is implied after the reload below, so Load replaces the earlier flowers
    // instead of adding to them.
    ASSERT_EQ(first.size(), 200u);
    float low = 0.0f;
    float high = 0.0f;
    for (const auto& [x, y, z] : first) {
        EXPECT_GE(x, -20.0f);
        EXPECT_LE(x, 20.0f);
        EXPECT_GE(z, -20.0f);
        EXPECT_LE(z, 20.0f);
        EXPECT_FLOAT_EQ(y, 0.05f);
        // One pair of extremes serves both axes. If the 400 coordinates are spread evenly over 40
        // units, about 20 of them fall in the 2 units below -18 and as many above 18.
        low = std::min({low, x, z});
        high = std::max({high, x, z});
    }
    // Spread over the whole square, not bunched at one corner.
    EXPECT_LT(low, -18.0f);
    EXPECT_GT(high, 18.0f);
    const std::set<std::tuple<float, float, float>> distinct(first.begin(), first.end());
    // A few flowers may share a place by chance, so the check allows some repeats but not a
    // generator stuck on a handful of values.
    EXPECT_GT(distinct.size(), 190u);

    SeedRand(11);
    ASSERT_TRUE(Flowers::Instance()->Load());
    EXPECT_EQ(PlacesOf(Flowers::Instance()->GetLeaves()), first);
    SeedRand(12);
    ASSERT_TRUE(Flowers::Instance()->Load());
    EXPECT_NE(PlacesOf(Flowers::Instance()->GetLeaves()), first);
}

TEST_F(GardenDecorationsTest, FloatersHangAtWholeUnitsOverTheSquareAndASeedRepeatsThem)
{
    SeedRand(5);
    ASSERT_TRUE(Floaters::Instance()->Load());
    const Places first = PlacesOf(Floaters::Instance()->GetBoards());
    ASSERT_EQ(first.size(), 200u);
    std::set<float> heights;
    for (const auto& [x, y, z] : first) {
        EXPECT_EQ(x, std::floor(x));
        EXPECT_EQ(z, std::floor(z));
        EXPECT_GE(x, -20.0f);
        // Whole numbers from -20 to 19 give 40 places on each axis; 20 itself is left out, unlike
        // the flowers' range.
        EXPECT_LE(x, 19.0f);
        EXPECT_GE(z, -20.0f);
        EXPECT_LE(z, 19.0f);
        heights.insert(y);
    }
    // All four heights must occur and no others. Comparing floats exactly is sound here because
    // small whole numbers have exact float values.
    EXPECT_EQ(heights, (std::set<float>{1, 2, 3, 4}));
    SeedRand(5);
    ASSERT_TRUE(Floaters::Instance()->Load());
    EXPECT_EQ(PlacesOf(Floaters::Instance()->GetBoards()), first);
}

TEST_F(GardenDecorationsTest, EachFloaterTurnsAtTheSpeedOfItsIndexModFour)
{
    ASSERT_TRUE(Floaters::Instance()->Load());
    for (int frame = 0; frame < 30; ++frame) {
        // The clock moves first and Update then turns the floaters by the time passed. Thirty
        // steps of 1/30 s make one second, so each angle below equals that floater's speed in
        // radians a second.
        Step(1.0 / 30.0);
        Floaters::Instance()->Update();
    }
    // The speeds repeat every four: 6 turns like 2, 197 = 4 * 49 + 1 turns like 1, and 199 = 4 *
    // 49 + 3 turns like 3. Negative speeds turn the other way.
    const std::pair<int, float> spins[] = {{0, 1.0f},   {1, 0.25f},  {2, -0.75f}, {3, -0.5f},
                                           {4, 1.0f},   {6, -0.75f}, {197, 0.25f}, {199, -0.5f}};
    for (const auto& [index, radians] : spins) {
        EXPECT_NEAR(Floaters::Instance()->GetSpin(index), radians, 1e-4f) << "floater " << index;
    }
    // A reload starts every floater still.
    ASSERT_TRUE(Floaters::Instance()->Load());
    EXPECT_EQ(Floaters::Instance()->GetSpin(0), 0.0f);
}

TEST_F(GardenDecorationsTest, AMissingFileFailsTheLoad)
{
    Engine::Instance()->SetConfigValue("pet-flower-leaf", "gone.leaf");
    Engine::Instance()->SetConfigValue("pet-floater-bb", "gone.bill");
    // Both start as true, so the checks below pass only if Load really returned false.
    bool flowers = true;
    bool floaters = true;
    // The wrapper catches what the failed loads print; the text itself isn't checked.
    ConsoleLines([&] {
        flowers = Flowers::Instance()->Load();
        floaters = Floaters::Instance()->Load();
    });
    EXPECT_FALSE(flowers);
    EXPECT_FALSE(floaters);
    // A failed load leaves an empty list, not a partly filled or earlier one.
    EXPECT_TRUE(Flowers::Instance()->GetLeaves().empty());
    EXPECT_TRUE(Floaters::Instance()->GetBoards().empty());
}

TEST_F(GardenDecorationsTest, BothAreDrawnWithoutWritingDepthTheFlowersBlended)
{
    ASSERT_TRUE(Flowers::Instance()->Load());
    ASSERT_TRUE(Floaters::Instance()->Load());
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*draw)();
        const char* shape;
    };
    const Case cases[] = {{"flowers", [] { Flowers::Instance()->Draw(); }, "DrawTriList"},
                          {"floaters", [] { Floaters::Instance()->Draw(); }, "DrawQuad"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_gl->Clear();
        c.draw();
        const std::vector<std::string> names = m_gl->Names();
        // The first depth mask call has to switch writing off and the last has to switch it on
        // again. The shapes are then counted before, between and after these two.
        const auto off = std::find(names.begin(), names.end(), "SetDepthMask");
        ASSERT_NE(off, names.end());
        // The base of a reverse iterator points one past the element found, so one is subtracted
        // to land on the last call itself. The ASSERT above guarantees that there is one to find.
        const auto on = std::find(names.rbegin(), names.rend(), "SetDepthMask").base() - 1;
        // Names and calls run in parallel, so a position in one list indexes the other. With only
        // a single mask call both checks would look at the same arguments, and one of them would
        // fail.
        EXPECT_EQ(m_gl->Calls()[off - names.begin()].args, std::vector<float>{0.0f});
        EXPECT_EQ(m_gl->Calls()[on - names.begin()].args, std::vector<float>{1.0f});
        // All 200 shapes are drawn while depth writing is off, with none before or after.
        EXPECT_EQ(std::count(off, on, std::string(c.shape)), 200);
        EXPECT_EQ(std::count(names.begin(), off, std::string(c.shape)), 0);
        EXPECT_EQ(std::count(on, names.end(), std::string(c.shape)), 0);
        EXPECT_EQ(m_gl->Count("PushMatrix"), m_gl->Count("PopMatrix"));
    }
    m_gl->Clear();
    Flowers::Instance()->Draw();
    const auto enables = m_gl->Named("Enable");
    // Other features may be enabled too, so any one call that enables blending will do.
    EXPECT_TRUE(std::any_of(enables.begin(), enables.end(), [](const RecordingGL::Call& call) {
        return call.args == std::vector<float>{float(TovuGL::BLENDING)};
    }));
}

} // namespace
