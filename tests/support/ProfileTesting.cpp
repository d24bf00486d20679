/*
 * Gives the player-name screens a folder with the buttons, layout, texts and cursor they load, and
 * drives them by keys and frames. Recording states are registered under three state names, so a
 * test can follow where a screen leads. Stored names pass through playernames.cfg: a test writes
 * the file, and reading it back goes through the PlayerNames instance. Console output made along
 * the way is captured so that it does not clutter the test log.
 */
#include "support/ProfileTesting.h"

#include "core/files/StringTable.h"
#include "runtime/Engine.h"
#include "runtime/PlayerNames.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "scene/text3d/Text3dMaker.h"
#include "support/SceneFixtures.h"
#include "support/TestBitmap.h"

#include <algorithm>
#include <filesystem>

using namespace Tovu;

namespace TovuTest
{

namespace
{

const char* const kButton = "0\n1\n1\n0\n0\nItem\nface\n1\n";

// The number is taken as text because it goes straight into its line; the two buttons of the
// layout differ only in it and in their names.
std::string LayoutButton(const std::string& name, const char* left)
{
    return "gui-text-button\n" + name + "\n0\n4\n2\n" + left + "\n13\nItem\nface\n1\n";
}

} // namespace

void ProfileTest::SetUp()
{
    GuiTest::SetUp();
    RegisterSceneComponentTypes();
    Text3dMaker::Instance()->Init();
    // All nine files get the same button, as the tests need them to load rather than to look
    // different.
    for (const char* file : {"player-name-button.txt", "choose-player-cancel-button.txt", "cancel-button.txt",
                             "player-name-edit-button.txt", "player-name-delete-button.txt",
                             "player-name-backups-button.txt",
                             "player-edit-ok-button.txt", "player-edit-cancel-button.txt",
                             "player-delete-button.txt"}) {
        Folder().Write(file, std::string("// File version\n1\n") + kButton);
    }
    Folder().Write("layout-player-get-name.txt", "// File version\n1\n2\n" + LayoutButton("ok-button", "2") +
                                                     LayoutButton("cancel-button", "10"));
    Folder().Write("wh8.bmp", MakeBmp(4, 4, Rgb{255, 255, 255}));
    LeafSpec bar;
    bar.vertices = WallSquare();
    Folder().Write("profile-cursor.leaf", LeafFile(bar, false));
    Folder().Write("profile-cursor.comp", CompFile({{"profile-cursor.leaf", {0, 0, 0, 0, 0, 0}}}));
    // The 20 is the number of texts that follow, so adding or removing one means changing it too.
    // The %s and %d marks stay in the texts to be filled in when they are used.
    Folder().Write("profile-texts.txt", "// File version\n11\n20\n21=Please type a name.\n22=That name is taken.\n"
                                        "23=Delete %s?\n24=New name\n25=Please type a name.\n26=Taken.\n"
                                        "27=Edit\n28=Delete\n38=At most %d.\n39=Not kept.\n"
                                        "66=Player %d, who are you?\n77=Backups\n78=Saves of %s\n"
                                        "79=No saves of %s\n81=Back to %s.\n82=Not put back.\n83=%s: damaged\n"
                                        "84=Damaged: not put back.\n85=Play it\n86=Back\n");
    testing::internal::CaptureStdout();
    const bool texts = StringTable::Load("profile-texts.txt");
    const std::string console = testing::internal::GetCapturedStdout();
    // The captured output is shown only when the texts fail to load, and the set-up then stops
    // before any state is registered.
    ASSERT_TRUE(texts) << console;
    Engine* engine = Engine::Instance();
    engine->SetConfigValue("cursor_solid", "profile-cursor.comp");
    // Each test begins without stored names, so a test that wants some must write them after this
    // set-up.
    std::filesystem::remove(Folder().Path() / "playernames.cfg");
    menu = new RecordingState;
    title = new RecordingState;
    start = new RecordingState;
    engine->AddState("pet-main-menu", menu.GetPtr());
    engine->AddState("pet-title", title.GetPtr());
    engine->AddState("pet-start", start.GetPtr());
}

std::string PlayerNamesFile(const std::vector<std::string>& names) { return PlayerNamesFile(names, {}); }

std::string PlayerNamesFile(const std::vector<std::string>& names, const std::vector<std::string>& renamed)
{
    // The file has the number of names, then the names, then one mark for each in the same order.
    // For ann and bob with bob renamed, that is 2, ann, bob, the mark made from ann, and -1.
    std::string file = "// File version\n11\n\n" + std::to_string(names.size()) + "\n";
    for (const std::string& name : names) {
        file += name + "\n";
    }
    for (const std::string& name : names) {
        // Renamed players are matched by name, so a name that occurs twice gets -1 in both places.
        const bool isRenamed = std::find(renamed.begin(), renamed.end(), name) != renamed.end();
        file += std::to_string(isRenamed ? -1 : Tovu::MadeNameMark(name)) + "\n";
    }
    return file;
}

void ProfileTest::WriteNames(const std::vector<std::string>& names)
{
    Folder().Write("playernames.cfg", PlayerNamesFile(names));
}

std::vector<std::string> ProfileTest::StoredNames()
{
    PlayerNames* names = PlayerNames::Instance();
    // Loading first makes the answer come from what was stored, not from what the shared instance
    // still held; it also replaces that content for the code under test.
    names->Load();
    std::vector<std::string> stored;
    for (int i = 0; i < names->GetNumNames(); ++i) {
        stored.push_back(names->GetName(i));
    }
    return stored;
}

void ProfileTest::Type(const std::string& keys)
{
    Engine* engine = Engine::Instance();
    // Googletest allows one capture of stdout at a time, so a caller must not have its own open
    // here.
    testing::internal::CaptureStdout();
    for (const char key : keys) {
        // A space is sent as the red button and not as a key. Other characters become key codes: a
        // carriage return is 13, and letters are raised to capitals, so both a and A send 65. Each
        // is pressed and released at once, with no frame run in between.
        if (key == ' ') {
            engine->OnRedButton(true);
            engine->OnRedButton(false);
        } else {
            const int code = key == '\r' ? 13 : std::toupper(static_cast<unsigned char>(key));
            engine->OnKey(code, true);
            engine->OnKey(code, false);
        }
    }
    testing::internal::GetCapturedStdout();
}

void ProfileTest::Settle()
{
    testing::internal::CaptureStdout();
    // Sixty frames give movements and delayed changes time to finish before a test looks at the
    // screen.
    for (int frame = 0; frame < 60; ++frame) {
        RunFrame();
    }
    testing::internal::GetCapturedStdout();
}

std::vector<float> ProfileTest::FirstMove(const std::function<void()>& draw) const
{
    // Earlier calls are dropped so that the first Translate found belongs to this drawing. The
    // result is empty when the drawing moves nothing, so check its size before reading a
    // coordinate.
    gl->Clear();
    draw();
    for (const RecordingGL::Call& call : gl->Calls()) {
        if (call.name == "Translate") {
            return call.args;
        }
    }
    return {};
}

} // namespace TovuTest
