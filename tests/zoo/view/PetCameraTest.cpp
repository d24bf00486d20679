/*
 * Drives a PetCamera over a registered avatar and checks where it stands, what it looks at and on
 * which frame its timed moves end. SetUp puts two walkers into the engine and aims the camera at
 * the avatar; after that a test moves time on only through Frames, which steps the clock and
 * updates the camera by hand. Many checks come in pairs, one on the last frame before a limit and
 * one on the frame that reaches it.
 */
#include "support/SceneFixtures.h"

#include "core/messages/Message.h"
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "world/characters/CharacterGameObject.h"
#include "zoo/view/PetCamera.h"

#include <gtest/gtest.h>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Thirty of these make 0.9999 s, just short of a second, so a move of one second ends on frame 31
// and one of two seconds on frame 61.
constexpr double FRAME = 0.03333;
constexpr int AVATAR_ID = 1;
constexpr int DINO_ID = 5100;

class PetCameraTest : public TimedSceneTest
{
protected:
    void SetUp() override
    {
        TimedSceneTest::SetUp();
        m_avatar = Walker(AVATAR_ID, 3.0f, 0.0f, -4.0f);
        m_dino = Walker(DINO_ID, -6.0f, 0.0f, 2.0f);
        m_camera = new PetCamera();
        m_camera->SetTarget(m_avatar);
    }
    void TearDown() override
    {
        // The engine is a singleton that was given the walkers under these ids, so they are taken
        // out while the fixture below is still up.
        Engine::Instance()->EraseGameObject(AVATAR_ID);
        Engine::Instance()->EraseGameObject(DINO_ID);
        TimedSceneTest::TearDown();
    }

    static RCPtr<GameObject> Walker(const int id, const float x, const float y, const float z)
    {
        RCPtr<CharacterGameObject> walker = new CharacterGameObject();
        walker->SetId(id);
        // The yaw of 30 is there to be recognised: the glide into first person is expected to take
        // it over.
        walker->SetOrientation(Orientation(x, y, z, 0.0f, 30.0f, 0.0f));
        Engine::Instance()->AddGameObject(0, 0, RCPtr<MessageRecipient>(walker.GetPtr()));
        return RCPtr<GameObject>(walker.GetPtr());
    }
    void Frames(const int n)
    {
        for (int i = 0; i < n; ++i) {
            // The step comes first, so that Update finds the frame's time already passed.
            Step(FRAME);
            m_camera->Update();
        }
    }
    // Sunk to the lowest height, at the normal distance.
    void Settle()
    {
        // Sinking from 12 to 8 at about one unit a second takes 4 s; 140 frames are 4.67 s.
        Frames(140);
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_FLOAT_EQ(m_camera->GetFollowHeight(), 8.0f);
        ASSERT_FLOAT_EQ(m_camera->GetFollowDistance(), 11.5f);
    }

    RCPtr<GameObject> m_avatar;
    RCPtr<GameObject> m_dino;
    RCPtr<PetCamera> m_camera;
};

TEST_F(PetCameraTest, StartsHighAndSettlesBehindAndAboveItsTarget)
{
    EXPECT_FLOAT_EQ(m_camera->GetFollowHeight(), 12.0f);
    EXPECT_FLOAT_EQ(m_camera->GetFollowDistance(), 11.5f);
    Settle();
    Frames(200);
    const Vec3f at = m_camera->GetPosition();
    EXPECT_NEAR(at.x, 3.0f, 0.01f);
    EXPECT_NEAR(at.y, 8.0f, 0.01f);
    EXPECT_NEAR(at.z, -4.0f + 11.5f, 0.01f);
    EXPECT_FLOAT_EQ(m_camera->GetLookAt().x, 3.0f);
    EXPECT_FLOAT_EQ(m_camera->GetLookAt().y, 1.0f);
    EXPECT_FLOAT_EQ(m_camera->GetLookAt().z, -4.0f);
}

TEST_F(PetCameraTest, OverheadRisesAndClosesInThenSinksBack)
{
    Settle();
    m_camera->SetOverhead(true);
    // Six frames are 0.19998 s, a hair too short to rise 4 units at 20 a second; the seventh gets
    // there.
    Frames(6);
    EXPECT_LT(m_camera->GetFollowHeight(), 12.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(m_camera->GetFollowHeight(), 12.0f);
    // That makes 66 frames since the switch, 2.1998 s, where closing in by 11 units at 5 a second
    // needs 2.2 s.
    Frames(59);
    EXPECT_GT(m_camera->GetFollowDistance(), 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(m_camera->GetFollowDistance(), 0.5f);
    m_camera->SetOverhead(false);
    Frames(30);
    // Sinking is far slower than rising: one unit in the second that just passed, while the
    // distance opens by 5.
    EXPECT_NEAR(m_camera->GetFollowHeight(), 11.0f, 0.01f);
    EXPECT_NEAR(m_camera->GetFollowDistance(), 0.5f + 5.0f, 0.01f);
}

TEST_F(PetCameraTest, TheLookUpSinksToTheGroundWithinTwoSeconds)
{
    m_camera->SetLookUp(20.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(m_camera->GetLookAt().y, 21.0f);
    Frames(59);
    EXPECT_GT(m_camera->GetLookUp(), 0.0f);
    Frames(1);
    EXPECT_EQ(m_camera->GetLookUp(), 0.0f);
    // The look-at trails the look-up by a frame: it showed the full 1 + 20 after the first frame,
    // and needs one more now to come down to 1.
    Frames(1);
    EXPECT_FLOAT_EQ(m_camera->GetLookAt().y, 1.0f);
}

TEST_F(PetCameraTest, GlidesIntoFirstPersonOverJustOverASecondAndLeavesAtOnce)
{
    m_camera->SetFirstPerson(true);
    Frames(15);
    // Half way down: half the offset above and behind the avatar, its rotation taken.
    const Orientation* o = m_camera->GetOrientation();
    EXPECT_NEAR(o->GetY(), 0.5f * 12.0f, 0.05f);
    EXPECT_NEAR(o->GetZ(), -4.0f + 0.5f * 11.5f, 0.05f);
    EXPECT_FLOAT_EQ(o->GetYRot(), 30.0f);
    Frames(15);
    EXPECT_FALSE(m_camera->IsFirstPerson());
    Frames(1);
    EXPECT_TRUE(m_camera->IsFirstPerson());
    // As these tests read it, 2 is steady in either view, 0 the glide in and 1 the glide out.
    EXPECT_EQ(m_camera->GetSwitchState(), 2);
    const Orientation* eye = m_camera->GetFirstPersonCamera().GetOrientation();
    EXPECT_FLOAT_EQ(eye->GetX(), 3.0f);
    EXPECT_FLOAT_EQ(eye->GetY(), 2.0f);
    EXPECT_FLOAT_EQ(eye->GetYRot(), 180.0f);

    m_camera->SetFirstPerson(false);
    Frames(1);
    EXPECT_FALSE(m_camera->IsFirstPerson());
    EXPECT_EQ(m_camera->GetSwitchState(), 1);
    Frames(30);
    EXPECT_EQ(m_camera->GetSwitchState(), 2);
}

TEST_F(PetCameraTest, SwitchesThatChangeNothingAndARestartedGlide)
{
    // Off while steady in third person: nothing.
    m_camera->SetFirstPerson(false);
    EXPECT_EQ(m_camera->GetSwitchState(), 2);
    // Twice on restarts the glide.
    m_camera->SetFirstPerson(true);
    Frames(10);
    m_camera->SetFirstPerson(true);
    // Without the restart this would be frame 40 of the glide, well past its end at 31.
    Frames(30);
    EXPECT_FALSE(m_camera->IsFirstPerson());
    // Off during the glide in: it completes.
    m_camera->SetFirstPerson(false);
    EXPECT_EQ(m_camera->GetSwitchState(), 0);
    Frames(1);
    EXPECT_TRUE(m_camera->IsFirstPerson());
}

TEST_F(PetCameraTest, CameraMessagesRetargetAndAnUnknownCodeKeepsTheTarget)
{
    m_camera->ReceiveMessage(Message("cam to dino", 0.0f, AVATAR_ID, 40000, DINO_ID));
    EXPECT_EQ(m_camera->GetTarget().GetPtr(), m_dino.GetPtr());
    // No object added here has the id 987654.
    m_camera->ReceiveMessage(Message("cam to egg", 0.0f, AVATAR_ID, 40000, 987654));
    EXPECT_EQ(m_camera->GetTarget().GetPtr(), m_dino.GetPtr());
    Frames(1);
    EXPECT_FLOAT_EQ(m_camera->GetLookAt().x, -6.0f);
    m_camera->ReceiveMessage(Message("cam to player", 0.0f, DINO_ID, 40000, AVATAR_ID));
    EXPECT_EQ(m_camera->GetTarget().GetPtr(), m_avatar.GetPtr());
}

} // namespace
