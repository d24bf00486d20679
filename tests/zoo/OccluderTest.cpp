// Scenery that fades while the avatar is behind it: its box, its alpha over time, its sphere,
// and the list of every occluder alive.
#include "support/ZooFixture.h"

#include "core/maths/Matrix.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "world/levels/Level.h"
#include "zoo/view/Occluder.h"
#include "zoo/items/PetPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Adds nothing to Occluder but a type name, so what the tests see is the base class's own
// behaviour.
class Screen : public Occluder
{
public:
    const char* GetTypeName() const override { return "screen"; }
};

// The box behind a tree at the origin: the camera looks along -z.
const BoundingBox BEHIND(-0.5f, 0.5f, 0.0f, 1.0f, -15.0f, -1.0f);

// Gives each test a loaded zoo and one screen that has both a solid, the crate, and a box behind
// it. Some checks go by the box and others by the solid.
class OccluderTest : public ZooTest
{
protected:
    void SetUp() override
    {
        ZooTest::SetUp();
        LoadZoo();
        AllowLongFrames();
        screen->SetSolid(LoadSolidComponent("crate.comp"));
        screen->SetBox(BEHIND);
    }
    // The avatar (radius 0.4) standing at (x, 0, z).
    void StandAt(const float x, const float z) { Avatar()->SetOrientation(Orientation(x, 0, z, 0, 0, 0)); }
    // A frame of play as the occluder sees it: made opaque, met by the avatar while it stands
    // behind, drawn.
    void PlayFrame(const bool behind)
    {
        // The reset has to come before the collision, or it would wipe out the fade just asked
        // for. It only sets which way the alpha is heading; the alpha itself moves a little with
        // each frame.
        Occluder::MakeAllOpaque();
        if (behind) {
            screen->OnPlayerCollision(Avatar());
        }
        Step(0.05);
        screen->Draw();
    }

    RCPtr<Screen> screen = new Screen;
};

TEST_F(OccluderTest, ItFadesWhileTheAvatarIsInsideItsBoxAndTouchingIsNotInside)
{
    struct Case
    {
        const char* name;
        float x, z;
        bool fades;
    };
    // The avatar's radius of 0.4 decides the close cases. At z = -15.3 it reaches to -14.9, inside
    // the box's end at -15. At z = -0.6 it reaches exactly -1.0, the front face, and at x = 0.9
    // exactly 0.5, the side, and touching doesn't count.
    const Case cases[] = {
        {"behind the trunk", 0.0f, -3.0f, true},
        {"at the far end", 0.3f, -15.3f, true},
        {"touching the box's front", 0.0f, -0.6f, false},
        {"beside the box", 0.9f, -3.0f, false},
        {"in front", 0.0f, 3.0f, false},
    };
    for (const Case& c : cases) {
        // Fading stays set until it is reset, so without this line one case would leak into the
        // next.
        screen->SetOpaque(true);
        StandAt(c.x, c.z);
        screen->OnPlayerCollision(Avatar());
        EXPECT_EQ(screen->IsFading(), c.fades) << c.name;
    }
    screen->SetOpaque(true);
    // A null player is accepted and changes nothing.
    screen->OnPlayerCollision(nullptr);
    EXPECT_FALSE(screen->IsFading());
    // As constructed, the box is empty.
    const RCPtr<Screen> fresh = new Screen;
    StandAt(0.0f, 0.0f);
    fresh->OnPlayerCollision(Avatar());
    EXPECT_FALSE(fresh->IsFading());
}

TEST_F(OccluderTest, ItFadesWhileItStandsBetweenTheEyeAndTheAvatar)
{
    // The crate, 1 x 1 x 1 on the floor round the origin; the eye up and back along +z as the
    // play camera's is.
    struct Case
    {
        const char* name;
        Vec3f eye;
        Vec3f avatar;
        int room;
        bool fades;
    };
    // Straight behind, the line of sight crosses z = 0 at a height of about 0.77, under the
    // crate's top at 1. With the avatar at x = 0.7 the line to its centre just misses the crate,
    // but the line to its near side doesn't. From an eye at height 10 the line is still at about
    // 2.8 over the crate's back edge, so it passes above.
    const Case cases[] = {
        {"straight behind it", Vec3f(0, 2, 10), Vec3f(0, 0.4f, -3), 0, true},
        {"behind its edge, a side of the avatar hidden", Vec3f(0, 2, 10), Vec3f(0.7f, 0.4f, -3), 0, true},
        {"behind it but off to the side", Vec3f(0, 2, 10), Vec3f(3, 0.4f, -3), 0, false},
        {"in front of it", Vec3f(0, 2, 10), Vec3f(0, 0.4f, 3), 0, false},
        {"seen over its top", Vec3f(0, 10, 10), Vec3f(0, 0.4f, -4), 0, false},
        {"behind it, in another room", Vec3f(0, 2, 10), Vec3f(0, 0.4f, -3), 1, false},
    };
    screen->SetRoomId(0);
    screen->SetOrientation(Orientation());
    for (const Case& c : cases) {
        screen->SetOpaque(true);
        // Only occluders in the room passed in are considered; the last case repeats the first
        // with room 1 and must not fade.
        Occluder::FadeThoseHiding(c.room, c.eye, BoundingSphere(c.avatar, 0.4f));
        EXPECT_EQ(screen->IsFading(), c.fades) << c.name;
    }
}

TEST_F(OccluderTest, ItFadesToATenthInNineTenthsOfASecondAndBackOnceTheAvatarHasLeft)
{
    StandAt(0.0f, -3.0f);
    // Alpha changes by 1 a second, so a frame of 0.05 s takes it from 1 to 0.95, and the 18 frames
    // up to the next check take it to 0.1.
    PlayFrame(true);
    EXPECT_NEAR(screen->GetAlpha(), 0.95f, 1e-4f);
    for (int frame = 1; frame < 18; ++frame) {
        PlayFrame(true);
    }
    EXPECT_NEAR(screen->GetAlpha(), 0.1f, 1e-4f);
    // Twenty more frames behind the screen show that 0.1 is the floor.
    for (int frame = 0; frame < 20; ++frame) {
        PlayFrame(true);
    }
    EXPECT_FLOAT_EQ(screen->GetAlpha(), 0.1f);
    // The record is emptied so that the colours and draws checked below belong to the next frame
    // alone.
    m_gl->Clear();
    PlayFrame(false);
    EXPECT_NEAR(screen->GetAlpha(), 0.15f, 1e-4f);
    // Drawn blended in its alpha, the blending switched off again.
    const std::vector<RecordingGL::Call> colours = m_gl->Named("SetColour");
    ASSERT_FALSE(colours.empty());
    EXPECT_NEAR(colours.front().args[3], 0.15f, 1e-4f);
    EXPECT_GT(m_gl->Count("DrawTriList"), 0);
    EXPECT_EQ(TovuGL::GetFlags() & TovuGL::BLENDING, 0);
    // With the frame above, 17 frames raise the alpha from 0.1 by 0.85 to 0.95. Of the two after
    // that, the first reaches 1 and the second shows that it stops there.
    for (int frame = 1; frame < 17; ++frame) {
        PlayFrame(false);
    }
    EXPECT_NEAR(screen->GetAlpha(), 0.95f, 1e-4f);
    PlayFrame(false);
    PlayFrame(false);
    EXPECT_FLOAT_EQ(screen->GetAlpha(), 1.0f);
}

TEST_F(OccluderTest, ItsSphereIsTheSolidsOrWhereThatHasNoRadiusTheBoxs)
{
    const BoundingSphere* solid = screen->GetSolid()->GetBoundingSphere();
    screen->UpdateBoundingSphere(Matrix::Identity());
    EXPECT_EQ(*screen->GetBoundingSphere(), *solid);
    EXPECT_GT(screen->GetBoundingSphere()->GetRadius(), 0.0f);

    const RCPtr<Screen> bare = new Screen;
    bare->UpdateBoundingSphere(Matrix::Identity());
    EXPECT_EQ(bare->GetBoundingSphere()->GetRadius(), 0.0f) << "an empty box has no sphere";
    bare->SetBox(BoundingBox(0, 2, 0, 2, 0, 2));
    bare->UpdateBoundingSphere(Matrix::Identity());
    // The box's sphere is centred in its middle with half its diagonal as radius: sides of 2 give
    // the square root of 1 + 1 + 1.
    EXPECT_EQ(*bare->GetBoundingSphere(), BoundingSphere(Vec3f(1, 1, 1), std::sqrt(3.0f)));
}

TEST_F(OccluderTest, AnOccluderLeavesTheListWhenDestroyedAndTheRestAreMadeOpaque)
{
    // The fixture's own screen is already listed, so counts are compared with this starting
    // number.
    const size_t before = Occluder::GetCount();
    // Holding the reference through a unique_ptr lets the test drop it, and so destroy the
    // occluder, at a chosen moment.
    auto first = std::make_unique<RCPtr<Screen>>(new Screen);
    const RCPtr<Screen> second = new Screen;
    EXPECT_EQ(Occluder::GetCount(), before + 2);
    (*first)->SetOpaque(false);
    second->SetOpaque(false);
    first.reset();
    EXPECT_EQ(Occluder::GetCount(), before + 1);
    // This walks the list after one occluder has gone; an entry left behind would point at freed
    // memory.
    Occluder::MakeAllOpaque();
    EXPECT_FALSE(second->IsFading());
}

} // namespace
