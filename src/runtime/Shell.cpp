/*
 * Starts the game, runs its window loop and passes window input on to the Engine. RunGame first
 * has StartServices take the save folder lock and load settings, data and strings, then makes the
 * window, renderer, fonts, joystick and sound, and stays in RunMessageLoop until RequestQuit sets
 * a flag. While the loop runs, each idle report from the window draws and updates one frame. The
 * state shared between these steps sits in the file's globals, so there is one shell per process.
 */
#include "runtime/Shell.h"

#include "core/files/File.h"
#include "core/state/GameState.h"
#include "core/files/GlueFile.h"
#include "core/files/GlueFileMem.h"
#include "core/base/ProductTitle.h"
#include "core/base/ReportError.h"
#include "core/files/SaveDir.h"
#include "core/files/StringTable.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "render/text/TextWriter.h"
#include "render/gl/TovuGL.h"
#include "render/gl/TovuGLOpenGL.h"
#include "runtime/BassSoundPlayer.h"
#include "runtime/DataArchive.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "runtime/EngineScreens.h"
#include "runtime/FrameTimer.h"
#include "runtime/GameHooks.h"
#include "runtime/Joystick.h"
#include "runtime/SpecialEvent.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Tovu
{

const char* const kDefaultServerBase = "http://localhost/cgi-bin/";
const char* const kWindowIconFile = "critterden-icon.bmp";

namespace
{

// Size reports are dropped until this is set; RunGame asks the window for its size just before
// setting it.
bool g_windowReady = false;
bool g_loopRunning = false;
bool g_ctrlHeld = false;
bool g_quit = false;
void (*g_afterFrame)() = nullptr;
void (*g_registration)() = nullptr;

// Built on first use, so SetFrameClock can be called before RunGame and still reach the timer that
// RenderFrame ticks.
FrameTimer& GetFrameTimer()
{
    static FrameTimer timer;
    return timer;
}

Joystick& GetJoystick()
{
    static Joystick joystick;
    return joystick;
}

// The window's reports, turned into the Engine calls of the shell.
class ShellWindowListener : public Os::WindowListener
{
public:
    void OnWindowResize(int width, int height) override { Tovu::OnWindowResize(width, height); }
    void OnCloseRequest() override { RequestQuit(); }
    void OnKeyDown(int keyCode) override { Tovu::OnKeyDown(keyCode); }
    void OnKeyUp(int keyCode) override { Tovu::OnKeyUp(keyCode); }
    void OnMouseMove(int x, int y) override { Engine::Instance()->OnMouseMove(x, y); }
    void OnMouseButton(bool left, bool ctrl, bool shift, int x, int y) override
    {
        // The button call below carries no position, so the position is stored first.
        SetMousePosition(x, y);
        Engine::Instance()->OnMouseButton(left, MouseModifiers{.ctrl = ctrl, .shift = shift});
    }
    void OnIdleFrame() override
    {
        // Idle reports that arrive outside RunMessageLoop, as during start-up, draw nothing.
        if (g_loopRunning) {
            RenderFrame();
            if (g_afterFrame) {
                g_afterFrame();
            }
        }
    }
};

// A missing or non-numeric setting reads as 0 through atoi and so becomes 64, while "800" stays
// 800. The window is never asked for with a side below 64.
int ReadSize(const char* key)
{
    const int value = std::atoi(Engine::Instance()->GetConfigValue(key).c_str());
    return std::max(value, 64);
}

// The setting is read once, at the first call, and kept for the process, so the first call must
// come after StartServices has loaded the config.
bool IsOpenGL()
{
    static const bool isOpenGL = Engine::Instance()->GetConfigValue("gl") == "opengl";
    return isOpenGL;
}

} // namespace

void GetStartWindowSize(bool fullscreen, int* width, int* height)
{
    *width = ReadSize(fullscreen ? "fs_game_x" : "game_x");
    *height = ReadSize(fullscreen ? "fs_game_y" : "game_y");
}

void SetFrameClock(std::unique_ptr<FrameClock> clock) { GetFrameTimer().SetClock(std::move(clock)); }

// The joystick is polled first, so its input is in before this frame's Update. Draw comes before
// Update, so the picture shows the state the previous Update left, and the new time is set between
// them for Update to use.
void RenderFrame()
{
    Engine* engine = Engine::Instance();
    if (engine->IsJoystickEnabled() && GetJoystick().IsPresent()) {
        GetJoystick().Poll();
    }
    TovuGL::BeginScene();
    engine->Draw();
    const double now = GetFrameTimer().Tick();
    engine->SetTime(now);
    engine->Update();
    TovuGL::Flip();
}

// Codes with a call of their own return early and never reach OnKey. Codes 86 and 118 paste only
// while code 17 is held; without it they go on to OnKey like other keys.
void OnKeyDown(int keyCode)
{
    Engine* engine = Engine::Instance();
    switch (keyCode) {
    case 17: g_ctrlHeld = true; return;
    case 32: engine->OnRedButton(true); return;
    case 37: engine->OnLeftKey(true); return;
    case 38: engine->OnUpKey(true); return;
    case 39: engine->OnRightKey(true); return;
    case 40: engine->OnDownKey(true); return;
    default: break;
    }
    if ((keyCode == 86 || keyCode == 118) && g_ctrlHeld) {
        PasteFromClipboard();
        return;
    }
    engine->OnKey(keyCode, true);
}

void OnKeyUp(int keyCode)
{
    Engine* engine = Engine::Instance();
    switch (keyCode) {
    case 17: g_ctrlHeld = false; return;
    case 32: engine->OnRedButton(false); return;
    case 37: engine->OnLeftKey(false); return;
    case 38: engine->OnUpKey(false); return;
    case 39: engine->OnRightKey(false); return;
    case 40: engine->OnDownKey(false); return;
    default: engine->OnKey(keyCode, false); return;
    }
}

// The event lives on the stack and is gone when this returns, so whoever receives it must not keep
// the pointer. False means no text could be taken from the clipboard, and no event is sent.
bool PasteFromClipboard()
{
    std::string text;
    if (!Os::GetClipboardText(text)) {
        return false;
    }
    SpecialEventPaste paste(text);
    Engine::Instance()->OnSpecialEvent(&paste);
    return true;
}

void SetAfterFrameHook(void (*hook)()) { g_afterFrame = hook; }

void SetStartUpRegistration(void (*registration)()) { g_registration = registration; }

// Only asks for the end: the flag is tested between passes of RunMessageLoop, so the current pass
// still finishes, and RunGame closes the window after that. The sound player may be absent, as it
// is set late in RunGame.
void RequestQuit()
{
    Engine* engine = Engine::Instance();
    engine->OnQuit();
    OnProgramQuit();
    if (engine->GetSoundPlayer()) {
        engine->GetSoundPlayer()->SetSongVolume(0);
    }
    g_quit = true;
}

bool IsQuitRequested() { return g_quit; }

void OnWindowResize(int width, int height)
{
    if (g_windowReady) {
        Engine::Instance()->OnResize(width, height);
    }
}

void InitRendererView(int width, int height)
{
    Engine::Instance()->InitGL();
    Engine::Instance()->SetViewport(width, height);
}

bool SetWindowIconFromData()
{
    File file(false, File::IMPL_DATA);
    if (!file.OpenRead(kWindowIconFile, {.binary = true})) {
        ReportError(std::string("Failed to open window icon file: ") + kWindowIconFile);
        return false;
    }
    // A negative size would turn into a huge one in the cast to size_t, so it is raised to 0
    // first.
    std::string bytes(static_cast<size_t>(std::max(file.GetSize(), 0)), '\0');
    // A short read counts as a failure, so the window never gets a partly filled icon.
    if (file.GetBinary(static_cast<int>(bytes.size()), bytes.data()) != static_cast<int>(bytes.size()) ||
        !Os::SetWindowIcon(bytes)) {
        ReportError(std::string("Failed to set window icon: ") + kWindowIconFile);
        return false;
    }
    return true;
}

// Clears the quit flag on entry, so only a request made while the loop runs ends it. The listener
// is a local and must not be used by the window code after this returns.
void RunMessageLoop()
{
    g_quit = false;
    g_loopRunning = true;
    ShellWindowListener listener;
    while (!g_quit) {
        Os::RunMessageLoopPass(listener);
    }
    g_loopRunning = false;
}

// Returns 0 when all went well; RunGame hands any other value straight back as its own result,
// before a window exists.
int StartServices()
{
    Engine* engine = Engine::Instance();
    // Runs ahead of the lock and of all loading, so the registered function cannot count on
    // settings or data being there.
    if (g_registration) {
        g_registration();
    }

    // A second game on the same save folder would overwrite the first one's saves.
    if (!LockSaveDir()) {
        Os::ShowMessage(kProductTitle, std::string(kProductTitle) + " is already running.",
                        Os::MessageBoxIcon::Error);
        return 1;
    }
    GameState* gameState = engine->GetGameState();
    gameState->SetFileName("gs.cfg");
    gameState->Load();
    // The default fills in only an empty value, so a stored server address is kept.
    if (gameState->GetValue("server").empty()) {
        gameState->SetValue("server", kDefaultServerBase, false);
    }

    RegisterDefaultSettings();
    File::SetRoot("./data/", "/");
    engine->LoadConfig("game.cfg");
    engine->GetTextWriter()->Clear();
    if (!gameState->GetLoadReport().empty()) {
        engine->TellPlayer(gameState->GetLoadReport());
    }

    if (!OpenConfiguredDataArchive()) {
        return 255;
    }
    if (!StringTable::Load("english.txt")) {
        ReportError("No localise string table.");
        return 255;
    }

    // A rate of 50 makes a step of 0.02. Zero or a negative rate leaves the timer's step alone,
    // which also avoids dividing by zero.
    const float rate = engine->GetConfigFloat("fixed_frame_rate");
    if (rate > 0) {
        GetFrameTimer().SetStep(1.0 / rate);
    }
    return 0;
}

int RunGame()
{
    Engine* engine = Engine::Instance();
    g_loopRunning = false;
    if (const int status = StartServices()) {
        return status;
    }
    GameState* gameState = engine->GetGameState();

    bool fullscreen = gameState->GetValue("fullscreen") == "y";
    int width = 0;
    int height = 0;
    GetStartWindowSize(fullscreen, &width, &height);

    // Checked before the window is made, so this return has nothing to close.
    if (!IsOpenGL()) {
        ReportError("No renderer for the setting gl: " + engine->GetConfigValue("gl"));
        return 1;
    }
    RCPtr<TovuGLOpenGL> renderer(new TovuGLOpenGL);
    renderer->SetSwapFunction(&Os::SwapGLWindow);
    TovuGL::SetImpl(RCPtr<TovuGLImpl>(renderer.GetPtr()));
    bool windowedChosen = false;
    if (!Os::CreateGLWindow(kProductTitle, width, height, 32, fullscreen, &windowedChosen)) {
        return 1;
    }
    // The answer holds for the starts to come, which would otherwise ask again.
    if (windowedChosen && !gameState->SetValue("fullscreen", "n", true)) {
        engine->ReportError("Couldn't save the options in gs.cfg.");
    }
    // The window keeps the size it was made with when fullscreen is refused, and a desktop may
    // give it another: the view follows the window, not the settings.
    Os::GetGLWindowSize(&width, &height);
    g_windowReady = true;
    engine->ChangeState(EngineScreen::LOGO, StateChange::NOW);
    SetWindowIconFromData();

    // The window already exists here, so this failure has to close it before returning.
    if (!engine->LoadFonts()) {
        Os::ShowMessage(kProductTitle,
                              "Couldn't load font.\nCheck the font bitmap filenames in the config "
                              "file, and make sure they exist too!",
                              Os::MessageBoxIcon::Error);
        Os::KillGLWindow();
        return 1;
    }

    if (engine->IsJoystickEnabled()) {
        // When controller 0 does not open, joystick input is switched off in the Engine, so
        // RenderFrame stops at its first test and does not poll.
        if (GetJoystick().Init(0)) {
            // SetShift clamps the number to 0 to 16; an empty or non-numeric setting gives 0,
            // which keeps every bit of the axis positions.
            GetJoystick().SetShift(std::atoi(engine->GetConfigValue("joystick_sensitive").c_str()));
            GetJoystick().LoadConfig();
        } else {
            engine->SetJoystickEnabled(false);
        }
    }

    RCPtr<BassSoundPlayer> sound(new BassSoundPlayer);
    engine->SetSoundPlayer(RCPtr<SoundPlayer>(sound.GetPtr()));
    RCPtr<GlueFile> music(new GlueFileMem);
    // Missing music does not stop the start: the sound player is simply left without a glue file.
    if (music->OpenGlueFile("music.glue", true)) {
        sound->SetGlueFile(music);
    } else {
        std::fputs("Failed to open music glue file.\n", stdout);
    }

    // Shown only now, after fonts, joystick and sound are set up. The view then takes the size
    // read back from the window, and time starts at 0 just before the first frame.
    Os::ShowGLWindow();
    InitRendererView(width, height);
    engine->SetTime(0);

    RunMessageLoop();
    Os::KillGLWindow();
    return 0;
}

} // namespace Tovu
