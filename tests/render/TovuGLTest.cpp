/*
 * Checks the static front end TovuGL against a renderer that records the calls it receives, so a
 * test can compare what was asked for with what came through. The fixture installs a recorder
 * before a test and removes it afterwards; in between, the tests read the recorder's call list and
 * the front end's flag cache. That cache outlives a single test, and it decides whether a flag
 * call is passed on. The last two tests work without the recorder: one has no renderer at all, the
 * other calls the OpenGL renderer directly.
 */
#include "support/RecordingGL.h"

#include "core/Colour.h"
#include "core/Vec3f.h"
#include "render/TovuGL.h"
#include "render/TovuGLOpenGL.h"

#include <gtest/gtest.h>

using namespace Tovu;
using TovuTest::RecordingGL;

namespace
{

class TovuGLFrontEnd : public ::testing::Test
{
protected:
    void SetUp() override { gl = RecordingGL::Install(); }
    void TearDown() override { TovuGL::SetImpl(nullptr); }

    // The Enable and Disable calls that reached the renderer, as signed flags (- for Disable).
    std::vector<int> FlagCalls() const
    {
        std::vector<int> flags;
        for (const RecordingGL::Call& call : gl->Calls()) {
            if (call.name == "Enable") {
                flags.push_back(int(call.args[0]));
            } else if (call.name == "Disable") {
                // The flags are 1 (depth test), 2 (lighting) and 4 (blending), never 0, so a sign
                // is enough to tell Disable from Enable.
                flags.push_back(-int(call.args[0]));
            }
        }
        return flags;
    }

    // A reference beside the front end's own, so the recorder can still be read after SetImpl has
    // let it go.
    RCPtr<RecordingGL> gl;
};

TEST_F(TovuGLFrontEnd, FlagCacheLetsOnlyChangesThrough)
{
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::Disable(TovuGL::LIGHTING);
    TovuGL::Disable(TovuGL::BLENDING);
    TovuGL::Disable(TovuGL::BLENDING);
    // Three of the five calls change nothing: the repeated Enable, Disable of lighting that was
    // already off, and the repeated Disable.
    EXPECT_EQ(FlagCalls(), (std::vector<int>{4, -4}));
    EXPECT_EQ(TovuGL::GetFlags(), 0);
}

TEST_F(TovuGLFrontEnd, PopAttribRestoresAllThreeFlagsWhateverTheMask)
{
    TovuGL::Enable(TovuGL::DEPTH_TEST);
    // Drops the Enable above from the record, so the list below starts at the first call after
    // PushAttrib.
    gl->Clear();
    TovuGL::PushAttrib(TovuGL::DEPTH_TEST | TovuGL::LIGHTING);
    TovuGL::Disable(TovuGL::DEPTH_TEST);
    TovuGL::Enable(TovuGL::LIGHTING);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::PopAttrib();
    // -1, 2, 4 are the three calls made above; 1, -2, -4 come from PopAttrib. Blending goes off
    // again although the pushed mask, 1 | 2 = 3, does not name it.
    EXPECT_EQ(FlagCalls(), (std::vector<int>{-1, 2, 4, 1, -2, -4}));
    EXPECT_EQ(TovuGL::GetFlags(), TovuGL::DEPTH_TEST);
    EXPECT_EQ(gl->Named("PushAttrib").at(0).args, std::vector<float>{3});
    // The renderer's own PopAttrib comes after the flag calls that bring the cache back.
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
    // The inner pop returns to the state at the second push, where blending was already on and
    // lighting was not.
    EXPECT_EQ(TovuGL::GetFlags(), TovuGL::BLENDING);
    TovuGL::PopAttrib();
    EXPECT_EQ(TovuGL::GetFlags(), 0);
}

TEST_F(TovuGLFrontEnd, PopAttribWithNothingSavedChangesNoFlag)
{
    TovuGL::Enable(TovuGL::LIGHTING);
    gl->Clear();
    TovuGL::PopAttrib();
    // The call is still passed on to the renderer, but with no Enable or Disable around it.
    EXPECT_EQ(gl->Names(), std::vector<std::string>{"PopAttrib"});
    EXPECT_EQ(TovuGL::GetFlags(), TovuGL::LIGHTING);
}

TEST_F(TovuGLFrontEnd, InitClearsTheCache)
{
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::Init();
    gl->Clear();
    TovuGL::Enable(TovuGL::BLENDING);
    // Had Init kept the cached bit, this second Enable would count as a repeat and the list would
    // be empty.
    EXPECT_EQ(FlagCalls(), std::vector<int>{4});
}

TEST_F(TovuGLFrontEnd, SetImplReleasesTheOldRenderer)
{
    RCPtr<RecordingGL> second = new RecordingGL;
    // One reference is the fixture's, the other the front end's.
    EXPECT_EQ(gl->GetRefCount(), 2);
    TovuGL::SetImpl(second);
    EXPECT_EQ(gl->GetRefCount(), 1);
    EXPECT_EQ(second->GetRefCount(), 2);
    TovuGL::Translate(1, 2, 3);
    EXPECT_EQ(gl->Count("Translate"), 0);
    EXPECT_EQ(second->Named("Translate").at(0).args, (std::vector<float>{1, 2, 3}));
}

TEST_F(TovuGLFrontEnd, MouseToWorldCopiesTheRenderersPoint)
{
    gl->SetMouseToWorldResult(1.5f, -2.0f, -5.0f);
    const Vec3f p = TovuGL::MouseToWorld(10, 20);
    EXPECT_EQ((std::vector<float>{p.x, p.y, p.z}), (std::vector<float>{1.5f, -2.0f, -5.0f}));
    EXPECT_EQ(gl->Named("MouseToWorld").at(0).args, (std::vector<float>{10, 20}));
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
    // Must stop the test on failure, since the next line reads the first call without a check.
    ASSERT_EQ(gl->Names(), std::vector<std::string>{"DrawColouredTriList"});
    const RecordingGL::Call& call = gl->Calls()[0];
    // Recorded as position, normal, then texture coordinates, unlike the constructor's order:
    // Vertex(1, 0, 0, 1, 0, 0, 1, 0) becomes 1, 0, 0, 0, 1, 0, 1, 0. Six vertices give 48 numbers.
    EXPECT_EQ(call.args, (std::vector<float>{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1,
                                             2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 1, 0, 2, 0, 1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(call.colours, (std::vector<float>{1, 0, 0, 1, 0, 1, 0, 0.5f, 0, 0, 1, 0.25f, 0.5f, 0.5f, 1, 1,
                                                0.5f, 0.5f, 1, 1, 0.5f, 0.5f, 1, 1}));
}

TEST(TovuGLWithoutRenderer, CallsDoNothing)
{
    TovuGL::SetImpl(nullptr);
    // The flags an earlier test of the process left on stay as they are.
    const int others = TovuGL::GetFlags() & ~TovuGL::BLENDING;
    TovuGL::Enable(TovuGL::BLENDING);
    // The cache follows the call even when there is no renderer to pass it to.
    EXPECT_EQ(TovuGL::GetFlags(), others | TovuGL::BLENDING);
    const Vec3f p = TovuGL::MouseToWorld(1, 1);
    EXPECT_EQ((std::vector<float>{p.x, p.y, p.z}), (std::vector<float>{0, 0, 0}));
    TovuGL::Disable(TovuGL::BLENDING);
    EXPECT_EQ(TovuGL::GetFlags(), others);
}

TEST(TovuGLOpenGLFlip, SwapsThroughTheFunctionItWasGiven)
{
    TovuGLOpenGL renderer;
    renderer.Flip(); // no function yet: nothing happens
    int swaps = 0;
    renderer.SetSwapFunction([&swaps] { ++swaps; });
    renderer.Flip();
    renderer.Flip();
    EXPECT_EQ(swaps, 2);
}

} // namespace
