/*
 * Drives the window code through SDL itself: tests push events into SDL's queue, run message loop
 * passes and compare what a recording listener was told. The window is one piece of state for the
 * whole process, so each user creates it, shows it if it is to be seen, and kills it before the
 * next one is created. The fixture does this for a small window and throws away the events of its
 * opening. The fullscreen test opens its own windows and reads pixels back from the X server, so
 * it needs a real or virtual X display; other tests change the environment to see how creation is
 * refused.
 */
#include "platform/Keys.h"
#include "platform/Window.h"
#include "support/ScopedEnv.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Last: its macros would otherwise rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace Tovu::Os;

TEST(KeyTable, TranslatesEveryGroupOfKeys)
{
    struct Row {
        const char* group;
        SDL_Keycode key;
        int code;
    };
    // Letters take the code of their capital, so SDLK_a, which is 97, becomes 65, and left and
    // right modifiers share one code. 0 means that no key is passed on: the letter 0xf6 gets it
    // because its text event already makes a key, and a code here would report it twice.
    const Row rows[] = {
        {"letters start", SDLK_a, 65},     {"letters end", SDLK_z, 90},
        {"digits start", SDLK_0, 48},      {"digits end", SDLK_9, 57},
        {"space", SDLK_SPACE, 32},         {"return", SDLK_RETURN, 13},
        {"backspace", SDLK_BACKSPACE, 8},  {"escape", SDLK_ESCAPE, 27},
        {"tab", SDLK_TAB, 9},              {"left", SDLK_LEFT, 37},
        {"up", SDLK_UP, 38},               {"right", SDLK_RIGHT, 39},
        {"down", SDLK_DOWN, 40},           {"left ctrl", SDLK_LCTRL, 17},
        {"right ctrl", SDLK_RCTRL, 17},    {"left shift", SDLK_LSHIFT, 16},
        {"right shift", SDLK_RSHIFT, 16},  {"keypad 0", SDLK_KP_0, 96},
        {"keypad 1", SDLK_KP_1, 97},       {"keypad 9", SDLK_KP_9, 105},
        {"F1", SDLK_F1, 112},              {"F12", SDLK_F12, 123},
        {"unknown key", SDLK_AUDIOPLAY, 0},
        {"a letter beyond a to z, which comes as text", 0xf6, 0}, {"a character with no code", SDLK_LESS, 223},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TranslateSdlKey(row.key), row.code) << row.group;
    }
}

namespace
{

// Calls are kept as text in the order they came, so comparing one list checks kind, values and
// order together. Idle frames are only counted, which keeps them out of that comparison.
struct RecordingListener : WindowListener {
    void OnWindowResize(int w, int h) override { log.push_back("size " + std::to_string(w) + "x" + std::to_string(h)); }
    void OnCloseRequest() override { log.push_back("close"); }
    void OnKeyDown(int code) override { log.push_back("down " + std::to_string(code)); }
    void OnKeyUp(int code) override { log.push_back("up " + std::to_string(code)); }
    void OnMouseMove(int x, int y) override { log.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void OnMouseButton(bool left, bool, bool, int x, int y) override
    {
        // The first flag is the state of the left button after the event, so false is logged as a
        // release; the other two buttons are ignored.
        log.push_back(std::string(left ? "press " : "release ") + std::to_string(x) + "," + std::to_string(y));
    }
    void OnIdleFrame() override { ++frames; }
    std::vector<std::string> log;
    int frames = 0;
};

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A variable and not a literal, because CreateGLWindow may change it when fullscreen is
        // refused.
        bool fullscreen = false;
        ASSERT_TRUE(CreateGLWindow("Tovu Critterden", 64, 48, 32, fullscreen));
        ShowGLWindow();
        // Let the X server's own events for the new window (shown, exposed, focus) arrive.
        for (int i = 0; i < 10; ++i) {
            // The server answers in its own time, so pumping and flushing are repeated over about
            // 100 ms. An event left over would turn up in a test's log or change whether the
            // window counts as active.
            SDL_Delay(10);
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
    }

    // Runs passes until a frame has run or a bound is reached; returns the frames run.
    int RunUntilFrame()
    {
        const int before = listener.frames;
        // Stops after the first pass that runs a frame, so a window that is running gives 1; a
        // minimised one uses up all 20 passes and gives 0.
        for (int i = 0; i < 20 && listener.frames == before; ++i) {
            RunMessageLoopPass(listener, 10);
        }
        return listener.frames - before;
    }
    // GoogleTest calls this even when SetUp fails, so a half-opened window doesn't reach the next
    // test.
    void TearDown() override { KillGLWindow(); }

    void PushWindowEvent(Uint8 what)
    {
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        // CreateGLWindow hands out no window, so the one that belongs to the current OpenGL
        // context is used to address the event.
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    // Only the key symbol and the repeat flag are filled in; the scancode stays 0, so the outcome
    // rests on the symbol alone.
    void PushKey(Uint32 type, SDL_Keycode key, bool repeat = false)
    {
        SDL_Event e = {};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }

    RecordingListener listener;
};

} // namespace

TEST_F(WindowTest, IdleWindowRunsFramesAndMinimisedRunsNone)
{
    EXPECT_EQ(RunUntilFrame(), 1);
    EXPECT_EQ(RunUntilFrame(), 1);

    // Minimising lasts until the restore event below, so all the passes between them must run no
    // frame.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(RunUntilFrame(), 0) << "a minimised window runs no frames";
    EXPECT_FALSE(IsWindowActive());

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(RunUntilFrame(), 1) << "restoring resumes the frames";

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(RunUntilFrame(), 1) << "losing the focus does not stop frames";
}

TEST_F(WindowTest, EventsReachTheListenerInEngineCodes)
{
    PushKey(SDL_KEYDOWN, SDLK_a);
    PushKey(SDL_KEYDOWN, SDLK_a, true);
    PushKey(SDL_KEYUP, SDLK_a);
    // This key translates to 0 and must leave nothing in the log.
    PushKey(SDL_KEYDOWN, SDLK_AUDIOPLAY);
    SDL_Event move = {};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 10;
    move.motion.y = 20;
    SDL_PushEvent(&move);
    SDL_Event press = {};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 30;
    press.button.y = 40;
    SDL_PushEvent(&press);
    // The same event goes out again with only the button changed, so its absence from the log is
    // due to the button.
    press.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&press);
    SDL_Event release = {};
    release.type = SDL_MOUSEBUTTONUP;
    release.button.button = SDL_BUTTON_LEFT;
    // One pixel away from the press, so a listener given the last known position instead would
    // show.
    release.button.x = 31;
    release.button.y = 41;
    SDL_PushEvent(&release);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);

    // One pass empties the whole queue. It returns false here and also in the drag test below,
    // where no close is asked for.
    EXPECT_FALSE(RunMessageLoopPass(listener));
    const std::vector<std::string> expected = {"down 65", "down 65", "up 65", "move 10,20",
                                               "press 30,40", "release 31,41", "close"};
    EXPECT_EQ(listener.log, expected) << "repeats arrive as key-downs; unknown keys and the "
                                         "right button are not passed on; a button comes with "
                                         "its own position";
}

// With the button held the mouse is captured, and SDL goes on reporting it past the window's
// left and top edges, where the coordinates are negative: a drag there goes on from where it was.
TEST_F(WindowTest, HeldDragPastTheTopLeftKeepsItsNegativeCoordinates)
{
    // No press is pushed first: what counts is that negative positions reach the listener
    // unchanged, not cut to 0. The release has a position of its own, -7,2, to check both kinds of
    // event.
    SDL_Event move = {};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = -5;
    move.motion.y = -3;
    SDL_PushEvent(&move);
    SDL_Event release = {};
    release.type = SDL_MOUSEBUTTONUP;
    release.button.button = SDL_BUTTON_LEFT;
    release.button.x = -7;
    release.button.y = 2;
    SDL_PushEvent(&release);

    EXPECT_FALSE(RunMessageLoopPass(listener));
    const std::vector<std::string> expected = {"move -5,-3", "release -7,2"};
    EXPECT_EQ(listener.log, expected);
}

// Letters beyond A to Z, typed with keys that SDL gives no code (as an X server maps them for
// the moment they are typed) or with their own, reach the listener as the other character's
// key, once a letter; the text of keys that have their codes adds nothing.
TEST_F(WindowTest, EveryLetterBeyondAToZIsOneOtherCharacterKey)
{
    struct Case {
        const char* text;
        std::vector<std::string> log;
    };
    // The texts are UTF-8, where each of these letters takes two bytes but must give one key press
    // and release. In the last text the plain "a" adds nothing, so two letters give four entries.
    // Its literal is split because the "a" would otherwise be read as another digit of the hex
    // escape.
    const Case cases[] = {
        {"J", {}},
        {"\xc3\xb6", {"down 223", "up 223"}},
        {"\xc3\x91" "a" "\xc3\xba", {"down 223", "up 223", "down 223", "up 223"}},
    };
    for (const Case& c : cases) {
        // The listener lives as long as the fixture, so without this the entries of one case would
        // count in the next.
        listener.log.clear();
        // This key has no code, so it adds nothing itself, and the log shows only what the text
        // event brings.
        PushKey(SDL_KEYDOWN, 0xf6);
        SDL_Event text = {};
        text.type = SDL_TEXTINPUT;
        SDL_strlcpy(text.text.text, c.text, sizeof(text.text.text));
        SDL_PushEvent(&text);
        RunMessageLoopPass(listener);
        EXPECT_EQ(listener.log, c.log) << c.text;
    }
}

// A file that can't be opened gives an empty string, which is why the caller checks the icon
// before using it. Binary mode keeps the bytes as they are.
std::string ReadBuiltData(const std::string& name)
{
    std::ifstream in(std::string(TOVU_BUILD_DATA_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(WindowTest, IconTakesAPictureAndRefusesWhatIsNone)
{
    const std::string icon = ReadBuiltData("critterden-icon.bmp");
    ASSERT_FALSE(icon.empty());
    struct Case {
        const char* what;
        std::string bytes;
        bool taken;
    };
    const Case cases[] = {
        {"the shipped icon", icon, true},
        {"a 24-bit texture", ReadBuiltData("wh8.bmp"), true},
        {"the icon cut short", icon.substr(0, 200), false},
        {"no bytes", "", false},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(SetWindowIcon(c.bytes), c.taken) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        // Checks both ways: a picture that is taken must print nothing, and a refused one must
        // print something.
        EXPECT_EQ(err.empty(), c.taken) << c.what << ": a refusal says why";
    }

    // The window system gets the critter on a see-through ground.
    SDL_Surface* picture = SDL_LoadBMP_RW(SDL_RWFromConstMem(icon.data(), int(icon.size())), 1);
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    // In this format the bytes lie in memory as red, green, blue, alpha on any machine, so alpha
    // is found at offset 3 of a pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(picture);
    ASSERT_NE(rgba, nullptr);
    const auto alphaAt = [&](int x, int y) {
        // Rows are pitch bytes apart, which can be more than four times the width.
        return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    };
    EXPECT_EQ(alphaAt(0, 0), 0) << "corner";
    EXPECT_EQ(alphaAt(rgba->w / 2, rgba->h / 2), 255) << "centre";
    SDL_FreeSurface(rgba);
}

namespace
{

// The OpenGL calls a test makes itself on the window's context.
struct TestGL {
    void(APIENTRY* clearColor)(GLclampf, GLclampf, GLclampf, GLclampf);
    void(APIENTRY* clear)(GLbitfield);
};

// Needs a current context. The addresses may hold for that context only, so the fullscreen test
// asks again for each window it creates.
TestGL FindTestGL()
{
    TestGL gl = {};
    gl.clearColor = reinterpret_cast<decltype(gl.clearColor)>(SDL_GL_GetProcAddress("glClearColor"));
    gl.clear = reinterpret_cast<decltype(gl.clear)>(SDL_GL_GetProcAddress("glClear"));
    return gl;
}

// The red that the X display's screen shows at (x, y), read back from the server as a screen
// grab reads it.
int ShownRed(int x, int y)
{
    // Gives the swapped picture time to reach the screen before it is read.
    SDL_Delay(50);
    Display* const display = XOpenDisplay(nullptr);
    if (!display) {
        // -1 stands for a pixel that couldn't be read. It fails the checks for red and those for
        // black, so a failed grab can't pass as a bar.
        return -1;
    }
    XImage* const image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    int red = -1;
    if (image) {
        const unsigned long pixel = XGetPixel(image, 0, 0);
        unsigned long mask = image->red_mask;
        unsigned long value = pixel & mask;
        // Moves the red bits down to bit 0, together with the mask, so that the mask becomes their
        // highest value. A mask of 0xF800 ends as 31, and full red is then 31 * 255 / 31 = 255,
        // whatever the screen's depth.
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            value >>= 1;
        }
        red = mask == 0 ? -1 : static_cast<int>(value * 255 / mask);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return red;
}

// Lets the X server's answers to a new or changed window arrive.
void SettleWindow()
{
    // Unlike the fixture's loop this one leaves the events in the queue, so a test that pushes its
    // own has to flush first.
    for (int i = 0; i < 20; ++i) {
        SDL_Delay(10);
        SDL_PumpEvents();
    }
}

} // namespace

TEST(Fullscreen, CoversTheDesktopInItsOwnModeAndAsksNothing)
{
    const TovuTest::ScopedEnv nonInteractive("TOVU_NONINTERACTIVE", "1");
    // Should a question be asked after all, this answer refuses the window, and the creation check
    // fails as well as the one on the printed text.
    const TovuTest::ScopedEnv answer("TOVU_NONINTERACTIVE_ANSWER", "no");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Rect desktop = {};
    // Read before any fullscreen window exists, so that a changed display mode would show against
    // it later.
    ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0) << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    // Narrower than any screen, so that bars show at both sides; the last the display's size.
    struct Case {
        const char* what;
        int width, height;
    };
    // On a 1920 x 1080 desktop the first is shown 1440 wide with bars of 240, the second 540 wide
    // with bars of 690, and the last without bars.
    const Case cases[] = {{"the shipped 800 x 600", 800, 600}, {"a narrow picture", 300, 600},
                          {"the desktop's own size", desktop.w, desktop.h}};
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        // Set anew for each case, since CreateGLWindow may clear it.
        bool fullscreen = true;
        const bool created = CreateGLWindow("Tovu Critterden", c.width, c.height, 32, fullscreen);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(created) << c.what << ": " << err;
        EXPECT_TRUE(fullscreen) << c.what;
        EXPECT_EQ(err.find("Fullscreen Mode"), std::string::npos) << c.what << ": no question; " << err;
        ShowGLWindow();
        SettleWindow();

        int width = 0;
        int height = 0;
        GetGLWindowSize(&width, &height);
        EXPECT_EQ(width, c.width) << c.what << ": the game draws its own size";
        EXPECT_EQ(height, c.height) << c.what;
        SDL_DisplayMode mode = {};
        ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
        EXPECT_EQ(mode.w, desktop.w) << c.what << ": the display keeps its mode";
        EXPECT_EQ(mode.h, desktop.h) << c.what;

        // The picture red, scaled to the screen's height in its middle, black bars beside it.
        const TestGL gl = FindTestGL();
        gl.clearColor(1.0f, 0.0f, 0.0f, 1.0f);
        gl.clear(GL_COLOR_BUFFER_BIT);
        SwapGLWindow();
        // Height is the limit on these screens, so the width follows from it, and the rest is
        // shared between two bars.
        const int shownWidth = desktop.h * c.width / c.height;
        const int bar = (desktop.w - shownWidth) / 2;
        EXPECT_GT(ShownRed(desktop.w / 2, desktop.h / 2), 200) << c.what << ": the middle";
        // Points are taken just inside or outside an edge, not on it, so that blending or rounding
        // there doesn't decide the result.
        EXPECT_GT(ShownRed(bar + 2, 2), 200) << c.what << ": the picture's top left";
        // The desktop's own size leaves no bar, and bar - 2 would then lie off the screen.
        if (bar > 2) {
            EXPECT_EQ(ShownRed(bar - 2, desktop.h / 2), 0) << c.what << ": the left bar";
            EXPECT_EQ(ShownRed(desktop.w - bar + 1, desktop.h / 2), 0) << c.what << ": the right bar";
        }

        // The mouse on the picture: the screen's middle is the picture's, a bar its edge.
        RecordingListener listener;
        // SettleWindow left the window's opening events queued; they would come before the two
        // below in the log.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event move = {};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = desktop.w / 2;
        move.motion.y = desktop.h / 2;
        SDL_PushEvent(&move);
        SDL_Event press = {};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        // The lower left corner of the screen lies on the bar if there is one, so x is held to 0,
        // while the last screen row maps to the picture's last row: 1079 / 1.8 gives 599.
        press.button.x = 0;
        press.button.y = desktop.h - 1;
        SDL_PushEvent(&press);
        RunMessageLoopPass(listener);
        const std::vector<std::string> expected = {
            "move " + std::to_string(c.width / 2) + "," + std::to_string(c.height / 2),
            "press 0," + std::to_string(c.height - 1)};
        EXPECT_EQ(listener.log, expected) << c.what;
        KillGLWindow();
    }
}

// A driver without off-screen pictures (Mesa told to be an OpenGL 2.1 one without the
// extension): the question, and the answer decides. Mesa reads that once a process, so each
// start runs in a process of its own.
TEST(Fullscreen, RefusedOnlyWithoutOffScreenPicturesAndThenTheAnswerDecides)
{
    // In this style the child starts the test program afresh instead of going on from a fork, so
    // Mesa hasn't read its settings yet when the body sets them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* answer;
        int status;
        const char* said;
    };
    // The last column is a pattern that the child's error output must match, hence the escaped
    // question mark and full stop.
    const Case cases[] = {
        {"yes", 0, "Use Windowed Mode Instead\\?.*windowed 800x600"},
        {"no", 1, "Use Windowed Mode Instead\\?.*Program Will Now Close\\..*closed"},
    };
    for (const Case& c : cases) {
        // The variables are set in the child only, so this process keeps its own. The child exits
        // with 0 if a window was created and 1 if not, but prints "windowed" only if fullscreen
        // was also cleared, the choice reported and the window open.
        EXPECT_EXIT(
            {
                setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 1);
                setenv("MESA_EXTENSION_OVERRIDE", "-GL_ARB_framebuffer_object", 1);
                setenv("TOVU_NONINTERACTIVE", "1", 1);
                setenv("TOVU_NONINTERACTIVE_ANSWER", c.answer, 1);
                bool fullscreen = true;
                bool windowedChosen = false;
                const bool created = CreateGLWindow("Tovu Critterden", 800, 600, 32, fullscreen, &windowedChosen);
                int width = 0;
                int height = 0;
                GetGLWindowSize(&width, &height);
                const bool windowed = created && !fullscreen && windowedChosen && IsGLWindowOpen();
                std::fprintf(stderr, "%s %dx%d\n", windowed ? "windowed" : created ? "other" : "closed", width,
                             height);
                KillGLWindow();
                std::_Exit(created ? 0 : 1);
            },
            testing::ExitedWithCode(c.status), c.said)
            << c.answer;
    }
}

TEST(NoDisplay, ScreenlessDriversServeOnlyWhenAskedFor)
{
    struct Case {
        const char* what;
        const char* driver;
        bool refused;
    };
    // Only the refusal for want of a screen is at stake. With "x11" and no display, creation may
    // still fail for another reason, so created is not checked there. The last row shows that a
    // driver is found anywhere in the list and in capitals.
    const Case cases[] = {
        {"no driver asked for", nullptr, true},
        {"an X display asked for", "x11", false},
        {"offscreen asked for", "offscreen", false},
        {"offscreen in a list", "x11,OFFSCREEN", false},
    };
    const TovuTest::ScopedEnv noDisplay("DISPLAY", nullptr);
    const TovuTest::ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    for (const Case& c : cases) {
        const TovuTest::ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        testing::internal::CaptureStderr();
        bool fullscreen = false;
        const bool created = CreateGLWindow("Tovu Critterden", 64, 48, 32, fullscreen);
        const std::string err = testing::internal::GetCapturedStderr();
        // Called whether or not a window was created, so the next case starts with none.
        KillGLWindow();
        // Compares presence with expectation, so the message must be missing when a driver was
        // asked for just as it must be there when none was.
        EXPECT_EQ(err.find("has no screen") != std::string::npos, c.refused) << c.what << ": " << err;
        if (c.refused) {
            EXPECT_FALSE(created) << c.what;
            EXPECT_NE(err.find("Window Creation Error."), std::string::npos) << c.what << ": " << err;
        }
    }
}
