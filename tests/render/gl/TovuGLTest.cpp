/*
 * Tests the static front end TovuGL by installing a RecordingGL behind it and comparing the calls
 * that come through. The front end keeps state of its own: cached flags with a stack of saved
 * ones, the viewport, a pending backdrop, draw counts and the current draw kind. That state is
 * shared by the whole process, so tests that change the depth mask, set a watcher or leave a
 * backdrop pending put things back before they end. The last two tests run the front end with no
 * renderer and the OpenGL renderer's Flip on its own.
 */
#include "support/RecordingGL.h"

#include "core/maths/Colour.h"
#include "core/maths/Vec3f.h"
#include "render/gl/TovuGL.h"
#include "render/gl/TovuGLOpenGL.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Tovu;
using TovuTest::RecordingGL;

namespace
{

// Gives each test a new recorder and uninstalls it afterwards, so no test reads calls recorded in
// another.
class TovuGLFrontEnd : public ::testing::Test
{
protected:
    void SetUp() override { gl = RecordingGL::Install(); }
    void TearDown() override { TovuGL::SetImpl(nullptr); }

    // The Enable and Disable calls that reached the renderer, as signed flags (- for Disable).
    std::vector<int> FlagCalls() const
    {
        // The sign can carry the direction because no flag is 0: DEPTH_TEST is 1, LIGHTING 2 and
        // BLENDING 4. Turning blending on and then off gives {4, -4}.
        std::vector<int> flags;
        for (const RecordingGL::Call& call : gl->Calls()) {
            if (call.name == "Enable") {
                flags.push_back(int(call.args[0]));
            } else if (call.name == "Disable") {
                flags.push_back(-int(call.args[0]));
            }
        }
        return flags;
    }

    // The front end holds a second reference while this recorder is installed. The test's own
    // reference keeps the recorded calls readable after another renderer takes its place.
    RCPtr<RecordingGL> gl;
};

TEST_F(TovuGLFrontEnd, FlagCacheLetsOnlyChangesThrough)
{
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::Disable(TovuGL::LIGHTING);
    TovuGL::Disable(TovuGL::BLENDING);
    TovuGL::Disable(TovuGL::BLENDING);
    // Five calls go in and two come out: the repeated Enable and Disable change nothing, nor does
    // disabling lighting that is already off.
    EXPECT_EQ(FlagCalls(), (std::vector<int>{4, -4}));
    EXPECT_EQ(TovuGL::GetFlags(), 0);
}

TEST_F(TovuGLFrontEnd, PopAttribRestoresAllThreeFlagsWhateverTheMask)
{
    TovuGL::Enable(TovuGL::DEPTH_TEST);
    // Clear empties the record but not the front end's flags, so the depth test is still on and is
    // what PushAttrib saves.
    gl->Clear();
    TovuGL::PushAttrib(TovuGL::DEPTH_TEST | TovuGL::LIGHTING);
    TovuGL::Disable(TovuGL::DEPTH_TEST);
    TovuGL::Enable(TovuGL::LIGHTING);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::PopAttrib();
    // The first three calls are the test's own: -1, 2, 4. The pop then sends 1, -2, -4, one for
    // each flag that differs from the saved set. Blending is switched off too, although the pushed
    // mask, 1 | 2 = 3, leaves it out.
    EXPECT_EQ(FlagCalls(), (std::vector<int>{-1, 2, 4, 1, -2, -4}));
    EXPECT_EQ(TovuGL::GetFlags(), TovuGL::DEPTH_TEST);
    EXPECT_EQ(gl->Named("PushAttrib").at(0).args, std::vector<float>{3});
    // The flags go back through Enable and Disable first, and the renderer's own PopAttrib comes
    // last.
    EXPECT_EQ(gl->Names().back(), "PopAttrib");
    EXPECT_EQ(TovuGL::GetAttribDepth(), 0);
}

TEST_F(TovuGLFrontEnd, NestedAttribsUnwindInOrder)
{
    TovuGL::PushAttrib(TovuGL::ALL_FLAGS);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::PushAttrib(TovuGL::ALL_FLAGS);
    TovuGL::Enable(TovuGL::LIGHTING);
    TovuGL::PopAttrib();
    // The inner pop undoes the lighting alone, as blending was already on when the second set was
    // saved.
    EXPECT_EQ(TovuGL::GetFlags(), TovuGL::BLENDING);
    TovuGL::PopAttrib();
    EXPECT_EQ(TovuGL::GetFlags(), 0);
}

TEST_F(TovuGLFrontEnd, PopAttribWithNothingSavedChangesNoFlag)
{
    TovuGL::Enable(TovuGL::LIGHTING);
    gl->Clear();
    TovuGL::PopAttrib();
    // The unmatched call is still passed to the renderer; it is the front end's flags that stay as
    // they were.
    EXPECT_EQ(gl->Names(), std::vector<std::string>{"PopAttrib"});
    EXPECT_EQ(TovuGL::GetFlags(), TovuGL::LIGHTING);
}

TEST_F(TovuGLFrontEnd, InitClearsTheCache)
{
    TovuGL::Enable(TovuGL::BLENDING);
    // Without Init the second Enable would be dropped as no change. The Clear after it removes
    // whatever Init itself sent, leaving the one call under test.
    TovuGL::Init();
    gl->Clear();
    TovuGL::Enable(TovuGL::BLENDING);
    EXPECT_EQ(FlagCalls(), std::vector<int>{4});
}

TEST_F(TovuGLFrontEnd, SetImplReleasesTheOldRenderer)
{
    RCPtr<RecordingGL> second = new RecordingGL;
    // One reference is the test's and one the front end's. Installing the second renderer must
    // drop the latter, or the old renderer would never be freed.
    EXPECT_EQ(gl->GetRefCount(), 2);
    TovuGL::SetImpl(second);
    EXPECT_EQ(gl->GetRefCount(), 1);
    EXPECT_EQ(second->GetRefCount(), 2);
    TovuGL::Translate(1, 2, 3);
    EXPECT_EQ(gl->Count("Translate"), 0);
    EXPECT_EQ(second->Named("Translate").at(0).args, (std::vector<float>{1, 2, 3}));
}

// The viewport the front end answers with (which sizes what text draws of its glyphs) is the one
// given to the renderer now installed, none after another is installed.
TEST_F(TovuGLFrontEnd, TheViewportIsTheInstalledRenderersLast)
{
    // Turned into a vector so that one comparison covers all four numbers and a failure prints
    // them.
    const auto show = [](const ViewportRect& v) {
        return std::vector<int>{v.x, v.y, v.width, v.height};
    };
    EXPECT_EQ(show(TovuGL::GetViewport()), (std::vector<int>{0, 0, 0, 0}));
    TovuGL::Viewport(0, 0, 800, 600);
    TovuGL::Viewport(10, 20, 300, 200);
    EXPECT_EQ(show(TovuGL::GetViewport()), (std::vector<int>{10, 20, 300, 200}));
    EXPECT_EQ(gl->Named("Viewport").back().args, (std::vector<float>{10, 20, 300, 200}));
    // The viewport belongs to the renderer it was given to, so a new one starts from zeros and
    // does not inherit 300 by 200.
    TovuGL::SetImpl(new RecordingGL);
    EXPECT_EQ(show(TovuGL::GetViewport()), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(TovuGLFrontEnd, MouseToWorldCopiesTheRenderersPoint)
{
    gl->SetMouseToWorldResult(1.5f, -2.0f, -5.0f);
    const Vec3f p = TovuGL::MouseToWorld(10, 20);
    EXPECT_EQ((std::vector<float>{p.x, p.y, p.z}), (std::vector<float>{1.5f, -2.0f, -5.0f}));
    EXPECT_EQ(gl->Named("MouseToWorld").at(0).args, (std::vector<float>{10, 20}));
}

// Draws one quad and keeps the flags it was drawn with.
class QuadBackdrop : public TovuGL::Backdrop
{
public:
    // Blending is switched on so that this quad is itself a draw that shows what is behind it. If
    // the backdrop still counted as pending while it draws, the quad would bring it out again; a
    // drawn count of 1 in the tests rules that out.
    void DrawBackdrop() override
    {
        ++drawn;
        flags = TovuGL::GetFlags();
        TovuGL::Enable(TovuGL::BLENDING);
        TovuGL::DrawQuad(TovuGL::Quad{});
        TovuGL::Disable(TovuGL::BLENDING);
    }

    int drawn = 0;
    // No combination of flags gives -1, so it marks a backdrop that was never drawn.
    int flags = -1;
};

// The backdrop's calls (BeginBackdrop to EndBackdrop) as "backdrop", "after"; the other calls by
// name, without the flags and depth mask that set up each case.
std::vector<std::string> NamesAround(const RecordingGL& gl)
{
    std::vector<std::string> names;
    // True between the two backdrop calls, where names are dropped, so a test sees where the
    // backdrop came but not what it drew.
    bool inside = false;
    for (const std::string& name : gl.Names()) {
        if (name == "BeginBackdrop" || name == "EndBackdrop") {
            inside = name == "BeginBackdrop";
            names.push_back(name == "BeginBackdrop" ? "backdrop" : "after");
        } else if (!inside && name != "Enable" && name != "Disable" && name != "SetDepthMask") {
            names.push_back(name);
        }
    }
    return names;
}

TEST_F(TovuGLFrontEnd, ABackdropWaitsBehindOpaqueDrawsUntilADrawWouldShowWhatIsBehind)
{
    // Each entry changes a single thing from the opaque state, so each condition is shown to be
    // enough by itself to bring the backdrop out.
    const std::vector<std::pair<std::string, std::function<void()>>> shows = {
        {"blending", [] { TovuGL::Enable(TovuGL::BLENDING); }},
        {"no depth test", [] { TovuGL::Disable(TovuGL::DEPTH_TEST); }},
        {"no depth writes", [] { TovuGL::SetDepthMask(false); }},
    };
    for (const auto& [name, show] : shows) {
        SCOPED_TRACE(name);
        // The previous case may have left blending on or the depth test off, and Init clears the
        // cached flags before the opaque state is set up again.
        TovuGL::Init();
        TovuGL::Enable(TovuGL::DEPTH_TEST);
        gl->Clear();
        QuadBackdrop sky;
        // The front end is handed the address of a local, so the backdrop has to be drawn or
        // cancelled before the pass ends. Here the first quad after show() uses it up, and the
        // second quad finds none pending.
        TovuGL::SetPendingBackdrop(&sky);
        TovuGL::DrawTriList(TovuGL::TriangleList(1));
        TovuGL::DrawQuadList(TovuGL::QuadList(1));
        EXPECT_EQ(sky.drawn, 0) << "opaque, depth-tested and writing depth: they hide what they cover";
        show();
        TovuGL::DrawQuad(TovuGL::Quad{});
        TovuGL::DrawQuad(TovuGL::Quad{});
        EXPECT_EQ(sky.drawn, 1);
        EXPECT_THAT(NamesAround(*gl), testing::ElementsAre("DrawTriList", "DrawQuadList", "backdrop", "after",
                                                           "DrawQuad", "DrawQuad"));
        // Undoes the third case, so that depth writes are on for the tests that follow.
        TovuGL::SetDepthMask(true);
    }
}

TEST_F(TovuGLFrontEnd, ABackdropIsDrawnWithTheFlagsOfWhenItWasSetAndPutsBackThoseOfTheDraw)
{
    TovuGL::Enable(TovuGL::DEPTH_TEST);
    TovuGL::Enable(TovuGL::LIGHTING);
    QuadBackdrop sky;
    TovuGL::SetPendingBackdrop(&sky);
    TovuGL::Disable(TovuGL::LIGHTING);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::SetDepthMask(false);
    gl->Clear();
    TovuGL::DrawTriList(TovuGL::TriangleList(1));
    // The backdrop was set with flags 1 | 2 = 3 and the draw came with 1 | 4 = 5. It must see 3,
    // and the draw must have 5 again afterwards.
    EXPECT_EQ(sky.flags, TovuGL::DEPTH_TEST | TovuGL::LIGHTING);
    // Between BeginBackdrop and the backdrop's draw: the flags and depth mask set back.
    const std::vector<std::string> names = gl->Names();
    // Stops the test here if too few calls were recorded, before names is indexed.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "BeginBackdrop");
    // The Clear above removed the test's own call with false, so the first mask recorded is the
    // backdrop's, turned back on as it was when the backdrop was set.
    EXPECT_EQ(gl->Named("SetDepthMask").at(0).args, std::vector<float>{1});
    EXPECT_EQ(TovuGL::GetFlags(), TovuGL::DEPTH_TEST | TovuGL::BLENDING) << "the renderer's own are back";
    // The depth mask the draw had set is what counts for the next backdrop.
    TovuGL::Disable(TovuGL::BLENDING);
    QuadBackdrop next;
    TovuGL::SetPendingBackdrop(&next);
    // Blending is off and the depth test on, so the depth mask alone decides. If the false set
    // before the first backdrop had not been put back, this draw would count as opaque and next
    // would stay undrawn.
    TovuGL::DrawTriList(TovuGL::TriangleList(1));
    EXPECT_EQ(next.drawn, 1);
    TovuGL::SetDepthMask(true);
}

TEST_F(TovuGLFrontEnd, ABackdropIsDrawnBeforeTheViewChangesOrTheFrameIsRead)
{
    // Room for the single pixel of the 1 by 1 screenshot, three bytes. The lambda refers to this
    // vector, so it must outlive the loop.
    std::vector<unsigned char> shot(3);
    const std::vector<std::pair<std::string, std::function<void()>>> firsts = {
        {"Viewport", [] { TovuGL::Viewport(0, 0, 1, 1); }},
        {"SetPerspectiveProjection", [] { TovuGL::SetPerspectiveProjection(45, 1.5f); }},
        {"SetMatrixMode", [] { TovuGL::SetMatrixMode(TovuGL::PROJECTION); }},
        {"GetScreenshot", [&shot] { TovuGL::GetScreenshot(shot.data(), 1, 1); }},
        {"Flip", [] { TovuGL::Flip(); }},
        {"InitFrame", [] { TovuGL::InitFrame(0, 0, 0); }},
    };
    for (const auto& [name, first] : firsts) {
        SCOPED_TRACE(name);
        gl->Clear();
        QuadBackdrop sky;
        TovuGL::SetPendingBackdrop(&sky);
        first();
        // The exact sequence matters: the backdrop is finished before the call itself reaches the
        // renderer, so it is drawn in the old view or into the frame being read or shown.
        EXPECT_THAT(NamesAround(*gl), testing::ElementsAre("backdrop", "after", name));
    }
    gl->Clear();
    QuadBackdrop sky;
    TovuGL::SetPendingBackdrop(&sky);
    TovuGL::SetMatrixMode(TovuGL::TEXTURE);
    TovuGL::SetMatrixMode(TovuGL::MODELVIEW);
    EXPECT_EQ(sky.drawn, 0) << "only the projection changes the view";
    TovuGL::SetPendingBackdrop(nullptr);
    // With the depth test off the quad would bring out a pending backdrop, and DrawPendingBackdrop
    // asks for it outright. Neither may reach the cancelled one.
    TovuGL::Disable(TovuGL::DEPTH_TEST);
    TovuGL::DrawQuad(TovuGL::Quad{});
    TovuGL::DrawPendingBackdrop();
    EXPECT_EQ(sky.drawn, 0) << "cancelled";
}

// Every draw call counts once; it counts as see-through unless it is depth-tested and writes
// depth unblended, and a backdrop it brings out adds none of the backdrop's own draws.
TEST_F(TovuGLFrontEnd, DrawsAreCountedAndThoseThatShowWhatIsBehindApart)
{
    struct Case {
        const char* name;
        std::function<void()> state;
        // How many of the four draws below should count as see-through.
        unsigned seeThrough;
    };
    const std::vector<Case> table{
        {"opaque", [] {}, 0},
        {"blending", [] { TovuGL::Enable(TovuGL::BLENDING); }, 4},
        {"no depth test", [] { TovuGL::Disable(TovuGL::DEPTH_TEST); }, 4},
        {"no depth writes", [] { TovuGL::SetDepthMask(false); }, 4},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        TovuGL::Init();
        TovuGL::Enable(TovuGL::DEPTH_TEST);
        QuadBackdrop sky;
        TovuGL::SetPendingBackdrop(&sky);
        c.state();
        // The counts are compared as differences, so what earlier draws added does not matter.
        const TovuGL::DrawCounts before = TovuGL::GetDrawCounts();
        TovuGL::DrawQuad(TovuGL::Quad{});
        TovuGL::DrawQuadList(TovuGL::QuadList(1));
        TovuGL::DrawTriList(TovuGL::TriangleList(1));
        TovuGL::DrawColouredTriList(TovuGL::TriangleList(1), std::vector<Colour>(3));
        const TovuGL::DrawCounts after = TovuGL::GetDrawCounts();
        // The backdrop draws a quad of its own with blending on. Counted, it would make 5 draws
        // and 5 see-through ones in the last three cases.
        EXPECT_EQ(after.draws - before.draws, 4u);
        EXPECT_EQ(after.seeThrough - before.seeThrough, c.seeThrough);
        EXPECT_EQ(sky.drawn, c.seeThrough > 0 ? 1 : 0);
        // In the opaque case nothing brought the backdrop out, so it is still pending and would be
        // left pointing at a local that is about to go.
        TovuGL::SetPendingBackdrop(nullptr);
        TovuGL::Disable(TovuGL::BLENDING);
        TovuGL::SetDepthMask(true);
    }
}

// The kinds a watcher was told of, in order.
std::vector<std::string> g_kindsTold;
// A free function has nowhere of its own to keep what it hears, so it uses a global, which the
// test empties before each case.
void TellKind(const std::string& kind) { g_kindsTold.push_back(kind); }

// A backdrop whose draw names itself, as the sky's meshes do.
class NamedBackdrop : public QuadBackdrop
{
public:
    void DrawBackdrop() override
    {
        // The name is set while the backdrop is being drawn, so a watcher hears "backdrop" first
        // and this name after it.
        TovuGL::SetDrawKind("skybox.leaf");
        QuadBackdrop::DrawBackdrop();
    }
};

// A watcher hears of each change of kind before the draws it names: the backdrop's draws under
// its own name, whatever kind brought it out, and that kind again after it.
TEST_F(TovuGLFrontEnd, AWatcherHearsEachNewKindAndTheBackdropsDrawsApart)
{
    struct Case {
        const char* name;
        bool namesItself;
        std::vector<std::string> told;
    };
    // "floor" is set twice and told once. "shadows" is told when it is set, then again after the
    // backdrop that its blended draw brings out, because the kind has changed in between.
    const std::vector<Case> table{
        {"unnamed backdrop", false, {"floor", "shadows", "backdrop", "shadows", "HUD"}},
        {"named backdrop", true, {"floor", "shadows", "backdrop", "skybox.leaf", "shadows", "HUD"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        g_kindsTold.clear();
        TovuGL::Init();
        TovuGL::Enable(TovuGL::DEPTH_TEST);
        TovuGL::SetDrawKindWatcher(&TellKind);
        QuadBackdrop unnamed;
        NamedBackdrop named;
        TovuGL::SetPendingBackdrop(c.namesItself ? &named : &unnamed);
        TovuGL::SetDrawKind("floor");
        TovuGL::DrawTriList(TovuGL::TriangleList(1));
        TovuGL::SetDrawKind("floor");
        TovuGL::DrawTriList(TovuGL::TriangleList(1));
        TovuGL::SetDrawKind("shadows");
        TovuGL::Enable(TovuGL::BLENDING);
        TovuGL::DrawTriList(TovuGL::TriangleList(1));
        // No draw follows, yet "HUD" is expected, so a watcher is told when the kind is set and
        // not when something is drawn with it.
        TovuGL::SetDrawKind("HUD");
        EXPECT_EQ(g_kindsTold, c.told);
        // Also keeps later tests from adding to the list through a watcher left behind.
        TovuGL::SetDrawKindWatcher(nullptr);
        TovuGL::SetDrawKind("walls");
        EXPECT_EQ(g_kindsTold, c.told) << "no watcher, no calls";
        TovuGL::Disable(TovuGL::BLENDING);
    }
}

TEST_F(TovuGLFrontEnd, ColouredTrianglesReachTheRendererWithTheirColours)
{
    const TovuGL::TriangleList triangles = {
        {{TovuGL::Vertex(0, 0, 0, 0, 0, 0, 1, 0), TovuGL::Vertex(1, 0, 0, 1, 0, 0, 1, 0),
          TovuGL::Vertex(0, 0, 1, 0, 1, 0, 1, 0)}},
        {{TovuGL::Vertex(2, 0, 0, 0, 0, 0, 1, 0), TovuGL::Vertex(3, 0, 0, 1, 0, 0, 1, 0),
          TovuGL::Vertex(2, 0, 1, 0, 1, 0, 1, 0)}}};
    const std::vector<Colour> colours = {Colour(1, 0, 0, 1),       Colour(0, 1, 0, 0.5f),  Colour(0, 0, 1, 0.25f),
                                         Colour(0.5f, 0.5f, 1, 1), Colour(0.5f, 0.5f, 1, 1), Colour(0.5f, 0.5f, 1, 1)};
    TovuGL::DrawColouredTriList(triangles, colours);
    ASSERT_EQ(gl->Names(), std::vector<std::string>{"DrawColouredTriList"});
    const RecordingGL::Call& call = gl->Calls()[0];
    // Each vertex is recorded as 8 numbers, 48 for the two triangles. The recorded order is
    // position, normal, texture coordinates, while the constructor takes the texture coordinates
    // before the normal: the second vertex, Vertex(1, 0, 0, 1, 0, 0, 1, 0), shows as 1, 0, 0, 0,
    // 1, 0, 1, 0.
    EXPECT_EQ(call.args, (std::vector<float>{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1,
                                             2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 1, 0, 2, 0, 1, 0, 1, 0, 0, 1}));
    // One colour for each vertex, in the same order and with its alpha, so 6 * 4 = 24 numbers.
    EXPECT_EQ(call.colours, (std::vector<float>{1, 0, 0, 1, 0, 1, 0, 0.5f, 0, 0, 1, 0.25f, 0.5f, 0.5f, 1, 1,
                                                0.5f, 0.5f, 1, 1, 0.5f, 0.5f, 1, 1}));
}

TEST(TovuGLWithoutRenderer, CallsDoNothing)
{
    TovuGL::SetImpl(nullptr);
    // The flags an earlier test of the process left on stay as they are.
    const int others = TovuGL::GetFlags() & ~TovuGL::BLENDING;
    TovuGL::Enable(TovuGL::BLENDING);
    // The cache works without a renderer: the flag is remembered although there is nothing to pass
    // it to.
    EXPECT_EQ(TovuGL::GetFlags(), others | TovuGL::BLENDING);
    const Vec3f p = TovuGL::MouseToWorld(1, 1);
    EXPECT_EQ((std::vector<float>{p.x, p.y, p.z}), (std::vector<float>{0, 0, 0}));
    TovuGL::Disable(TovuGL::BLENDING);
    EXPECT_EQ(TovuGL::GetFlags(), others);
}

TEST(TovuGLOpenGLFlip, SwapsThroughTheFunctionItWasGiven)
{
    TovuGLOpenGL renderer;
    // Called directly and not through the front end, so this needs no installed renderer.
    renderer.Flip(); // no function yet: nothing happens
    int swaps = 0;
    renderer.SetSwapFunction([&swaps] { ++swaps; });
    renderer.Flip();
    renderer.Flip();
    EXPECT_EQ(swaps, 2);
}

} // namespace
