/*
 * Holds the two halves of showing a fixed-size picture on a screen to tables of worked numbers.
 * FitPicture gives the box the picture fills, and ScreenToPicture takes such a box and leads a
 * screen point back to a picture pixel.
 */
#include "platform/FullscreenPicture.h"

#include <gtest/gtest.h>

using namespace Tovu::Os;

TEST(FitPicture, KeepsThePicturesShapeInTheMiddleOfTheScreen)
{
    struct Case {
        const char* what;
        int pictureWidth, pictureHeight, screenWidth, screenHeight;
        PictureBox box;
    };
    // The smaller of the two scales wins: 1920 / 800 is 2.4 and 1080 / 600 is 1.8, so the width is
    // 1440 and the bar (1920 - 1440) / 2 = 240.
    const Case cases[] = {
        {"a screen of the picture's shape", 800, 600, 1024, 768, {0, 0, 1024, 768}},
        {"the picture's own size", 800, 600, 800, 600, {0, 0, 800, 600}},
        {"a wide screen: bars at the sides", 800, 600, 1920, 1080, {240, 0, 1440, 1080}},
        {"a tall screen: bars above and below", 800, 600, 1280, 1024, {0, 32, 1280, 960}},
        {"a screen smaller than the picture", 800, 600, 640, 400, {53, 0, 533, 400}},
        {"an odd bar splits with the odd pixel right", 4, 3, 401, 300, {0, 0, 400, 300}},
        {"no screen", 800, 600, 0, 0, {0, 0, 0, 0}},
        {"no picture", 0, 600, 1024, 768, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PictureBox box = FitPicture(c.pictureWidth, c.pictureHeight, c.screenWidth, c.screenHeight);
        EXPECT_EQ(box.x, c.box.x) << c.what;
        EXPECT_EQ(box.y, c.box.y) << c.what;
        EXPECT_EQ(box.width, c.box.width) << c.what;
        EXPECT_EQ(box.height, c.box.height) << c.what;
    }
}

TEST(ScreenToPicture, APointOfTheScreenLandsOnThePicture)
{
    // 800 x 600 on 1920 x 1080: the picture spans x 240 to 1679 at 1.8 screen pixels a pixel.
    const PictureBox box = {240, 0, 1440, 1080};
    struct Case {
        const char* what;
        int screenX, screenY, pictureX, pictureY;
    };
    // Fractions are dropped and points off the picture go to its nearest edge: y 500 / 1.8 gives
    // 277, while x 10 lies left of 240 and gives 0.
    const Case cases[] = {
        {"the picture's top left", 240, 0, 0, 0},
        {"the screen's middle", 960, 540, 400, 300},
        {"the picture's bottom right", 1679, 1079, 799, 599},
        {"on the left bar", 10, 500, 0, 277},
        {"on the right bar", 1900, 20, 799, 11},
        {"below the screen", 300, 2000, 33, 599},
    };
    for (const Case& c : cases) {
        // No case expects -1, so an output left unwritten shows.
        int x = -1;
        int y = -1;
        ScreenToPicture(box, 800, 600, c.screenX, c.screenY, &x, &y);
        EXPECT_EQ(x, c.pictureX) << c.what;
        EXPECT_EQ(y, c.pictureY) << c.what;
    }
}
