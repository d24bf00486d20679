/*
 * Extends the GUI set-up with the files and settings that start-up loading reads, then restarts
 * the loading so that each test begins at the first step. Helpers predict the number of unfinished
 * steps and copy the console's lines.
 */
#include "support/LoadingTesting.h"

#include "support/TestBitmap.h"

#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "world/play/EngineLoadStep.h"
#include "world/levels/LevelServer.h"

#include <deque>

namespace TovuTest
{

using Tovu::Engine;

void LoadingTest::SetUp()
{
    GuiTest::SetUp();
    Folder().Write("loading-chars.txt", "// File version\n3\n0\n0\n");
    for (const char* picture : {"shadow.bmp", "shadow_a.bmp", "sky5top.bmp"}) {
        Folder().Write(picture, MakeBmp(4, 4, Rgb{90, 90, 90}));
    }
    Folder().Write("demo.tovu2", "// File version\n11\n1\nadd_room\n1\nroom-never-made.room\n");
    Folder().Write("loading-timer.txt",
                   "// File version\n1\ngui-red.bmp\n0\ngui-green.bmp\n0\n12\n6\n13\n18\n12.2\n6.2\n12.8\n17.8\n");
    Engine* engine = Engine::Instance();
    engine->SetConfigValue("characters", "loading-chars.txt");
    engine->SetConfigValue("loadtimer", "loading-timer.txt");
    // The restart comes after the files and settings are in place, so the first step finds them.
    Tovu::RestartLoading();
    Tovu::LevelServer::Instance()->ClearCache();
}

int LoadingTest::StepsBeforeDone()
{
    // The count follows the states registered at the call: with 4 states it is 3 + 4 + 5 = 12.
    return 3 + static_cast<int>(Engine::Instance()->GetStates().size()) + 5;
}

std::vector<std::string> LoadingTest::Console()
{
    const std::deque<std::string>& lines = Engine::Instance()->GetTextWriter()->GetLines();
    return std::vector<std::string>(lines.begin(), lines.end());
}

} // namespace TovuTest
