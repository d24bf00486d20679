/*
 * Sets up the Engine with a known viewport, mouse, sound player and font, then lets tests feed it
 * mouse events, states and text files. Input goes through the Engine's own handlers, so a click
 * reaches the elements the way a window's click does. The Engine is shared by the tests, so the
 * set-up puts the mouse and button back and the tear-down takes the sound player away.
 */
#include "GuiTesting.h"

#include "TestBitmap.h"
#include "ScreenCells.h"
#include "TestFont.h"

#include "core/files/FileImplMem.h"
#include "render/text/FontManager.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"

namespace TovuTest
{

using Tovu::Engine;
using Tovu::StateChange;

void GuiTest::SetUp()
{
    EngineTest::SetUp();
    Engine* engine = Engine::Instance();
    engine->SetViewport(640, 480);
    // The point lies outside the viewport, so a place left by an earlier test does not count.
    MoveMouse(-1, -1);
    Tovu::SetLeftButtonDown(false);
    sound = new RecordingSoundPlayer;
    engine->SetSoundPlayer(sound);

    Folder().Write("gui-red.bmp", MakeBmp(4, 4, Rgb{255, 0, 0}));
    Folder().Write("gui-green.bmp", MakeBmp(4, 4, Rgb{0, 255, 0}));
    Folder().Write("gui-alpha.bmp", MakeBmp(4, 4, Rgb{255, 255, 255}));
    std::string console;
    ASSERT_TRUE(LoadFaceFontOnce(Folder(), &console)) << console;
    face = Tovu::FontManager::Instance()->GetFont("face");
    ASSERT_NE(face, nullptr);
    // The set-up's own drawing calls are dropped, so a test reads only what it caused.
    gl->Clear();
}

void GuiTest::TearDown()
{
    Engine::Instance()->SetSoundPlayer(nullptr);
    EngineTest::TearDown();
}

Tovu::Font* GuiTest::AddCheriFace()
{
    // The static runs its loader on the first call only; later calls reuse the result, a failure
    // included.
    static const bool loaded = [] {
        Folder().Write("cheri-fonts.txt", "// File version\n11\n2\nface-copy\n" + TestFontBody(Folder(), "face-copy", 0.5f) +
                                              "cheri-1.0\n" + TestFontBody(Folder(), "cheri", 1.0f));
        Tovu::Engine::Instance()->SetConfigValue("fonts", "cheri-fonts.txt");
        testing::internal::CaptureStdout();
        const bool done = Tovu::FontManager::Instance()->Load();
        testing::internal::GetCapturedStdout();
        return done;
    }();
    return loaded ? Tovu::FontManager::Instance()->GetFont("cheri-1.0") : nullptr;
}

void GuiTest::MoveMouse(const int x, const int y)
{
    Engine::Instance()->OnMouseMove(x, y);
}

void GuiTest::ClickCell(const float column, const float row)
{
    MoveMouse(MouseX(column, 640), MouseY(row, 480));
    RunFrame();
    // Press and release follow each other with no frame between them.
    Engine::Instance()->OnMouseButton(true, Tovu::MouseModifiers{});
    Engine::Instance()->OnMouseButton(false, Tovu::MouseModifiers{});
}

void GuiTest::WriteTitleFiles()
{
    Folder().Write("wh8.bmp", MakeBmp(4, 4, Rgb{255, 255, 255}));
    Folder().Write("start-button.txt", "// File version\n1\n0\n4\n1\n2\n3\nStart\nface\n1\n");
    Folder().Write("exit-button.txt", "// File version\n1\n0\n1\n1\n22\n1\n");
}

bool GuiTest::LoadState(Tovu::EngineState& state)
{
    testing::internal::CaptureStdout();
    const bool loaded = state.Load();
    console = testing::internal::GetCapturedStdout();
    return loaded;
}

void GuiTest::Enter(Tovu::EngineState& state)
{
    // A counted pointer is made from the reference, so the state should be one already held by
    // counted pointers.
    Engine::Instance()->ChangeStateTo(Tovu::RCPtr<Tovu::EngineState>(&state), StateChange::NOW);
}

Tovu::EngineState* GuiTest::Current() { return Engine::Instance()->GetCurrentState().GetPtr(); }

Tovu::RCPtr<Tovu::File> GuiTest::TextFile(const std::string& name, const std::string& body)
{
    Tovu::RCPtr<Tovu::File> file = new Tovu::File(true, Tovu::File::IMPL_MEM);
    // The buffer is filled before the file is opened, so reading starts at the version header.
    file->GetMemImpl()->SetBuffer("// File version\n1\n" + body);
    file->OpenRead(name);
    return file;
}

} // namespace TovuTest
