// The camera: its level-file body, its menus and their commands, the keys that switch the view
// and take pictures, the shutter over the frames after a picture, and a picture read in the
// play state's frame between the 3-D pass and the overlays.
#include "support/HudTesting.h"
#include "support/OnlineTesting.h"
#include "support/ZooFixture.h"

#include "support/BodyFiles.h"
#include "support/CaseName.h"
#include "support/ShippedData.h"
#include "support/TestBitmap.h"

#include "game/play/EsPetMain.h"
#include "core/state/GameState.h"
#include "core/files/SaveDir.h"
#include "game/online/OnlineManager.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/items/ArtefactCamera.h"
#include "zoo/view/HudMenu.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/Screenshot.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

using namespace Tovu;
using namespace TovuTest;
namespace fs = std::filesystem;

namespace
{

// Follows a picture from the request to the saved file, the upload and the signs on the screen. A
// button or a key only marks a screenshot as pending; the play state's Draw2d then reads the
// screen, and after that the shutter, the caption and the click appear. The fixture sets up a zoo
// with one camera, a player's record, a play state and an online server that keeps uploads. Tests
// move time themselves: Glide lets the view finish its switch, and ShutterFrame draws one frame of
// the camera's overlay alone.
constexpr double FRAME = 1.0 / 30.0;

// After the id and the type come the room, 0, then the place (2, 0, 3) with three rotations of
// zero, the solid's name and the collision volume's name. The body that LoadBody reads further
// down starts after the room.
std::string CameraEntry(const int id, const std::string& volume = "crate.comp")
{
    return "game_objects\n" + std::to_string(id) + "\ncamera\n0\n2\n0\n3\n0\n0\n0\ncrate.comp\n" + volume + "\nend\n";
}


class CameraTest : public ZooTest
{
protected:
    void SetUp() override
    {
        ZooTest::SetUp();
        Write("cam.comp", CompFile({{"crate.leaf", {0, 0, 0, 0, 0, 0}}}));
        Write("black8.bmp", MakeBmp(8, 8, Rgb{0, 0, 0}));
        fs::create_directories(GetSaveDir());
        // The manager and the record get the same online id, and the uploads are looked up under
        // it.
        OnlineManager::Instance()->SetOnlineId(kOnlineId);
        static int counter = 0;
        // The counter is static, so each test in one run of the program has a record with a name
        // of its own.
        record = new PetPlayerInfo(0, "Lens " + std::to_string(++counter), false, false);
        record->SetOnlineId(kOnlineId);
        Engine::Instance()->GetGameState()->AddPlayerInfo(record.GetPtr());
        Engine::Instance()->SetViewport(64, 48);
        // The play state is registered and the zoo loaded before OnNewGame, and the view is
        // fetched after that call. The fixture holds the view as a plain pointer and does not own
        // it.
        Engine::Instance()->AddState("pet-main", play.GetPtr());
        LoadZoo(CameraEntry(130));
        play->OnNewGame();
        camera = Engine::Instance()->GetGameObjectAs<ArtefactCamera>(130);
        ASSERT_TRUE(camera);
        view = GetPetCamera(0);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        // The tests take at most two pictures each, numbered from 0. Removing a file that does not
        // exist is no error, so tests without pictures pass through here too.
        for (int n = 0; n < 3; ++n) {
            fs::remove(record->GetPictureFileName(n));
        }
        // Replaces the engine's entry for the play state, so that the engine is not left with this
        // test's state when the fixture goes.
        Engine::Instance()->AddState("pet-main", nullptr);
        Engine::Instance()->GetGameState()->ClearPlayerInfos();
        ZooTest::TearDown();
    }
    // Frames of the play camera until its glide has ended.
    void Glide()
    {
        // 40 frames are 1.33 s. The play state's Draw2d is not called here, so gliding does not
        // take a pending picture.
        for (int i = 0; i < 40; ++i) {
            Step(FRAME);
            view->Update();
        }
    }
    // The camera's overlay of one frame of 1/30 s; whether it drew the shutter (the picture's
    // number, which outlasts it, is drawn in quads too).
    bool ShutterFrame()
    {
        Step(FRAME);
        m_gl->Clear();
        // Both conditions are needed. After a request by button the time is already 0 while the
        // picture is pending, yet nothing may be drawn; once the shutter is over the time is -1,
        // yet the number's quads are still drawn. The time is read before Draw2d, so a frame is
        // judged by how it starts.
        const bool running = camera->GetShutterTime() >= 0.0f;
        camera->Draw2d();
        return running && !m_gl->Named("DrawQuad").empty();
    }
    void Carry()
    {
        // Puts the camera straight into the hands, without a bump or a take. A failed ASSERT
        // leaves this helper but not the test that called it.
        Avatar()->SetCarried(camera.GetPtr());
        ASSERT_EQ(Avatar()->GetCarried(), camera.GetPtr());
    }
    // The pictures the server kept from this test's uploads.
    std::vector<std::string> Uploaded() const { return online.KeptPictures(kOnlineId); }
    int Uploads() const { return static_cast<int>(Uploaded().size()); }

    static constexpr int kOnlineId = 42;
    // Declared before the play state, the record and the camera, so it is destroyed after them.
    OnlineServerScope online;

    RCPtr<EsPetMain> play = new EsPetMain;
    RCPtr<PetPlayerInfo> record;
    RCPtr<ArtefactCamera> camera;
    PetCamera* view = nullptr;
};

TEST_F(CameraTest, ABumpMakesItTheArtefactInUseAndItsMenusLeadIntoFirstPersonAndBack)
{
    EXPECT_TRUE(IsTypeActivated("camera"));
    EXPECT_EQ(camera->GetSellValue(), 100);
    camera->OnPlayerCollision(Avatar());
    EXPECT_EQ(Avatar()->GetUsedArtefact(), camera.GetPtr());
    EXPECT_EQ(Avatar()->GetNearObject(), camera.GetPtr());
    EXPECT_TRUE(record->GetTutorialFlag(5));
    EXPECT_THAT(ShownHudLabels(), testing::ElementsAre("pick up camera"));

    Carry();
    EXPECT_THAT(ShownHudLabels(), testing::ElementsAre("drop", "use"));
    EXPECT_FALSE(ArtefactCamera::UseCommand(camera.GetPtr()).Do());
    // The command only starts the switch, with state 0 for the way in. The labels change at once,
    // but the view counts as first person only after the glide.
    EXPECT_EQ(view->GetSwitchState(), 0);
    EXPECT_THAT(ShownHudLabels(), testing::ElementsAre("take picture", "done"));
    Glide();
    EXPECT_TRUE(view->IsFirstPerson());

    EXPECT_FALSE(ArtefactCamera::TakePictureCommand(camera.GetPtr()).Do());
    EXPECT_TRUE(IsScreenshotPending());
    // The time is set to 0 by the request itself; a picture by key leaves it at -1.
    EXPECT_EQ(camera->GetShutterTime(), 0.0f);

    EXPECT_FALSE(ArtefactCamera::DoneCommand(camera.GetPtr()).Do());
    Glide();
    EXPECT_FALSE(view->IsFirstPerson());
    EXPECT_THAT(ShownHudLabels(), testing::ElementsAre("drop", "use"));
    // The request is held outside the fixture, so it is used up here rather than left for the next
    // test.
    TakePendingScreenshot();
}

TEST_F(CameraTest, ZSwitchesToFirstPersonThenTakesPicturesWithoutTheShutterAndXLeaves)
{
    // From the outside view the key only starts the switch. The same key takes a picture once the
    // view is in first person, in upper or lower case, and its release does nothing.
    camera->OnKey('Z', true);
    EXPECT_FALSE(IsScreenshotPending());
    EXPECT_EQ(view->GetSwitchState(), 0);
    Glide();
    ASSERT_TRUE(view->IsFirstPerson());

    camera->OnKey('Z', false);
    EXPECT_FALSE(IsScreenshotPending());
    camera->OnKey('z', true);
    EXPECT_TRUE(IsScreenshotPending());
    EXPECT_EQ(camera->GetShutterTime(), -1.0f);
    play->Draw2d();
    EXPECT_FALSE(IsScreenshotPending());
    ASSERT_TRUE(fs::exists(record->GetPictureFileName(0)));
    // Opened as binary so that the bytes come back unchanged. The server must hold exactly one
    // upload, identical to the saved file.
    std::ifstream picture(record->GetPictureFileName(0), std::ios::binary);
    EXPECT_THAT(Uploaded(), testing::ElementsAre(std::string(std::istreambuf_iterator<char>(picture), {})));

    camera->OnKey('A', true);
    EXPECT_TRUE(view->IsFirstPerson());
    camera->OnKey('X', true);
    EXPECT_EQ(view->GetSwitchState(), 1);
    Glide();
    EXPECT_FALSE(view->IsFirstPerson());
    // With the view already outside, a second X starts no new glide: the state is 2, not the 1
    // that the first X gave.
    camera->OnKey('X', true);
    EXPECT_EQ(view->GetSwitchState(), 2);
}

TEST_F(CameraTest, TheShutterStartsWithThePicturesFrameAndShowsForSixteenFrames)
{
    camera->TakePicture();
    // Not before the picture is read: it would be in it.
    EXPECT_FALSE(ShutterFrame());
    EXPECT_EQ(Uploads(), 0);
    // The bump makes the camera the artefact in use before the play state draws the frame that
    // takes the picture.
    camera->OnPlayerCollision(Avatar());
    m_gl->Clear();
    Step(FRAME);
    play->Draw2d();
    EXPECT_EQ(Uploads(), 1);
    const std::vector<std::string> names = m_gl->Names();
    const auto read = std::find(names.begin(), names.end(), "GetScreenshot");
    ASSERT_NE(read, names.end());
    // The search stops at the screenshot and returns that position when it finds no quad, so
    // equality means none was drawn earlier. The next search starts there and must find one.
    EXPECT_EQ(std::find(names.begin(), read, "DrawQuad"), read) << "nothing 2-D before the picture";
    EXPECT_NE(std::find(read, names.end(), "DrawQuad"), names.end()) << "the shutter";

    // The play state's frame above has already shown the shutter once, so 15 frames follow here.
    // 16 frames of 1/30 s are 0.53 s.
    int shown = 1;
    while (ShutterFrame()) {
        ++shown;
    }
    EXPECT_EQ(shown, 16);
    EXPECT_EQ(camera->GetShutterTime(), -1.0f);
}

// A picture taken shows that it was, by button or by key: from the frame it is taken in, its
// number as the player counts them shows for three seconds, in the shipped words, and the
// shutter sounds; the button's picture shows the shutter as well.
struct PictureShown {
    // Names the case in a failure's trace.
    const char* what;
    bool byKey;
};

class CameraPictures : public CameraTest, public testing::WithParamInterface<PictureShown>
{
};

TEST_P(CameraPictures, ShowTheirNumberAndSound)
{
    const PictureShown& c = GetParam();
    ASSERT_TRUE(TovuTest::LoadShippedStrings());
    camera->OnPlayerCollision(Avatar());
    // This first press only leads into first person, so the loop's first picture is number 1.
    camera->OnKey('z', true);
    Glide();
    ASSERT_TRUE(view->IsFirstPerson());
    for (int picture = 1; picture <= 2; ++picture) {
        SCOPED_TRACE(std::string(c.what) + ", picture " + std::to_string(picture));
        if (c.byKey) {
            camera->OnKey('z', true);
        } else {
            camera->TakePicture();
        }
        // For the second picture this relies on the loop below having run until the first caption
        // was gone.
        EXPECT_EQ(camera->GetPictureCaption(), "") << "nothing before the picture is taken";
        // Cleared so that the click found below belongs to this picture and not to the one before.
        m_sound->calls.clear();
        m_gl->Clear();
        Step(FRAME);
        play->Draw2d();
        EXPECT_EQ(camera->GetPictureCaption(), "Picture " + std::to_string(picture) + " taken!");
        EXPECT_THAT(m_sound->calls, testing::Contains(testing::HasSubstr("click.wav")));
        EXPECT_EQ(camera->GetShutterTime() >= 0.0f, !c.byKey) << "the button's shutter";
        int shown = 1;
        // The caption should last 90 frames, 3 s at 1/30 s, give or take one for rounding. The
        // limit of 120 frames, 4 s, ends the loop even if the caption never goes. Drawing the
        // overlay is enough to run it out; the play state is not needed.
        for (int frame = 0; frame < 120 && !camera->GetPictureCaption().empty(); ++frame) {
            Step(FRAME);
            camera->Draw2d();
            shown += camera->GetPictureCaption().empty() ? 0 : 1;
        }
        EXPECT_NEAR(shown, 90, 1) << "three seconds";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraPictures,
                         testing::Values(PictureShown{"the button", false}, PictureShown{"the key", true}),
                         CaseName());

TEST_F(CameraTest, ItIsNotDrawnWhileLookingThroughIt)
{
    m_gl->Clear();
    camera->Draw();
    EXPECT_FALSE(m_gl->Named("DrawTriList").empty());
    // The drawing is checked only after the glide, when the view really is in first person.
    SetPetCameraFirstPerson(true);
    Glide();
    m_gl->Clear();
    camera->Draw();
    EXPECT_TRUE(m_gl->Named("DrawTriList").empty());
}

TEST_F(CameraTest, ItIsDroppedUnlessTheCarrierIsInTheAir)
{
    Carry();
    Avatar()->SetFalling(true);
    EXPECT_FALSE(camera->ActOnCarried());
    EXPECT_EQ(Avatar()->GetCarried(), camera.GetPtr());
    // The same camera in the same hands can be dropped as soon as the carrier no longer falls, so
    // the refusal above came from the fall alone.
    Avatar()->SetFalling(false);
    EXPECT_TRUE(camera->ActOnCarried());
    EXPECT_EQ(Avatar()->GetCarried(), nullptr);
    EXPECT_EQ(camera->GetState(), PetTakeable::STATE_DROPPED);
}

TEST_F(CameraTest, TheBodySavesAsReadAndAMissingOrBadCollisionVolumeFailsTheLoad)
{
    EXPECT_THAT(SaveBody(*camera), testing::HasSubstr("// Solid name\ncrate.comp\n// Collision volume\ncrate.comp\n"));

    struct Case
    {
        std::string rest;
        bool loads;
        const char* message;
    };
    // The first case is complete, the second ends after the solid's name, and the third names a
    // collision volume that does not load.
    for (const Case& c : {Case{"crate.comp\ncrate.comp\n", true, nullptr},
                          Case{"crate.comp\n", false, "Expected collision volume solid name for camera"},
                          Case{"crate.comp\nnone.comp\n", false, "Bad collision volume name for camera"}}) {
        // A new camera for each case, so nothing read in one can carry over to the next.
        const RCPtr<ArtefactCamera> loaded = new ArtefactCamera;
        bool ok = false;
        // The six zeros are the place and the rotations, which come before the two names.
        const std::vector<std::string> lines = ConsoleLines([&] { ok = LoadBody(*loaded, "0\n0\n0\n0\n0\n0\n" + c.rest); });
        EXPECT_EQ(ok, c.loads) << c.rest;
        if (c.message) {
            EXPECT_THAT(lines, testing::Contains(testing::HasSubstr(c.message))) << c.rest;
        } else {
            EXPECT_EQ(loaded->GetCollisionVolumeName(), "crate.comp");
        }
    }
}

} // namespace
