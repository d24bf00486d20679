/*
 * Checks blob shadows from the clipping of a square outline against floor triangles up to the
 * draws sent to the renderer. A shadow's Draw takes the caster's position, its size and a
 * collision volume, builds polygons on the ground and draws them faded by height; the tests read
 * both the shadow's own polygons and the recorded calls. Settings such as the maximum height and
 * the shared texture are held outside the single shadow, so the fixture loads them before a test
 * and loads the texture again after it. One test gathers several shadows between Begin and End of
 * a batch and compares the result with what they draw alone.
 */
#include "core/maths/CollisionVolume.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/shadows/DecalShadow.h"
#include "scene/shadows/ShadowBatch.h"
#include "scene/shadows/ShadowClip.h"
#include "support/CollisionShapes.h"
#include "support/EngineTesting.h"
#include "support/TestBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Tovu;
using TovuTest::Facing;
using TovuTest::FloorAt;

namespace
{

// Shoelace sum over the closed polygon, signed by winding: (0,0), (1,0), (0,1) in (x, z) gives
// 0.5, and the reverse order gives -0.5. An empty list gives 0.
double Area(const std::vector<ClipPoint>& points)
{
    double twice = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const ClipPoint& a = points[i];
        // The remainder joins the last point back to the first.
        const ClipPoint& b = points[(i + 1) % points.size()];
        twice += a.x * b.z - b.x * a.z;
    }
    return twice / 2.0;
}

class ShadowTest : public TovuTest::EngineTest
{
protected:
    // The bitmaps have to be written before LoadConfig looks for them. The log is cleared last, so
    // calls made while loading don't count in a test.
    void SetUp() override
    {
        EngineTest::SetUp();
        Folder().Write("shadow.bmp", TovuTest::MakeBmp(4, 4, TovuTest::Rgb{0, 0, 0}));
        Folder().Write("shadow_a.bmp", TovuTest::MakeBmp(4, 4, TovuTest::Rgb{255, 255, 255}));
        SetMaxHeight("4");
        ASSERT_TRUE(BasicShadow::LoadConfig());
        gl->Clear();
    }
    // NothingDrawnWithoutATexture points "shadow" at a missing bitmap, so the name is put back and
    // loaded again before the base fixture is taken down.
    void TearDown() override
    {
        Engine::Instance()->SetConfigValue("shadow", "shadow.bmp");
        BasicShadow::LoadConfig();
        EngineTest::TearDown();
    }

    // Setting the value only stores text; Shadow::LoadConfig is what turns it into the height in
    // use.
    static void SetMaxHeight(const char* value)
    {
        Engine::Instance()->SetConfigValue("shadow_max_height", value);
        Shadow::LoadConfig();
    }

    // Every drawn triangle: its vertices, and whether it faces +y.
    std::vector<TovuGL::Triangle> DrawnTriangles() const
    {
        std::vector<TovuGL::Triangle> out;
        for (const auto& call : gl->Named("DrawTriList")) {
            // A recorded vertex is 8 floats, so a triangle is 24. The bound leaves out an
            // incomplete triangle at the end.
            for (size_t i = 0; i + 24 <= call.args.size(); i += 24) {
                TovuGL::Triangle t;
                for (int k = 0; k < 3; ++k) {
                    const float* f = &call.args[i + 8 * k];
                    // The record holds position, normal, then texture coordinates, while the
                    // constructor wants the texture coordinates before the normal; hence 6 and 7
                    // ahead of 3 to 5.
                    t.v[k] = TovuGL::Vertex(f[0], f[1], f[2], f[6], f[7], f[3], f[4], f[5]);
                }
                out.push_back(t);
            }
        }
        return out;
    }
};

// For a flat triangle the result is also twice its area, which PiecesLieOnTheFloorFacingUp relies
// on when it adds up the pieces.
float UpFacing(const TovuGL::Triangle& t)
{
    const Vec3f a(t.v[0].x, t.v[0].y, t.v[0].z);
    const Vec3f b(t.v[1].x, t.v[1].y, t.v[1].z);
    const Vec3f c(t.v[2].x, t.v[2].y, t.v[2].z);
    const Vec3f e1 = b - a;
    const Vec3f e2 = c - a;
    // y of e1 x e2: positive for a triangle facing +y.
    return e1.z * e2.x - e1.x * e2.z;
}

TEST_F(ShadowTest, FadesAndShrinksWithHeight)
{
    CollisionVolume ground;
    ground.AddTri(FloorAt(0));
    // Alpha is 1 - height / max height, with the max set to 4: 1 above gives 0.75. Heights under
    // the floor are taken as 0, and at 4 the factor reaches 0, so no piece is made.
    struct Case
    {
        const char* what;
        float y;
        size_t pieces;
        float alpha;
    } cases[] = {
        {"1 above, max 4", 1, 1, 0.75f},
        {"on the ground", 0, 1, 1},
        {"below the floor counts as on it", -0.5f, 1, 1},
        {"at the max height", 4, 0, 0},
        {"above it", 5, 0, 0},
    };
    for (const Case& c : cases) {
        BasicShadow shadow;
        // The recorder is shared by all the cases, so the zero draw count below needs a fresh log.
        gl->Clear();
        shadow.Draw(0, c.y, 0, 1, ground);
        ASSERT_EQ(shadow.GetPolygons().size(), c.pieces) << c.what;
        if (c.pieces == 0) {
            EXPECT_EQ(gl->Count("DrawTriList"), 0) << c.what;
            continue;
        }
        EXPECT_FLOAT_EQ(shadow.GetAlpha(), c.alpha) << c.what;
        // The outline's half side is the size times the same factor as alpha. The size here is 1,
        // so the two numbers agree.
        const float h = c.alpha;
        const std::vector<Vec2f> outline = {Vec2f(h, h), Vec2f(h, -h), Vec2f(-h, -h), Vec2f(-h, h)};
        ASSERT_EQ(shadow.GetOutline().size(), 4u) << c.what;
        // Compared point by point, so the order of the corners is fixed as well as their places.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(shadow.GetOutline()[i].x, outline[i].x) << c.what;
            EXPECT_FLOAT_EQ(shadow.GetOutline()[i].y, outline[i].y) << c.what;
        }
        const std::vector<TovuTest::RecordingGL::Call> colours = gl->Named("SetColour");
        ASSERT_FALSE(colours.empty()) << c.what;
        // The shadow's alpha goes into the drawing colour, which is plain white here.
        EXPECT_EQ(colours[0].args, (std::vector<float>{1, 1, 1, c.alpha})) << c.what;
    }
}

TEST_F(ShadowTest, DrawState)
{
    CollisionVolume ground;
    ground.AddTri(FloorAt(0));
    BasicShadow shadow;
    shadow.Draw(0, 1, 0, 1, ground);
    // Colour and texture calls are left out because other tests check them. The rest shows
    // blending switched on and depth writing off before the triangles, and both put back before
    // PopAttrib.
    EXPECT_EQ(gl->NamesExcept({"SetColour", "UseTexture", "SetTextureMode"}),
              (std::vector<std::string>{"PushAttrib", "Enable", "SetBlendFunc", "SetDepthMask", "DrawTriList",
                                        "SetDepthMask", "Disable", "PopAttrib"}));
    EXPECT_EQ(gl->Named("SetDepthMask")[0].args, std::vector<float>{0});
    EXPECT_EQ(gl->Named("Enable")[0].args, std::vector<float>{TovuGL::BLENDING});
    // Colours pushed for the draw have been popped again.
    EXPECT_EQ(Engine::Instance()->GetColourStackSize(), 0);
}

// Gathered, the shadows of a pass reach the renderer in as few draws as keep every pixel: the
// triangles each would have drawn alone, in the order they came, each in its own shadow's colour
// (the drawing colour with its alpha) under its own texture. Lit, shadows of one texture share a
// draw whatever their colours; unlit, only those of one colour do.
TEST_F(ShadowTest, AGatheredPassDrawsTogetherWhatCanShareADraw)
{
    CollisionVolume ground;
    ground.AddTri(FloorAt(0));
    Texture* own = SingleTextureServer::Instance()->GetTexture("shadow.bmp", "");
    ASSERT_NE(own, nullptr);
    own->Upload(false);
    BasicShadow low;
    BasicShadow lowToo;
    BasicShadow middle;
    DecalShadow decal;
    // The decal gets a texture of its own, which is what forces a new draw between shadows that
    // use the shared one.
    decal.SetTexture(own);
    BasicShadow high;
    // The alphas follow from the max height of 4: heights 1, 2, 0 and 3 give 0.75, 0.5, 1 and
    // 0.25.
    struct Caster
    {
        Shadow* shadow;
        float x, y;
        float alpha;
    };
    // Each at its own place, so that their triangles differ; the first two at one height.
    const Caster casters[] = {
        {&low, -2, 1, 0.75f}, {&lowToo, 3, 1, 0.75f}, {&middle, 2, 2, 0.5f}, {&decal, 0, 0, 1}, {&high, 1, 3, 0.25f}};
    // What each draws alone.
    std::vector<std::vector<float>> alone;
    // Drawing each by itself first records the vertices a gathered pass must reproduce exactly.
    for (const Caster& c : casters) {
        gl->Clear();
        c.shadow->Draw(c.x, c.y, 0, 1, ground);
        ASSERT_EQ(gl->Count("DrawTriList"), 1);
        alone.push_back(gl->Named("DrawTriList")[0].args);
    }
    struct Case
    {
        const char* what;
        bool lit;
        // Indices into casters, grouped by the draw they are expected to share.
        std::vector<std::vector<size_t>> runs;
    };
    // The last caster has the same texture as the first three but stays apart: joining them would
    // put it ahead of the decal and change the order. Unlit, the third splits off too, as its
    // alpha is 0.5 against 0.75.
    const Case cases[] = {{"lit", true, {{0, 1, 2}, {3}, {4}}}, {"unlit", false, {{0, 1}, {2}, {3}, {4}}}};
    Engine* engine = Engine::Instance();
    ShadowBatch* batch = ShadowBatch::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.lit ? TovuGL::Enable(TovuGL::LIGHTING) : TovuGL::Disable(TovuGL::LIGHTING);
        // A tint other than white, so a batch that ignored the drawing colour would show up. It
        // stays pushed until End has run.
        engine->PushColour(0.5f, 0.5f, 1.0f, 1.0f);
        gl->Clear();
        batch->Begin();
        for (const Caster& caster : casters) {
            caster.shadow->Draw(caster.x, caster.y, 0, 1, ground);
        }
        // The log is read only after End, so the test doesn't depend on whether a run is sent as
        // soon as the next shadow can't join it or at the end.
        batch->End();
        engine->PopColour();
        // Lighting is switched off again so that the lit case doesn't carry over.
        TovuGL::Disable(TovuGL::LIGHTING);

        // Replays the log as a renderer would, keeping the texture and colour last set, so that a
        // draw is judged by the state in force when it was made.
        size_t run = 0;
        float bound = -1;
        std::vector<float> colour = {1, 1, 1, 1};
        for (const TovuTest::RecordingGL::Call& call : gl->Calls()) {
            if (call.name == "UseTexture") {
                bound = call.args[0];
            } else if (call.name == "SetColour") {
                colour = call.args;
            }
            // Two kinds of draw are accepted: one takes the current colour, the other brings a
            // colour for each vertex.
            if (call.name != "DrawTriList" && call.name != "DrawColouredTriList") {
                continue;
            }
            // Guards the index below: one draw too many stops the test here instead of reading
            // past the runs.
            ASSERT_LT(run, c.runs.size());
            SCOPED_TRACE("run " + std::to_string(run));
            const std::vector<size_t>& r = c.runs[run++];
            // Caster 3 is the decal, and it is alone in its run, so looking at the first index is
            // enough.
            const Texture* texture = r.front() == 3 ? own : low.GetTexture();
            EXPECT_EQ(bound, static_cast<float>(texture->GetId()));
            std::vector<float> vertices;
            std::vector<float> expected;
            for (const size_t i : r) {
                vertices.insert(vertices.end(), alone[i].begin(), alone[i].end());
                // Eight floats to a vertex, and four colour values expected for it: the pushed
                // tint with the caster's own alpha.
                for (size_t k = 0; k < alone[i].size() / 8; ++k) {
                    expected.insert(expected.end(), {0.5f, 0.5f, 1.0f, casters[i].alpha});
                }
            }
            EXPECT_EQ(call.args, vertices);
            std::vector<float> drawn = call.colours;
            // A plain draw has no colours of its own, so the current one is repeated for its
            // vertices. Both kinds can then be compared with the same list.
            if (call.name == "DrawTriList") {
                for (size_t k = 0; k < call.args.size() / 8; ++k) {
                    drawn.insert(drawn.end(), colour.begin(), colour.end());
                }
            }
            EXPECT_EQ(drawn, expected);
        }
        // The check inside the loop catches extra draws; this one catches missing ones.
        EXPECT_EQ(run, c.runs.size());
        EXPECT_EQ(colour, (std::vector<float>{1, 1, 1, 1})) << "the drawing colour is set again";
        // After End, blending is off, depth writing is on and the batch has stopped gathering, so
        // later drawing isn't affected.
        EXPECT_EQ(TovuGL::GetFlags() & TovuGL::BLENDING, 0);
        EXPECT_EQ(gl->Named("SetDepthMask").back().args, std::vector<float>{1});
        EXPECT_FALSE(batch->IsGathering());
    }
}

TEST_F(ShadowTest, PiecesLieOnTheFloorFacingUp)
{
    // A square floor of two triangles; the shadow square straddles the diagonal.
    CollisionVolume ground;
    const Vec3f up(0, 1, 0);
    ground.AddTri(Facing(Vec3f(-5, 0, -5), Vec3f(5, 0, -5), Vec3f(5, 0, 5), up));
    ground.AddTri(Facing(Vec3f(-5, 0, -5), Vec3f(5, 0, 5), Vec3f(-5, 0, 5), up));
    BasicShadow shadow;
    shadow.Draw(0.5f, 1, 0, 1, ground);
    // The caster is at x 0.5 with a half side of 0.75, so the outline runs from -0.25 to 1.25 in x
    // and -0.75 to 0.75 in z. The diagonal x = z cuts it, giving one polygon for each floor
    // triangle.
    ASSERT_EQ(shadow.GetPolygons().size(), 2u);
    const std::vector<TovuGL::Triangle> drawn = DrawnTriangles();
    // Keeps the loop below from passing with nothing to look at.
    ASSERT_FALSE(drawn.empty());
    double area = 0.0;
    for (const TovuGL::Triangle& t : drawn) {
        EXPECT_GT(UpFacing(t), 0.0f);
        area += UpFacing(t) / 2.0;
        for (const TovuGL::Vertex& v : t.v) {
            // The floor is at 0, and the pieces are drawn 0.04 above it.
            EXPECT_FLOAT_EQ(v.y, 0.04f);
            EXPECT_EQ(v.ny, 1.0f);
            // The texture spans the square of half-side size round the caster.
            EXPECT_NEAR(v.u, -(v.x - 0.5f + 1) / 2, 1e-5);
            // The full size counts here, not the shrunken outline: z from -1 to 1 maps to 0 to 1,
            // so the outline's edge at z = 0.75 lands at 0.875. In the same way u runs from 0 at x
            // = -0.5 to -1 at x = 1.5.
            EXPECT_NEAR(v.v, (v.z + 1) / 2, 1e-5);
        }
    }
    // Together the pieces cover the outline, of half-side 0.75.
    EXPECT_NEAR(area, 1.5 * 1.5, 1e-4);
}

TEST_F(ShadowTest, RebuildsOnlyWhenTheCasterMoves)
{
    CollisionVolume ground;
    ground.AddTri(FloorAt(0));
    // A volume without triangles shows whether Draw looked at the ground: pieces that survive it
    // must have been kept from an earlier call.
    CollisionVolume empty;
    BasicShadow shadow;
    shadow.Draw(0, 1, 0, 1, ground);
    ASSERT_EQ(shadow.GetPolygons().size(), 1u);
    // At rest the ground is not looked at again.
    shadow.Draw(0, 1, 0, 1, empty);
    EXPECT_EQ(shadow.GetPolygons().size(), 1u);
    // Invalidate drops nothing visible by itself; its effect is that the next Draw builds again
    // although the caster hasn't moved.
    shadow.Invalidate();
    shadow.Draw(0, 1, 0, 1, empty);
    EXPECT_EQ(shadow.GetPolygons().size(), 0u);
    // An empty result is kept like any other, so the ground coming back isn't noticed while the
    // caster rests.
    shadow.Draw(0, 1, 0, 1, ground);
    EXPECT_EQ(shadow.GetPolygons().size(), 0u);
    // Even a shift of 0.00001 counts as a move.
    shadow.Draw(0.00001f, 1, 0, 1, ground);
    EXPECT_EQ(shadow.GetPolygons().size(), 1u);
    // The position is unchanged and only the size differs, which is also enough to rebuild.
    shadow.Draw(0.00001f, 1, 0, 1.5f, empty);
    EXPECT_EQ(shadow.GetPolygons().size(), 0u);
}

TEST_F(ShadowTest, MaxHeightNotAboveZeroIsOne)
{
    // Zero, a negative number and text that isn't a number all fall back to 1, which keeps the
    // divisor of the fade above zero.
    for (const char* value : {"0", "-3", "nonsense"}) {
        SetMaxHeight(value);
        EXPECT_EQ(Shadow::GetMaxHeight(), 1.0f) << value;
    }
    SetMaxHeight("2.5");
    EXPECT_EQ(Shadow::GetMaxHeight(), 2.5f);
}

TEST_F(ShadowTest, OddCastersGiveNoPieces)
{
    CollisionVolume ground;
    ground.AddTri(FloorAt(0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN compares false with everything, so a height limit alone would not stop it. The last case
    // sits on the ground, where nothing shrinks it, and its outline reaches 5000, past the 1000
    // that the clipping accepts.
    struct Case
    {
        const char* what;
        float x, y, size;
    } cases[] = {
        {"NaN position", nan, 1, 1},
        {"NaN height", 0, nan, 1},
        {"infinite size", 0, 1, inf},
        {"size beyond the range", 0, 0, 5000},
    };
    for (const Case& c : cases) {
        BasicShadow shadow;
        shadow.Draw(c.x, c.y, 0, c.size, ground);
        EXPECT_TRUE(shadow.GetPolygons().empty()) << c.what;
    }
}

TEST_F(ShadowTest, NothingDrawnWithoutATexture)
{
    CollisionVolume ground;
    ground.AddTri(FloorAt(0));

    DecalShadow decal;
    decal.Draw(0, 1, 0, 1, ground);
    // The polygon is built even without a texture; only the drawing is left out, and the colour
    // stack must still end up level.
    EXPECT_EQ(decal.GetPolygons().size(), 1u);
    EXPECT_EQ(gl->Count("DrawTriList"), 0);
    EXPECT_EQ(Engine::Instance()->GetColourStackSize(), 0);

    Texture* own = SingleTextureServer::Instance()->GetTexture("shadow.bmp", "");
    ASSERT_NE(own, nullptr);
    own->Upload(false);
    decal.SetTexture(own);
    gl->Clear();
    // The caster hasn't moved since the first Draw, so this asks for a fresh build with the
    // texture in place.
    decal.Invalidate();
    decal.Draw(0, 1, 0, 1, ground);
    EXPECT_EQ(gl->Count("DrawTriList"), 1);
    ASSERT_EQ(gl->Count("UseTexture"), 1);
    // The decal is drawn under the texture it was given.
    EXPECT_EQ(gl->Named("UseTexture")[0].args, std::vector<float>{static_cast<float>(own->GetId())});

    // Without the shared texture, basic shadows draw nothing and the load step fails.
    Engine::Instance()->SetConfigValue("shadow", "missing.bmp");
    // Keeps what the failing load prints out of the test's output.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(BasicShadow::LoadConfig());
    testing::internal::GetCapturedStdout();
    gl->Clear();
    BasicShadow shadow;
    // SetUp had loaded a good texture, so drawing nothing here shows that the failed load doesn't
    // leave the old one in use.
    shadow.Draw(0, 1, 0, 1, ground);
    EXPECT_EQ(gl->Count("DrawTriList"), 0);
    EXPECT_EQ(Engine::Instance()->GetColourStackSize(), 0);
}

// Needs no fixture, as the clipping works on plain points without the engine or the renderer.
TEST(ShadowClipTest, OutlineAgainstATriangle)
{
    // Half side 1, so a triangle that covers the whole square must give an area of 4. The second
    // coordinate of these points is z on the ground.
    const std::vector<Vec2f> square = {Vec2f(1, 1), Vec2f(1, -1), Vec2f(-1, -1), Vec2f(-1, 1)};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In "half over" the slanted side is at x = 2 when z = 1, clear of the square, so the piece is
    // the half with x from 0 to 1 and its area is 2. Touching at a point or an edge has no area
    // and gives no piece. Coordinates past 1000, NaN, and outlines of fewer than three points are
    // refused.
    struct Case
    {
        const char* what;
        std::vector<Vec2f> outline;
        Vec2f triangle[3];
        bool piece;
        double area;
    } cases[] = {
        {"triangle inside", square, {Vec2f(0, 0), Vec2f(0, 0.5f), Vec2f(0.5f, 0)}, true, 0.125},
        {"triangle round the outline", square, {Vec2f(-10, -10), Vec2f(10, -10), Vec2f(0, 10)}, true, 4},
        {"half over", square, {Vec2f(0, -5), Vec2f(5, -5), Vec2f(0, 5)}, true, 2},
        {"either winding", square, {Vec2f(0, 0), Vec2f(0.5f, 0), Vec2f(0, 0.5f)}, true, 0.125},
        {"touching at a corner", square, {Vec2f(1, 1), Vec2f(2, 1), Vec2f(1, 2)}, false, 0},
        {"touching along an edge", square, {Vec2f(1, -1), Vec2f(2, 0), Vec2f(1, 1)}, false, 0},
        {"apart", square, {Vec2f(3, 3), Vec2f(4, 3), Vec2f(3, 4)}, false, 0},
        {"no area", square, {Vec2f(0, 0), Vec2f(0.5f, 0.5f), Vec2f(0.25f, 0.25f)}, false, 0},
        {"NaN in the triangle", square, {Vec2f(0, 0), Vec2f(nan, 0.5f), Vec2f(0.5f, 0)}, false, 0},
        {"NaN in the outline", {Vec2f(nan, 1), Vec2f(1, -1), Vec2f(-1, -1), Vec2f(-1, 1)},
         {Vec2f(0, 0), Vec2f(0, 0.5f), Vec2f(0.5f, 0)}, false, 0},
        {"beyond 1000", square, {Vec2f(0, 0), Vec2f(1001, 0.5f), Vec2f(0.5f, 0)}, false, 0},
        {"outline beyond 1000", {Vec2f(2000, 2000), Vec2f(2000, -2000), Vec2f(-2000, -2000), Vec2f(-2000, 2000)},
         {Vec2f(0, 0), Vec2f(0, 0.5f), Vec2f(0.5f, 0)}, false, 0},
        {"too few outline points", {Vec2f(1, 1), Vec2f(-1, -1)}, {Vec2f(0, 0), Vec2f(0, 0.5f), Vec2f(0.5f, 0)}, false,
         0},
    };
    for (const Case& c : cases) {
        std::vector<ClipPoint> out;
        // The result must agree with the list: true comes with a polygon, false with an empty one.
        ASSERT_EQ(ClipToTriangle(c.outline, c.triangle, &out), c.piece) << c.what;
        if (!c.piece) {
            EXPECT_TRUE(out.empty()) << c.what;
            continue;
        }
        ASSERT_GE(out.size(), 3u) << c.what;
        // Wound clockwise in (x, z), so a fan faces +y.
        EXPECT_LT(Area(out), 0.0) << c.what;
        if (c.area > 0) {
            // The sign is turned round because a clockwise piece has a negative area.
            EXPECT_NEAR(-Area(out), c.area, 1e-5) << c.what;
        }
    }
}

} // namespace
