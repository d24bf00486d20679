// A picture taken with the yard's camera as a player takes it, on the shipped data and the real
// renderer: "z" looks through the camera, a second "z" takes the picture, which is half the
// window's size, shows the sky above and the grass below and none of the overlays; the quit
// that saves the game lists it in the progress file.
#include "runtime/Engine.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/ScopedClock.h"
#include "support/ScreenPixel.h"
#include "support/TempDir.h"
#include "support/TodayAt.h"
#include "zoo/items/ArtefactCamera.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetPlayer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Frames of play at 30 a second, the sky's clock at noon: the avatar has landed and the play
// camera settled by the first, where the avatar meets the yard's camera and "z" is typed; the
// glide into first person has ended by the second, where "z" takes a picture, written by the
// third. The test ends the program at the last.
constexpr int STANDING_FRAME = 170;
constexpr int LOOKING_FRAME = STANDING_FRAME + 40;
constexpr int TAKEN_FRAME = LOOKING_FRAME + 3;
constexpr int LAST_FRAME = TAKEN_FRAME + 3;
constexpr int MOST_FRAMES = 1200;
// The yard's camera in the first zoo.
constexpr int CAMERA_ID = 130;
Timestamp Noon() { return TodayAt(12); }

struct Seen {
    bool usedCamera = false;
    bool firstPerson = false;
    int viewWidth = 0;
    int viewHeight = 0;
};

Seen g_seen;
int g_frames = 0;
int g_playFrames = 0;

void Play()
{
    ++g_playFrames;
    PetPlayer* avatar = GetPlayerObject(0);
    switch (g_playFrames) {
    case STANDING_FRAME:
        // As when the avatar bumps into it.
        if (const RCPtr<ArtefactCamera> camera = Engine::Instance()->GetGameObjectAs<ArtefactCamera>(CAMERA_ID);
            camera && avatar) {
            avatar->SetUsedArtefact(camera.GetPtr());
            g_seen.usedCamera = true;
        }
        TypeKey(SDLK_z);
        break;
    case LOOKING_FRAME: {
        const PetCamera* view = GetPetCamera(0);
        g_seen.firstPerson = view && view->IsFirstPerson();
        g_seen.viewWidth = Engine::Instance()->GetViewportWidth();
        g_seen.viewHeight = Engine::Instance()->GetViewportHeight();
        TypeKey(SDLK_z);
        break;
    }
    case LAST_FRAME: RequestQuit(); break;
    default: break;
    }
}

void AfterFrame() { StepIntoPlay(&g_frames, &Play, MOST_FRAMES); }

struct Png {
    unsigned width = 0;
    unsigned height = 0;
    // Top row first.
    std::vector<unsigned char> rgb;
};

bool ReadPng(const std::string& path, Png* png)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    png->rgb.resize(PNG_IMAGE_SIZE(image));
    png->width = image.width;
    png->height = image.height;
    return png_image_finish_read(&image, nullptr, png->rgb.data(), 0, nullptr) != 0;
}

// The mean colour of rows [from, to) (top first) and of columns [left, right).
Rgb Mean(const Png& png, const unsigned from, const unsigned to, const unsigned left, const unsigned right)
{
    long sum[3] = {0, 0, 0};
    long n = 0;
    for (unsigned y = from; y < to; ++y) {
        for (unsigned x = left; x < right; ++x) {
            for (int c = 0; c < 3; ++c) {
                sum[c] += png.rgb[(y * png.width + x) * 3 + static_cast<unsigned>(c)];
            }
            ++n;
        }
    }
    n = n == 0 ? 1 : n;
    return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
}

std::string Text(const Rgb& p) { return std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b); }

} // namespace

TEST(Picture, TheCameraInTheYardTakesAPictureOfTheYardAtHalfTheWindowWithoutTheOverlays)
{
    const TempDir save;
    GameRunResult run;
    {
        const ScopedClock noon(&Noon);
        run = RunNewGame(save, &AfterFrame);
    }

    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_GE(g_playFrames, LAST_FRAME) << run.out;
    ASSERT_TRUE(g_seen.usedCamera);
    EXPECT_TRUE(g_seen.firstPerson);

    Png picture;
    ASSERT_TRUE(ReadPng((save.Path() / "BOB-img-0.png").string(), &picture)) << run.out;
    EXPECT_EQ(picture.width, static_cast<unsigned>(g_seen.viewWidth / 2));
    EXPECT_EQ(picture.height, static_cast<unsigned>(g_seen.viewHeight / 2));
    const unsigned w = picture.width;
    const unsigned h = picture.height;
    // Only one picture: the first "z" only looked through the camera.
    EXPECT_FALSE(std::filesystem::exists(save.Path() / "BOB-img-1.png"));

    // The noon sky, bright and blue, across the top rows; the green grass across the bottom.
    const Rgb top = Mean(picture, 0, h / 10, 0, w);
    const Rgb bottom = Mean(picture, h - h / 10, h, 0, w);
    EXPECT_GT(top.b, top.r) << Text(top);
    EXPECT_GT(top.r + top.g + top.b, 3 * 150) << Text(top);
    EXPECT_GT(bottom.g, bottom.b) << Text(bottom);
    EXPECT_GT(bottom.g, bottom.r) << Text(bottom);
    // The Esc button's face top left and the hearts' counter top right are not in it.
    int heartRed = 0;
    for (unsigned y = 0; y < h / 8; ++y) {
        for (unsigned x = w - w / 8; x < w; ++x) {
            const unsigned char* p = &picture.rgb[(y * w + x) * 3];
            heartRed += p[0] > 180 && p[1] < 120 && p[2] < 140 ? 1 : 0;
        }
    }
    EXPECT_EQ(heartRed, 0);
    const Rgb esc = Mean(picture, h / 60, h / 30, w / 80, w / 30);
    EXPECT_FALSE(IsButtonFace(esc)) << Text(esc);

    // Saved by the quit, the progress lists it by its name.
    EXPECT_NE(save.Read("BOB-prog.txt").find("\nBOB-img-0.png\n"), std::string::npos) << save.Read("BOB-prog.txt");
}
