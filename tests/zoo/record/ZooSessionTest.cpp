// Two games in one process, from the program's start on the build's data: whatever the first game
// left running (a note sounding, play time towards an autosave, a heart on its way, the pets'
// task files drawn, a picture asked for, the lost game's line faded in, the camera moved) the
// second starts as the first did.
#include "support/GameRunInput.h"
#include "support/ProgramJourney.h"

#include "game/play/EsPetMain.h"
#include "game/screens/EsPetGameOver.h"
#include "runtime/Engine.h"
#include "world/camera/Camera.h"
#include "zoo/items/OrganNotes.h"
#include "zoo/pets/PetTask.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/Screenshot.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <sys/stat.h>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int kNote = 7;
// Frames enough for any of the measures below: an autosave comes every 3 s.
constexpr int kMostFrames = 200;

// What a player meets as a game starts.
struct GameStart
{
    bool noteSounding = false;
    bool pictureWaiting = false;
    int pictures = -1;
    float gameOverFade = -1.0f;
    std::string petTaskFile;
    bool firstMoveDragged = true;
    int framesToHeart = -1;
    int framesToAutosave = -1;

    bool operator==(const GameStart&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GameStart& s)
{
    return out << "note " << s.noteSounding << ", picture waiting " << s.pictureWaiting << " of " << s.pictures
               << ", fade " << s.gameOverFade << ", task file " << s.petTaskFile
               << ", first move dragged " << s.firstMoveDragged << ", frames to a heart " << s.framesToHeart
               << ", to an autosave " << s.framesToAutosave;
}

class ZooSessionJourney : public ProgramJourney
{
protected:
    ZooSessionJourney() { extraSettings = "autosave-minutes 0.05\n"; }

    static EsPetGameOver* GameOverScreen()
    {
        return dynamic_cast<EsPetGameOver*>(Engine::Instance()->GetState("pet-game-over").GetPtr());
    }

    std::string ZooStamp() const
    {
        struct stat info = {};
        if (::stat(save.File("ANN.tovu2").c_str(), &info) != 0) {
            return "";
        }
        return std::to_string(info.st_ino) + ":" + std::to_string(info.st_mtim.tv_nsec);
    }

    // Frames until done answers true; -1 when it never does.
    template <typename Done> int FramesTo(const Done& done)
    {
        for (int i = 1; i <= kMostFrames; ++i) {
            Frame();
            if (done()) {
                return i;
            }
        }
        return -1;
    }

    // Looked at in the same order and at the same frame of each game.
    GameStart Look()
    {
        GameStart start;
        start.noteSounding = IsOrganNoteOn(kNote);
        start.pictureWaiting = IsScreenshotPending();
        const EsPetGameOver* over = GameOverScreen();
        start.gameOverFade = over ? over->GetFade() : -1.0f;
        start.petTaskFile = NextPetTaskFile();

        auto* play = dynamic_cast<EsPetMain*>(Engine::Instance()->GetCurrentState().GetPtr());
        Camera* camera = play ? play->GetCamera(0) : nullptr;
        if (camera) {
            camera->OnMouseButton(true, false, false);
            camera->OnMouseMove(WIDTH / 2 + 40, HEIGHT / 2 + 30);
            start.firstMoveDragged = camera->WasMovedWhileDragging();
            camera->OnMouseButton(false, false, false);
        }

        PetPlayerInfo* record = GetPetPlayerInfo(0);
        if (record) {
            start.pictures = record->GetPictureInfo()->GetNumPictures();
            const int hearts = record->GetHearts();
            record->AddPendingHearts(1);
            start.framesToHeart = FramesTo([&] { return GetPetPlayerInfo(0)->GetHearts() > hearts; });
        }
        const std::string stamp = ZooStamp();
        start.framesToAutosave = FramesTo([&] { return ZooStamp() != stamp; });
        return start;
    }
};

TEST_F(ZooSessionJourney, TheSecondGameStartsAsTheFirstWhateverTheFirstLeftRunning)
{
    StartNewGame("ann");
    ASSERT_EQ(CurrentStateName(), "pet-main") << console;
    const GameStart first = Look();
    EXPECT_FALSE(first.noteSounding);
    EXPECT_FALSE(first.pictureWaiting);
    EXPECT_EQ(first.gameOverFade, 0.0f);
    EXPECT_FALSE(first.firstMoveDragged);
    EXPECT_GT(first.framesToHeart, 0);
    EXPECT_GT(first.framesToAutosave, 0);

    // The first game leaves a note sounding, a heart's timer and the autosave's count part
    // run and a picture asked for as it is lost: its line fades in once the hint box is shut.
    OrganNoteOn(kNote);
    Frames(2);
    GetPetPlayerInfo(0)->AddPendingHearts(1);
    Frames(45);
    RequestScreenshot();
    Engine::Instance()->ChangeState("pet-game-over", Engine::CHANGE_NOW);
    ASSERT_EQ(CurrentStateName(), "pet-game-over");
    ASSERT_GT(FramesTo([] {
                  TutorialBox::Instance()->PressClose();
                  return GameOverScreen()->GetFade() > 0.5f;
              }),
              0);

    // Yes: the game again from its last save.
    GameOverYes();
    RunUntil("pet-main");
    ASSERT_EQ(CurrentStateName(), "pet-main") << console;
    EXPECT_EQ(Look(), first);
}

} // namespace
