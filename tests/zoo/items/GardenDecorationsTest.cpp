// The flowers and the floating bubbles laid over the whole zoo: where they land, how the bubbles
// turn, what a missing file does, and how both are drawn.
#include "support/SceneFixtures.h"

#include "core/maths/Frustum.h"
#include "core/maths/Matrix.h"
#include "core/base/Random.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "zoo/items/GardenDecorations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Gives both decorations small files to load and a camera that sees the whole square. Flowers and
// Floaters are single shared instances, so a test that needs their content loads them itself
// instead of relying on what another test left.
class GardenDecorationsTest : public TimedSceneTest
{
protected:
    void SetUp() override
    {
        TimedSceneTest::SetUp();
        LeafSpec flower;
        flower.vertices = FloorSquare();
        // The file names go into the settings before any Load, and a test can put another name
        // there to make a load fail.
        Engine::Instance()->SetConfigValue("pet-flower-leaf", WriteLeaf("flower", flower).c_str());
        Write("bubble.bmp", SmallBmp(200, 230, 255));
        Write("bubble.bill", "// File version\n3\nbubble.bmp\n0\n0.15\n2\n");
        Engine::Instance()->SetConfigValue("pet-floater-bb", "bubble.bill");
        m_gl->TrackMatrices();
        // The eye is moved 0.01 along z because looking straight down would make the view
        // direction parallel to the up vector (0, 1, 0), and no sideways axis could be found. At
        // height 120 an opening angle of 45 degrees reaches about 49.7 units to either side, well
        // past the square's edge at 20.
        View(Vec3f(0.0f, 120.0f, 0.01f), Vec3f(0.0f, 0.0f, 0.0f));
    }
    // The camera at eye looking at target, and the frustum that culls by it; from high above
    // the middle it takes in the whole square.
    static void View(const Vec3f& eye, const Vec3f& target)
    {
        TovuGL::SetPerspectiveProjection(45.0f, 1.5f);
        TovuGL::SetIdentity();
        TovuGL::LookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, 0.0f, 1.0f, 0.0f);
        // The frustum is taken last, once projection and camera are both set; taken earlier it
        // would cull by the previous view.
        UpdateFrustum(Frustum::Instance());
    }
    using Places = std::vector<std::tuple<float, float, float>>;
    // Works for flowers and floaters alike and keeps their order, so comparing two results
    // compares item by item, with exact floats.
    template <class Set>
    static Places PlacesOf(const Set& items)
    {
        Places places;
        for (const auto& item : items) {
            const Orientation& o = item->GetOrientation();
            places.emplace_back(o.GetX(), o.GetY(), o.GetZ());
        }
        return places;
    }
};

// The fixed seed makes the same 200 places on each run, so the limits for the spread below cannot
// pass one time and fail the next.
TEST_F(GardenDecorationsTest, FlowersLieOnTheGroundAllOverTheSquareAndASeedRepeatsThem)
{
    SeedRand(11);
    ASSERT_TRUE(Flowers::Instance()->Load());
    const Places first = PlacesOf(Flowers::Instance()->GetLeaves());
    ASSERT_EQ(first.size(), 200u);
    // Both start at 0, the middle of the square, and take in x and z together, so they end as the
    // lowest and highest coordinate on either axis.
    float low = 0.0f;
    float high = 0.0f;
    for (const auto& [x, y, z] : first) {
        EXPECT_GE(x, -20.0f);
        EXPECT_LE(x, 20.0f);
        EXPECT_GE(z, -20.0f);
        EXPECT_LE(z, 20.0f);
        EXPECT_FLOAT_EQ(y, 0.05f);
        low = std::min({low, x, z});
        high = std::max({high, x, z});
    }
    // Spread over the whole square, not bunched at one corner.
    EXPECT_LT(low, -18.0f);
    EXPECT_GT(high, 18.0f);
    // A few flowers may share a place: more than 190 different ones among 200 is enough.
    const std::set<std::tuple<float, float, float>> distinct(first.begin(), first.end());
    EXPECT_GT(distinct.size(), 190u);

    SeedRand(11);
    ASSERT_TRUE(Flowers::Instance()->Load());
    EXPECT_EQ(PlacesOf(Flowers::Instance()->GetLeaves()), first);
    // Another seed has to move the flowers, otherwise the match above would also hold for fixed
    // places.
    SeedRand(12);
    ASSERT_TRUE(Flowers::Instance()->Load());
    EXPECT_NE(PlacesOf(Flowers::Instance()->GetLeaves()), first);
}

// Whole units from -20 to 19 give 40 possible values on each axis. Comparing the set of heights as
// a whole checks two things: no floater hangs outside 1 to 4, and each of the four heights occurs.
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
        EXPECT_LE(x, 19.0f);
        EXPECT_GE(z, -20.0f);
        EXPECT_LE(z, 19.0f);
        heights.insert(y);
    }
    EXPECT_EQ(heights, (std::set<float>{1, 2, 3, 4}));
    SeedRand(5);
    ASSERT_TRUE(Floaters::Instance()->Load());
    EXPECT_EQ(PlacesOf(Floaters::Instance()->GetBoards()), first);
}

// Thirty steps of a thirtieth of a second make one second, so the angle reached equals the speed
// in radians per second. The speed repeats every four floaters: 197 leaves 1 when divided by 4 and
// turns by 0.25 like floater 1, and 199 leaves 3 and turns by -0.5. The tolerance takes up the
// rounding of thirty additions.
TEST_F(GardenDecorationsTest, EachFloaterTurnsAtTheSpeedOfItsIndexModFour)
{
    ASSERT_TRUE(Floaters::Instance()->Load());
    for (int frame = 0; frame < 30; ++frame) {
        Step(1.0 / 30.0);
        Floaters::Instance()->Update();
    }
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
    // Both start as true, so a false afterwards can only have come from the loads. They are
    // declared outside because the loads run inside ConsoleLines, which gathers what they print.
    bool flowers = true;
    bool floaters = true;
    ConsoleLines([&] {
        flowers = Flowers::Instance()->Load();
        floaters = Floaters::Instance()->Load();
    });
    EXPECT_FALSE(flowers);
    EXPECT_FALSE(floaters);
    EXPECT_TRUE(Flowers::Instance()->GetLeaves().empty());
    EXPECT_TRUE(Floaters::Instance()->GetBoards().empty());
}

// For each decoration the first SetDepthMask must switch depth writes off and the last must switch
// them on again, with all its shapes drawn between the two. Flowers take one DrawTriList each, 200
// in all, while the floaters go out together in a single DrawQuadList.
TEST_F(GardenDecorationsTest, BothAreDrawnWithoutWritingDepthTheFlowersBlended)
{
    ASSERT_TRUE(Flowers::Instance()->Load());
    ASSERT_TRUE(Floaters::Instance()->Load());
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing and reach the shared
        // instances themselves.
        void (*draw)();
        const char* shape;
        int draws;
    };
    const Case cases[] = {{"flowers", [] { Flowers::Instance()->Draw(); }, "DrawTriList", 200},
                          {"floaters", [] { Floaters::Instance()->Draw(); }, "DrawQuadList", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_gl->Clear();
        c.draw();
        const std::vector<std::string> names = m_gl->Names();
        const auto off = std::find(names.begin(), names.end(), "SetDepthMask");
        ASSERT_NE(off, names.end());
        // Searching backwards finds the last SetDepthMask, but base() points one past the element
        // found, so 1 is taken off: for a call at index 8 base() gives 9. With only one such call,
        // off and on would be the same place and the two argument checks below could not both
        // hold.
        const auto on = std::find(names.rbegin(), names.rend(), "SetDepthMask").base() - 1;
        // Names() and Calls() run in the same order, so a position in the one serves as an index
        // into the other.
        EXPECT_EQ(m_gl->Calls()[off - names.begin()].args, std::vector<float>{0.0f});
        EXPECT_EQ(m_gl->Calls()[on - names.begin()].args, std::vector<float>{1.0f});
        EXPECT_EQ(std::count(off, on, std::string(c.shape)), c.draws);
        EXPECT_EQ(std::count(names.begin(), off, std::string(c.shape)), 0);
        EXPECT_EQ(std::count(on, names.end(), std::string(c.shape)), 0);
        EXPECT_EQ(m_gl->Count("PushMatrix"), m_gl->Count("PopMatrix"));
    }
    // The recording is cleared and the flowers drawn alone, so an Enable found here is theirs and
    // not the floaters'.
    m_gl->Clear();
    Flowers::Instance()->Draw();
    const auto enables = m_gl->Named("Enable");
    EXPECT_TRUE(std::any_of(enables.begin(), enables.end(), [](const RecordingGL::Call& call) {
        return call.args == std::vector<float>{float(TovuGL::BLENDING)};
    }));
}

// Flowers wholly outside the view do not reach the renderer; seen from high above the middle,
// where the view takes in the whole square, all of them do.
TEST_F(GardenDecorationsTest, FlowersOutsideTheViewAreLeftOut)
{
    ASSERT_TRUE(Flowers::Instance()->Load());
    struct Case
    {
        const char* view;
        Vec3f eye;
        Vec3f target;
        bool all;
    };
    const Case cases[] = {{"from high above", Vec3f(0.0f, 120.0f, 0.01f), Vec3f(0.0f, 0.0f, 0.0f), true},
                          {"along the ground at a corner, outwards", Vec3f(-18.0f, 1.0f, -18.0f), Vec3f(-30.0f, 0.0f, -30.0f),
                           false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        // The view is set before the recording is cleared, so the count below holds only the
        // flowers' own draws.
        View(c.eye, c.target);
        m_gl->Clear();
        Flowers::Instance()->Draw();
        const int drawn = m_gl->Count("DrawTriList");
        if (c.all) {
            EXPECT_EQ(drawn, 200);
        } else {
            // From (-18, -18) looking outwards, little more than the corner of the square lies
            // ahead. The flowers are not seeded here, so the number in that corner varies and only
            // an upper limit is checked.
            EXPECT_LT(drawn, 20);
        }
    }
}

// Drawn together, every floater's square is where its own draw, at its own place and turn, would
// have put it, under a view that is turned and moved.
TEST_F(GardenDecorationsTest, FloatersDrawnTogetherLandWhereEachAloneWould)
{
    ASSERT_TRUE(Floaters::Instance()->Load());
    // Twenty frames are two thirds of a second, which gives the floaters different angles: floater
    // 0 has turned by about 0.667 and floater 1 by about 0.167.
    for (int frame = 0; frame < 20; ++frame) {
        Step(1.0 / 30.0);
        Floaters::Instance()->Update();
    }
    TovuGL::SetIdentity();
    TovuGL::LookAt(3.0f, 9.0f, 14.0f, -2.0f, 1.0f, -4.0f, 0.0f, 1.0f, 0.0f);
    const std::vector<RCPtr<BillBoard>>& boards = Floaters::Instance()->GetBoards();
    // Four corners for each floater, in board order and as the view sees them: corner k of floater
    // i is at 4 * i + k.
    std::vector<Vec3f> alone;
    for (size_t i = 0; i < boards.size(); ++i) {
        const float a = Floaters::Instance()->GetSpin(static_cast<int>(i));
        TovuGL::PushMatrix();
        DrawOrientation(boards[i]->GetOrientation());
        // The turn swings the square around its place: at an angle of 0 the offset is (0, 1, 1).
        TovuGL::Translate(std::sin(a), std::cos(a), std::cos(a));
        // Read after the place and offset are applied, so it carries the board's own corners all
        // the way into the view.
        const Matrix m = ReadModelView();
        m_gl->Clear();
        boards[i]->Draw();
        // Each vertex takes eight floats, the position in the first three and u and v in the last
        // two, so vertex 2 starts at index 16.
        const std::vector<float> v = m_gl->Named("DrawQuad").at(0).args;
        for (size_t k = 0; k < 4; ++k) {
            alone.push_back(TransformPoint(Vec3f(v[8 * k], v[8 * k + 1], v[8 * k + 2]), m));
        }
        TovuGL::PopMatrix();
    }
    // The corners drawn together already include each floater's place and turn, so the view alone
    // is applied to them.
    const Matrix view = ReadModelView();
    m_gl->Clear();
    Floaters::Instance()->Draw();
    const std::vector<RecordingGL::Call> lists = m_gl->Named("DrawQuadList");
    ASSERT_EQ(lists.size(), 1u);
    const std::vector<float>& v = lists[0].args;
    // 200 floaters of four corners with eight floats each make 6400.
    ASSERT_EQ(v.size(), alone.size() * 8);
    for (size_t k = 0; k < alone.size(); ++k) {
        const Vec3f together = TransformPoint(Vec3f(v[8 * k], v[8 * k + 1], v[8 * k + 2]), view);
        EXPECT_LT((together - alone[k]).Length(), 1e-4f) << "corner " << k % 4 << " of floater " << k / 4;
        // Corners run (0, 0), (1, 0), (1, 1), (0, 1) in u and v, so u is 1 at corners 1 and 2, and
        // v at corners 2 and 3.
        EXPECT_EQ(v[8 * k + 6], k % 4 == 1 || k % 4 == 2 ? 1.0f : 0.0f) << "u of " << k;
        EXPECT_EQ(v[8 * k + 7], k % 4 >= 2 ? 1.0f : 0.0f) << "v of " << k;
    }
}

} // namespace
