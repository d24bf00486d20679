/*
 * Checks the day and night sky against a clock the tests set: how the hour becomes a blend from 0
 * (night) to 1 (day), and which boxes that blend draws. SetUp writes a small set of sky files,
 * installs the clock and registers a camera; SkyAt loads a sky from those files and updates it at
 * a given time, and Drawn turns one recorded draw into a short list to compare. Tests that need
 * other boxes, windows or missing files change the files before the sky is loaded. The clock is
 * global to the sky class, so TearDown takes it out again.
 */
#include "support/RoomFiles.h"
#include "support/SceneFixtures.h"

#include "core/messages/Message.h"
#include "core/base/Timestamp.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "zoo/view/PetCamera.h"
#include "zoo/view/PetDayNightSky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int CAMERA_ID = 40100;
// The two sizes differ so that a recorded quad tells which box it came from.
constexpr float DAY_SIZE = 1.0f;
constexpr float NIGHT_SIZE = 2.0f;

// The clock the sky reads in these tests, in seconds after midnight of 1 January 1970 (UTC).
uint32_t g_seconds = 0;
// Reads g_seconds at each call, so SetClockTo moves the time of a sky that already exists without
// installing the clock again.
Timestamp TestClock() { return Timestamp(g_seconds); }
// For example 6:30 is 6 * 3600 + 30 * 60 = 23400 seconds.
void SetClockTo(const int hour, const int minute) { g_seconds = static_cast<uint32_t>(hour * 3600 + minute * 60); }

class PetDayNightSkyTest : public TimedSceneTest
{
protected:
    void SetUp() override
    {
        TimedSceneTest::SetUp();
        // Conversion to local time goes by TZ; with UTC an hour given to SetClockTo is the same
        // hour on every machine.
        setenv("TZ", "UTC", 1);
        tzset();
        PetDayNightSky::SetClock(&TestClock);
        Write("sky.bmp", SmallBmp(90, 120, 250));
        Write("Normal.lite", LightingFile());
        for (const char* name : {"sun.bill", "moon.bill", "sunsparkle.bill", "shstar.bill"}) {
            Write(name, Bill(0.5f));
        }
        Write("day.bill", Bill(DAY_SIZE));
        Write("night.bill", Bill(NIGHT_SIZE));
        Write("skybox.comp", Box("day.bill"));
        Write("nightbox.comp", Box("night.bill"));
        m_camera = new PetCamera();
        m_camera->SetId(CAMERA_ID);
        // Registered because the sky is told only the camera's id, not given the camera itself.
        Engine::Instance()->AddGameObject(0, -1, RCPtr<MessageRecipient>(m_camera.GetPtr()));
    }
    void TearDown() override
    {
        Engine::Instance()->EraseGameObject(CAMERA_ID);
        PetDayNightSky::SetClock(nullptr);
        TimedSceneTest::TearDown();
    }

    static std::string Bill(const float size)
    {
        // The boards differ in nothing but the size, which comes back as the first argument of
        // DrawQuad.
        return "// File version\n3\nsky.bmp\n0\n" + std::to_string(size) + "\n2\n";
    }
    // A composite of the one billboard.
    static std::string Box(const std::string& board)
    {
        return "// File version\n1\n1\n" + board + "\n0\n0\n0\n0\n0\n0\n";
    }
    // A sky loaded from the files above, following the test camera, updated at hh:mm.
    RCPtr<PetDayNightSky> SkyAt(const int hour, const int minute)
    {
        RCPtr<PetDayNightSky> sky = new PetDayNightSky();
        EXPECT_TRUE(sky->Load());
        sky->SetViewCameraId(CAMERA_ID);
        // Set before Update, so that the blend and time of day the caller checks are those of
        // hh:mm.
        SetClockTo(hour, minute);
        sky->Update();
        return sky;
    }
    // What one Draw shows, in order: "day", "night", or "colour <alpha>" for a colour pushed
    // with an alpha below 1.
    std::vector<std::string> Drawn(PetDayNightSky& sky)
    {
        m_gl->Clear();
        sky.Draw();
        std::vector<std::string> shown;
        for (const RecordingGL::Call& call : m_gl->Calls()) {
            if (call.name == "DrawQuad") {
                // Whatever is not of the day's size counts as "night", so a quad from one of the
                // 0.5 boards would also show up as an extra entry and fail the comparison.
                shown.push_back(std::fabs(std::fabs(call.args[0]) - DAY_SIZE) < 0.01f ? "day" : "night");
            } else if (call.name == "SetColour" && call.args[3] < 1.0f) {
                // to_string writes six decimals; the first four characters turn 0.500000 into
                // "0.50".
                shown.push_back("colour " + std::to_string(call.args[3]).substr(0, 4));
            }
        }
        return shown;
    }

    RCPtr<PetCamera> m_camera;
};

// A time of day and the blend expected then, from 0 for full night to 1 for full day.
struct HourCase
{
    int hour;
    int minute;
    float blend;
};

TEST_F(PetDayNightSkyTest, BlendFollowsTheClockThroughDawnAndDusk)
{
    // Dawn runs from 5 to 7, so 6:00 is (6 - 5) / 2 = 0.5; dusk runs from 17 to 21, so 19:00 is 1
    // - (19 - 17) / 4 = 0.5. The ends of both windows are listed to show that they already have
    // the full value.
    const HourCase cases[] = {{4, 59, 0.0f},  {5, 0, 0.0f},   {6, 0, 0.5f},   {7, 0, 1.0f},  {12, 0, 1.0f},
                              {17, 0, 1.0f},  {19, 0, 0.5f},  {21, 0, 0.0f},  {21, 1, 0.0f}, {0, 0, 0.0f}};
    for (const HourCase& c : cases) {
        const RCPtr<PetDayNightSky> sky = SkyAt(c.hour, c.minute);
        EXPECT_FLOAT_EQ(sky->GetBlend(), c.blend) << c.hour << ":" << c.minute;
        EXPECT_FLOAT_EQ(sky->GetTimeOfDay(), static_cast<float>(c.hour) + static_cast<float>(c.minute) / 60.0f);
    }
}

TEST_F(PetDayNightSkyTest, DrawsTheBoxesByTheBlendAndRestoresTheFlags)
{
    m_camera->SetLookUp(20.0f);
    struct DrawCase
    {
        int hour;
        int minute;
        std::vector<std::string> shown;
    };
    // Between the extremes the day box is drawn first and the night box over it, under a colour
    // with its own alpha. Within 0.01 of either end only one box is drawn, with no faded colour.
    const DrawCase cases[] = {
        {6, 0, {"day", "colour 0.50", "night"}},
        {12, 0, {"day"}},
        {2, 0, {"night"}},
        // 5:01 blends 0.008, 6:59 blends 0.992.
        {5, 1, {"night"}},
        {6, 59, {"day"}},
    };
    for (const DrawCase& c : cases) {
        const RCPtr<PetDayNightSky> sky = SkyAt(c.hour, c.minute);
        const int flags = TovuGL::GetFlags();
        EXPECT_EQ(Drawn(*sky), c.shown) << c.hour << ":" << c.minute;
        EXPECT_EQ(TovuGL::GetFlags(), flags);
        EXPECT_EQ(TovuGL::GetAttribDepth(), 0);
        EXPECT_EQ(Engine::Instance()->GetColourStackSize(), 0);
        // Drawn cleared the recording just before drawing, so these are the calls of that one
        // draw: depth writing off, then on again.
        const std::vector<RecordingGL::Call> masks = m_gl->Named("SetDepthMask");
        ASSERT_EQ(masks.size(), 2u);
        EXPECT_EQ(masks[0].args[0], 0.0f);
        EXPECT_EQ(masks[1].args[0], 1.0f);
    }
}

// Boxes of one leaf each, alike but for their pictures, are drawn as one box while the sky turns,
// its texture the two pictures mixed by the blend and mixed again only when the blend moves.
// Boxes that differ in shape are drawn one over the other, as billboards are.
TEST_F(PetDayNightSkyTest, AlikeLeafBoxesAreDrawnOnceWithTheirPicturesMixed)
{
    m_camera->SetLookUp(20.0f);
    const std::string dayPicture = Name("day", "bmp");
    const std::string nightPicture = Name("night", "bmp");
    Write(dayPicture, SmallBmp(200, 100, 0));
    Write(nightPicture, SmallBmp(0, 50, 100));
    // One triangle on the plane z = -10, each corner given as x, y, z, u, v.
    const std::vector<LeafVertex> inward = {{-10, -10, -10, 0, 0}, {10, -10, -10, 1, 0}, {10, 10, -10, 1, 1}};
    const auto box = [&](const std::string& picture, const std::vector<LeafVertex>& vertices) {
        LeafSpec spec;
        spec.textureFlag = 1;
        spec.texture = picture;
        spec.vertices = vertices;
        return Box(WriteLeaf("box", spec));
    };
    struct ShapeCase
    {
        const char* what;
        std::vector<LeafVertex> night;
        bool mixed;
    };
    std::vector<LeafVertex> moved = inward;
    // Only a texture coordinate moves, the positions stay: corners that match in place but not in
    // texture must keep the boxes from being merged.
    moved[2].u = 0.5f;
    const ShapeCase cases[] = {{"alike", inward, true}, {"another texture corner", moved, false}};
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the billboard boxes from SetUp, and has to come before SkyAt, which loads them.
        Write("skybox.comp", box(dayPicture, inward));
        Write("nightbox.comp", box(nightPicture, c.night));
        const RCPtr<PetDayNightSky> sky = SkyAt(6, 0);
        // Cleared after the load, so that only textures made by drawing are counted.
        m_gl->Clear();
        sky->Draw();
        EXPECT_EQ(m_gl->Named("DrawTriList").size(), c.mixed ? 1u : 2u);
        const std::vector<RecordingGL::Call> made = m_gl->Named("CreateTexture");
        // Boxes drawn one over the other keep their own pictures, so the draw makes no texture and
        // the rest of the checks does not apply.
        if (!c.mixed) {
            EXPECT_TRUE(made.empty());
            continue;
        }
        // Half of each, red, green and blue, and the rows' padding left at 0.
        ASSERT_EQ(made.size(), 1u);
        // Two rows of two pixels: 6 bytes of colour each, padded to 8.
        ASSERT_EQ(made[0].pixels.size(), 16u);
        EXPECT_EQ(std::vector<int>(made[0].pixels.begin(), made[0].pixels.begin() + 8),
                  (std::vector<int>{100, 75, 50, 100, 75, 50, 0, 0}));
        // The id the texture was created under; the checks below follow it through reuse and
        // destruction.
        const float mixedId = made[0].args[0];
        EXPECT_EQ(m_gl->Named("UseTexture").back().args[0], mixedId);

        // The same minute: the same texture.
        m_gl->Clear();
        sky->Draw();
        EXPECT_TRUE(m_gl->Named("CreateTexture").empty());
        EXPECT_EQ(m_gl->Named("UseTexture").back().args[0], mixedId);

        // Half an hour on, three quarters of the day, in a new texture that replaces the old.
        SetClockTo(6, 30);
        sky->Update();
        m_gl->Clear();
        sky->Draw();
        const std::vector<RecordingGL::Call> remade = m_gl->Named("CreateTexture");
        ASSERT_EQ(remade.size(), 1u);
        // At 6:30 the blend is 0.75: red 0.75 * 200 = 150, green 0.75 * 100 + 0.25 * 50 = 87.5,
        // rounded to 88, blue 0.25 * 100 = 25.
        EXPECT_EQ(std::vector<int>(remade[0].pixels.begin(), remade[0].pixels.begin() + 3),
                  (std::vector<int>{150, 88, 25}));
        ASSERT_EQ(m_gl->Named("DestroyTexture").size(), 1u);
        EXPECT_EQ(m_gl->Named("DestroyTexture")[0].args[0], mixedId);
        EXPECT_EQ(m_gl->Named("DrawTriList").size(), 1u);
        EXPECT_EQ(TovuGL::GetAttribDepth(), 0);
        EXPECT_EQ(Engine::Instance()->GetColourStackSize(), 0);

        // Under a faded colour what shows through the boxes is what the layers let through.
        Engine::Instance()->PushAbsoluteColour(1.0f, 1.0f, 1.0f, 0.5f);
        m_gl->Clear();
        sky->Draw();
        // Pops the colour pushed above, so that the next case starts from the same stack.
        Engine::Instance()->PopColour();
        // Two lists instead of one: under an alpha of 0.5 the boxes go back to being layered.
        EXPECT_EQ(m_gl->Named("DrawTriList").size(), 2u);
    }
}

// The boxes' lower halves are the ground round the zoo: from above too they fill the view.
TEST_F(PetDayNightSkyTest, SeenFromAboveWithTheTimeOfDayFollowingTheClock)
{
    const RCPtr<PetDayNightSky> sky = SkyAt(12, 0);
    EXPECT_EQ(Drawn(*sky), std::vector<std::string>{"day"});
    // A minute into play, after the look-up sank, the clock still moves the sky on.
    SetClockTo(3, 0);
    // Setting the clock alone is not enough; the sky is updated to take up the new time.
    sky->Update();
    EXPECT_EQ(Drawn(*sky), std::vector<std::string>{"night"});
    EXPECT_FLOAT_EQ(sky->GetTimeOfDay(), 3.0f);
    EXPECT_FLOAT_EQ(sky->GetBlend(), 0.0f);
    // Not before it is first updated: 11.0.
    EXPECT_FLOAT_EQ(PetDayNightSky().GetTimeOfDay(), 11.0f);
}

TEST_F(PetDayNightSkyTest, SeenFromFirstPersonAndNotWithoutTheCamera)
{
    const RCPtr<PetDayNightSky> sky = SkyAt(12, 0);
    m_camera->SetFirstPerson(true);
    // 31 frames are 1.033 s, just past the one second the camera's glide takes.
    for (int i = 0; i < 31; ++i) {
        Step(0.03333);
        m_camera->Update();
    }
    ASSERT_TRUE(m_camera->IsFirstPerson());
    EXPECT_EQ(Drawn(*sky), std::vector<std::string>{"day"});
    // Nothing is registered under this id, so the sky has no camera to follow and draws nothing.
    sky->SetViewCameraId(CAMERA_ID + 1);
    EXPECT_TRUE(Drawn(*sky).empty());
}

TEST_F(PetDayNightSkyTest, AnEmptyOrReversedWindowSwitchesAtOnce)
{
    struct WindowCase
    {
        const char* settings;
        int hour;
        float blend;
    };
    // An empty or reversed dawn switches at its begin: with 7 to 5, 6:00 is still night and 7:00
    // is day. Dusk switches after its end: with 19 to 19, 19:00 is still day and 20:00 is night,
    // and with 21 to 17 it is already night at 18:00.
    const WindowCase cases[] = {
        {"dawn_begin 6\ndawn_end 6\n", 5, 0.0f},   {"dawn_begin 6\ndawn_end 6\n", 6, 1.0f},
        {"dawn_begin 6\ndawn_end 6\n", 7, 1.0f},   {"dusk_begin 19\ndusk_end 19\n", 19, 1.0f},
        {"dusk_begin 19\ndusk_end 19\n", 20, 0.0f}, {"dawn_begin 7\ndawn_end 5\n", 6, 0.0f},
        {"dawn_begin 7\ndawn_end 5\n", 7, 1.0f},   {"dusk_begin 21\ndusk_end 17\n", 18, 0.0f},
        {"dawn_begin 0\ndawn_end 0\n", 0, 1.0f},
    };
    for (const WindowCase& c : cases) {
        Write("window.cfg", std::string("11\n") + c.settings);
        // Loaded before SkyAt, so that the sky is updated under this case's window.
        ASSERT_TRUE(Engine::Instance()->LoadConfig("window.cfg"));
        const RCPtr<PetDayNightSky> sky = SkyAt(c.hour, 0);
        // Dividing by the length of an empty window would give 0 / 0 at its very hour; this check
        // names that failure plainly.
        EXPECT_FALSE(std::isnan(sky->GetBlend())) << c.settings << c.hour;
        EXPECT_FLOAT_EQ(sky->GetBlend(), c.blend) << c.settings << c.hour;
        // Each case names only one window. This file names none, and is loaded so that the next
        // case is not judged with this one's hours.
        Write("plain.cfg", "11\n");
        Engine::Instance()->LoadConfig("plain.cfg");
    }
}

TEST_F(PetDayNightSkyTest, EachMissingFileStopsTheLoadInOrder)
{
    // The rows stand in the order in which Load opens the files, which is what the inner loop
    // relies on.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"lighting", "Normal.lite"},        {"sun", "sun.bill"},         {"moon", "moon.bill"},
        {"sparkle", "sunsparkle.bill"},     {"star", "shstar.bill"},     {"day", "skybox.comp"},
        {"night", "nightbox.comp"}};
    for (size_t missing = 0; missing < files.size(); ++missing) {
        const std::string& name = files[missing].second;
        // Kept to be written back at the end of the round, so that exactly one file is missing
        // each time.
        const std::string kept = m_dir.Read(name);
        std::filesystem::remove(m_dir.Path() / name);
        PetDayNightSky sky;
        std::vector<std::string> lines = ConsoleLines([&] { EXPECT_FALSE(sky.Load()) << name; });
        // No later file is opened: no line names one.
        for (size_t later = missing + 1; later < files.size(); ++later) {
            for (const std::string& line : lines) {
                EXPECT_EQ(line.find(files[later].second), std::string::npos) << name << ": " << line;
            }
        }
        Write(name, kept);
    }
    // With every file back in place the load succeeds and prints nothing.
    PetDayNightSky sky;
    EXPECT_TRUE(ConsoleLines([&] { EXPECT_TRUE(sky.Load()); }).empty());
}

TEST_F(PetDayNightSkyTest, APartlyLoadedSkyDrawsWhatLoaded)
{
    // The night box is the last file to load, so everything before it is in place when Load fails.
    std::filesystem::remove(m_dir.Path() / "nightbox.comp");
    m_camera->SetLookUp(20.0f);
    for (const HourCase& c : {HourCase{6, 0, 0.5f}, HourCase{12, 0, 1.0f}, HourCase{2, 0, 0.0f}}) {
        PetDayNightSky sky;
        ConsoleLines([&] { EXPECT_FALSE(sky.Load()); });
        sky.SetViewCameraId(CAMERA_ID);
        SetClockTo(c.hour, c.minute);
        sky.Update();
        EXPECT_FLOAT_EQ(sky.GetBlend(), c.blend);
        const std::vector<std::string> shown = Drawn(sky);
        // Only the day box is there to be drawn, so at 2:00, with a blend of 0, nothing shows; at
        // 6:00 and 12:00 something must.
        EXPECT_EQ(shown.empty(), c.blend < 0.01f);
        EXPECT_EQ(TovuGL::GetAttribDepth(), 0);
        EXPECT_EQ(Engine::Instance()->GetColourStackSize(), 0);
    }
}

} // namespace
