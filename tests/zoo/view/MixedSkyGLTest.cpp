// The shipped day and night boxes drawn as one mixed box by the real renderer show what the
// night box drawn over the day box shows, at every share of the day the clock gives.
#include "support/ScreenPixel.h"
#include "support/ShippedWindowTest.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "zoo/view/MixedSkyBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
// Two roundings apart: the blend's of the framebuffer's levels, the mix's of the texels.
constexpr int MOST_LEVELS = 2;

class MixedSkyGLTest : public ShippedWindowTest<WIDTH, HEIGHT>
{
protected:
    static void SetUpTestSuite()
    {
        ShippedWindowTest::SetUpTestSuite();
        RegisterSceneComponentTypes();
    }

    // A view from the boxes' centre across a corner and down to the ground round the zoo, the
    // sky's flags set as it draws itself, under the given colour.
    static std::vector<unsigned char> Drawn(const Colour& colour, const std::function<void()>& draw)
    {
        TovuGL::InitFrame(0.0f, 0.0f, 0.0f);
        TovuGL::SetMatrixMode(TovuGL::MODELVIEW);
        TovuGL::SetIdentity();
        TovuGL::RotateX(12.0f);
        TovuGL::RotateY(35.0f);
        TovuGL::Disable(TovuGL::LIGHTING);
        TovuGL::Enable(TovuGL::DEPTH_TEST);
        TovuGL::SetDepthMask(false);
        Engine::Instance()->PushAbsoluteColour(colour.r, colour.g, colour.b, colour.a);
        draw();
        Engine::Instance()->PopColour();
        TovuGL::SetDepthMask(true);
        return Shot();
    }
};

TEST_F(MixedSkyGLTest, ShowsTheNightBoxOverTheDayBoxAtEveryShare)
{
    const RCPtr<SolidComponent> day = LoadSolidComponent("skybox.comp");
    const RCPtr<SolidComponent> night = LoadSolidComponent("nightbox.comp");
    ASSERT_TRUE(day && night);
    MixedSkyBox mixed;
    ASSERT_TRUE(mixed.Load(day, night));
    // Dusk's colour is the day's lighting dimmed; one share after another, as the clock moves
    // them, and back, so that a texture mixed for an earlier share cannot pass for a later one.
    const Colour dimmed(0.9f, 0.8f, 0.7f, 1.0f);
    for (const float share : {0.5f, 0.9f, 0.1f, 0.004f, 0.996f, 0.5f}) {
        SCOPED_TRACE("day's share " + std::to_string(share));
        const std::vector<unsigned char> layered = Drawn(dimmed, [&] {
            TovuGL::PushAttrib(TovuGL::ALL_FLAGS);
            TovuGL::Enable(TovuGL::BLENDING);
            day->Draw();
            Engine::Instance()->PushColour(1.0f, 1.0f, 1.0f, 1.0f - share);
            night->Draw();
            Engine::Instance()->PopColour();
            TovuGL::PopAttrib();
        });
        const std::vector<unsigned char> one = Drawn(dimmed, [&] { mixed.Draw(share); });
        int worst = 0;
        int differing = 0;
        for (size_t i = 0; i < one.size(); ++i) {
            const int levels = std::abs(int(one[i]) - int(layered[i]));
            worst = std::max(worst, levels);
            differing += levels > 0 ? 1 : 0;
        }
        EXPECT_LE(worst, MOST_LEVELS) << differing << " channels differ";
        // The view is all sky and ground: nothing of the clear colour shows.
        const Rgb centre = PixelAt(one, WIDTH, WIDTH / 2, HEIGHT / 2);
        EXPECT_GT(centre.r + centre.g + centre.b, 60);
    }
}

} // namespace
