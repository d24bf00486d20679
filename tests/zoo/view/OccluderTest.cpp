// Scenery that fades while the avatar is behind it: its box, its alpha over time, its sphere,
// the list of every occluder alive, and the see-through parts of a room's scene.
#include "support/ZooFixture.h"

#include "core/maths/Matrix.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/attribs/FadeAttrib.h"
#include "scene/solids/AttribDecorator.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SolidComposite.h"
#include "world/levels/Level.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/view/Occluder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Tovu;
using namespace TovuTest;

namespace
{

class Screen : public Occluder
{
public:
    const char* GetTypeName() const override { return "screen"; }
};

// The box behind a tree at the origin: the camera looks along -z.
const BoundingBox BEHIND(-0.5f, 0.5f, 0.0f, 1.0f, -15.0f, -1.0f);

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
        Occluder::MakeAllOpaque();
        if (behind) {
            screen->OnPlayerCollision(Avatar());
        }
        Step(0.05);
        screen->Draw();
    }
    // The crate under a "fade" decorator, and its fade.
    RCPtr<SolidComponent> LoadFadingCrate(FadeAttrib** fade)
    {
        Write("crate-fade.attr", TextFile(12, {"fade", "crate.comp"}));
        const RCPtr<SolidComponent> crate = LoadSolidComponent("crate-fade.attr");
        auto* decorator = dynamic_cast<AttribDecorator*>(crate.GetPtr());
        *fade = decorator ? dynamic_cast<FadeAttrib*>(decorator->GetAttrib().GetPtr()) : nullptr;
        return crate;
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
    const Case cases[] = {
        {"behind the trunk", 0.0f, -3.0f, true},
        {"at the far end", 0.3f, -15.3f, true},
        {"touching the box's front", 0.0f, -0.6f, false},
        {"beside the box", 0.9f, -3.0f, false},
        {"in front", 0.0f, 3.0f, false},
    };
    for (const Case& c : cases) {
        screen->SetOpaque(true);
        StandAt(c.x, c.z);
        screen->OnPlayerCollision(Avatar());
        EXPECT_EQ(screen->IsFading(), c.fades) << c.name;
    }
    screen->SetOpaque(true);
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
        Occluder::FadeThoseHiding(c.room, c.eye, BoundingSphere(c.avatar, 0.4f));
        EXPECT_EQ(screen->IsFading(), c.fades) << c.name;
    }
}

TEST_F(OccluderTest, ThePartsOfASceneMarkedToFadeFadeWhileTheyHideTheAvatar)
{
    // A scene of a plain crate at x = 5 and, one level down, a crate marked to fade round the
    // origin; the eye up and back along +z as the play camera's is.
    FadeAttrib* fade = nullptr;
    const RCPtr<SolidComponent> marked = LoadFadingCrate(&fade);
    const RCPtr<SolidComponent> plain = LoadSolidComponent("crate.comp");
    ASSERT_TRUE(fade && plain);
    const RCPtr<SolidComposite> scene = new SolidComposite;
    const RCPtr<SolidComposite> group = new SolidComposite;
    plain->GetOrientation() = Orientation(5, 0, 0, 0, 0, 0);
    group->AddChild(marked);
    scene->AddChild(plain);
    scene->AddChild(group);
    scene->CalcBoundingSphere(Matrix::Identity());
    scene->CalcCollisionVolume(Matrix::Identity());
    struct Case
    {
        const char* name;
        Vec3f eye;
        Vec3f avatar;
        bool fades;
    };
    const Case cases[] = {
        {"straight behind it", Vec3f(0, 2, 10), Vec3f(0, 0.4f, -3), true},
        {"behind its edge, a side of the avatar hidden", Vec3f(0, 2, 10), Vec3f(0.7f, 0.4f, -3), true},
        {"behind it but off to the side", Vec3f(0, 2, 10), Vec3f(3, 0.4f, -3), false},
        {"in front of it", Vec3f(0, 2, 10), Vec3f(0, 0.4f, 3), false},
        {"seen over its top", Vec3f(0, 10, 10), Vec3f(0, 0.4f, -4), false},
        {"behind the crate that is not marked", Vec3f(5, 2, 10), Vec3f(5, 0.4f, -3), false},
    };
    for (const Case& c : cases) {
        // Each case finds it the other way, so that it must both start and stop a fade.
        fade->GetFade().SetFading(!c.fades);
        Occluder::FadeSceneryHiding(scene.GetPtr(), c.eye, BoundingSphere(c.avatar, 0.4f));
        EXPECT_EQ(fade->GetFade().IsFading(), c.fades) << c.name;
    }
    // A room without a scene has nothing to fade.
    Occluder::FadeSceneryHiding(nullptr, Vec3f(), BoundingSphere(Vec3f(), 0.4f));
}

TEST_F(OccluderTest, ASceneryPartSeenThroughIsBlendedWithoutWritingDepthAndPutsBackWhatItChanged)
{
    FadeAttrib* fade = nullptr;
    const RCPtr<SolidComponent> crate = LoadFadingCrate(&fade);
    ASSERT_NE(fade, nullptr);
    const int colours = Engine::Instance()->GetColourStackSize();
    m_gl->Clear();
    Step(0.05);
    crate->Draw();
    EXPECT_EQ(m_gl->Count("SetDepthMask"), 0) << "opaque, it draws as the room does";
    fade->GetFade().SetFading(true);
    m_gl->Clear();
    Step(0.05);
    crate->Draw();
    EXPECT_NEAR(fade->GetFade().GetAlpha(), 0.95f, 1e-4f);
    const std::vector<RecordingGL::Call> masks = m_gl->Named("SetDepthMask");
    ASSERT_EQ(masks.size(), 2u);
    EXPECT_EQ(masks.front().args[0], 0.0f) << "no depth while see-through";
    EXPECT_EQ(masks.back().args[0], 1.0f) << "depth again after";
    const std::vector<RecordingGL::Call> set = m_gl->Named("SetColour");
    ASSERT_FALSE(set.empty());
    EXPECT_NEAR(set.front().args[3], 0.95f, 1e-4f);
    EXPECT_GT(m_gl->Count("DrawTriList"), 0);
    EXPECT_EQ(TovuGL::GetFlags() & TovuGL::BLENDING, 0);
    EXPECT_EQ(TovuGL::GetAttribDepth(), 0);
    EXPECT_EQ(Engine::Instance()->GetColourStackSize(), colours);
}

TEST_F(OccluderTest, ItFadesToATenthInNineTenthsOfASecondAndBackOnceTheAvatarHasLeft)
{
    StandAt(0.0f, -3.0f);
    PlayFrame(true);
    EXPECT_NEAR(screen->GetAlpha(), 0.95f, 1e-4f);
    for (int frame = 1; frame < 18; ++frame) {
        PlayFrame(true);
    }
    EXPECT_NEAR(screen->GetAlpha(), 0.1f, 1e-4f);
    for (int frame = 0; frame < 20; ++frame) {
        PlayFrame(true);
    }
    EXPECT_FLOAT_EQ(screen->GetAlpha(), 0.1f);
    m_gl->Clear();
    PlayFrame(false);
    EXPECT_NEAR(screen->GetAlpha(), 0.15f, 1e-4f);
    // Drawn blended in its alpha, the blending switched off again.
    const std::vector<RecordingGL::Call> colours = m_gl->Named("SetColour");
    ASSERT_FALSE(colours.empty());
    EXPECT_NEAR(colours.front().args[3], 0.15f, 1e-4f);
    EXPECT_GT(m_gl->Count("DrawTriList"), 0);
    EXPECT_EQ(TovuGL::GetFlags() & TovuGL::BLENDING, 0);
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
    EXPECT_EQ(*bare->GetBoundingSphere(), BoundingSphere(Vec3f(1, 1, 1), std::sqrt(3.0f)));
}

TEST_F(OccluderTest, AnOccluderLeavesTheListWhenDestroyedAndTheRestAreMadeOpaque)
{
    const size_t before = Occluder::GetCount();
    auto first = std::make_unique<RCPtr<Screen>>(new Screen);
    const RCPtr<Screen> second = new Screen;
    EXPECT_EQ(Occluder::GetCount(), before + 2);
    (*first)->SetOpaque(false);
    second->SetOpaque(false);
    first.reset();
    EXPECT_EQ(Occluder::GetCount(), before + 1);
    Occluder::MakeAllOpaque();
    EXPECT_FALSE(second->IsFading());
}

} // namespace
