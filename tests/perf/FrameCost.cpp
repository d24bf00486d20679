// Frame cost of the game itself: the whole program as a player starts it (the real shell and
// renderer, the build's data and strings, a fresh save folder, frames paced as the game paces
// them), taken to one screen and held there:
//   "title"  the title, its idle time-out held off, so the demo does not follow;
//   "demo"   left idle: the title gives way to the attract mode;
//   "zoo"    a new player's first zoo, walked into as a player does (start, Play, "bob", Enter);
//   "held"   the same with the avatar's button held on the play view, so that every frame
//            reads the depth under the mouse for the pick;
//   "sky"    the same at 19:00 with the camera looking up into the sky, which then draws both
//            its boxes;
//   "pets"   the same zoo crowded to 50 pets ("max-num-pets"; 45 herbivores, 5 dinosaurs) and
//            200 objects in the yard, spread in front of the avatar's start.
// After <settle> frames on that screen (default 90) it counts <timed> frames more (default 600)
// and prints frames per second, CPU milliseconds per frame (the whole process's CPU time, all
// its threads, over the timed frames), the resident size and how long after the start the
// screen showed its first frame; with "shot <file.png>" it writes the frame at
// <settle> as a picture instead, the sky's clock at noon ("sky" keeps its dusk), so that two
// builds' pictures of a screen compare pixel for pixel. With "steady" the frames are not paced
// (each starts when the last is done) and the sky's clock stands at noon ("sky" keeps its
// dusk): the figure is then not what the game costs, but it varies less from run to run, to
// compare two builds of one screen. With "autosave" (a zoo scene) the game saves itself half
// way through the timed frames, as its autosave does, and the figures add the longest frame and
// the save's own time. With
// "kinds" the timed frames' fragments are counted by the kind of thing drawn (sky and land,
// floor, walls, shadows, ...), and a line for each kind says how many screens of them a frame
// shades and how many of those passed the alpha and depth tests as they were drawn: the rest were
// shaded for nothing (hidden by what was drawn before, clear texels, a 4 x 4 block's pixels
// outside the triangle), though a fragment that passed may still be covered later. Run it
// from anywhere under xvfb-run with LP_NUM_THREADS=1 and SDL_AUDIODRIVER=dummy; it changes into
// the build's folder, as the game runs from its own:
//   frame_cost <scene> [settle [timed]] [steady] [autosave] [kinds] [shot <file.png>]
#include "perf/FragmentsByKind.h"
#include "render/gl/PngWriter.h"
#include "app/Wiring.h"
#include "game/save/Autosave.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "runtime/Shell.h"
#include "support/GameRunInput.h"
#include "support/PetFixture.h"
#include "support/RoomFiles.h"
#include "support/TempDir.h"
#include "support/TodayAt.h"
#include "support/UnpacedFrames.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "world/levels/LevelWorker.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "zoo/items/BoxMap.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/view/PetCamera.h"
#include "zoo/view/PetDayNightSky.h"
#include "zoo/items/PetPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tovu;

namespace
{

// Frames of the logo, the loading and the walk into the zoo, with room to spare.
constexpr int MOST_FRAMES_BEFORE = 3000;

double CpuSeconds()
{
    timespec t = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double WallSeconds()
{
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The resident size in MB, from /proc.
long ResidentMb()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return -1;
    }
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) {
            break;
        }
    }
    std::fclose(status);
    return kb < 0 ? -1 : kb / 1024;
}

// The "pets" run's yard: the starting zoo's seven pets (five herbivores, an egg, a dinosaur) and
// 43 more, every tenth of them a dinosaur, and crates up to 200 objects, on a grid in front of
// the avatar's start. Free ids above the zoo's own.
constexpr int YARD_OBJECTS = 200;
constexpr int EXTRA_PETS = 43;
constexpr int FIRST_EXTRA_PET = 5100;
constexpr int FIRST_EXTRA_CRATE = 12000;
constexpr int GRID_COLUMNS = 12;
constexpr float GRID_SPACING = 1.4f;
const Vec3f GRID_CORNER(-8.0f, 0.0f, -8.0f);

// Fills the yard of the zoo in play as the "pets" run has it; false when an entry is refused.
bool CrowdTheYard()
{
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!level) {
        return false;
    }
    const int present = static_cast<int>(Engine::Instance()->GetGameObjectsInRoom(level->GetId(), 0).size());
    const int crates = YARD_OBJECTS - present - EXTRA_PETS;
    int pets = 0;
    for (int k = 0; k < EXTRA_PETS + crates; ++k) {
        const float x = GRID_CORNER.x + static_cast<float>(k % GRID_COLUMNS) * GRID_SPACING;
        const float z = GRID_CORNER.z + static_cast<float>(k / GRID_COLUMNS) * GRID_SPACING;
        // The pets spread evenly among the crates.
        const bool pet = (k + 1) * EXTRA_PETS / (EXTRA_PETS + crates) > k * EXTRA_PETS / (EXTRA_PETS + crates);
        std::string entry;
        if (pet) {
            TovuTest::PetSpec spec = TovuTest::At(FIRST_EXTRA_PET + pets, x, z);
            spec.carnivore = pets % 10 == 9;
            spec.size = spec.carnivore ? 1.0f : 0.6f + 0.02f * static_cast<float>(pets % 20);
            spec.yRot = static_cast<float>(pets * 47 % 360);
            entry = TovuTest::PetEntryText(spec);
            ++pets;
        } else {
            entry = TovuTest::GameObjectEntry(FIRST_EXTRA_CRATE + k, "pet-block", 0,
                                              std::to_string(x) + "\n0\n" + std::to_string(z) + "\n0\n0\n0\ncrate.comp\n");
        }
        if (!TovuTest::AddEntryToLevelInPlay(entry)) {
            std::fprintf(stderr, "The yard refused entry %d.\n", k);
            return false;
        }
    }
    BuildCollisionMaps();
    return true;
}

// The yard as the last frame left it: its objects, its pets and how many of them were drawn.
struct YardCount
{
    int objects = 0;
    int pets = 0;
    int drawn = 0;
};

YardCount CountTheYard()
{
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    YardCount count;
    for (const auto& [id, object] : Engine::Instance()->GetGameObjectsInRoom(level->GetId(), level->GetCurrentRoomId())) {
        ++count.objects;
        if (const auto* pet = dynamic_cast<const Pet*>(object.GetPtr())) {
            ++count.pets;
            count.drawn += pet->WasDrawn() ? 1 : 0;
        }
    }
    return count;
}

// The sky half way through dusk, and at noon for the pictures.
Timestamp AtDusk() { return TovuTest::TodayAt(19); }
Timestamp AtNoon() { return TovuTest::TodayAt(12); }

// The play camera's gaze up into the sky, as play opens with it.
constexpr float SKY_LOOK_UP = 20.0f;

struct Run
{
    std::string scene;
    int settle = 90;
    int timed = 600;
    std::string shot;
    bool steady = false;
    bool autosave = false;
    bool kinds = false;
    // The longest wall-clock time between two timed frames' ends, and the autosave's own.
    double lastFrameEnd = 0.0;
    double longestFrame = 0.0;
    double saveSeconds = 0.0;
    // Frames before the screen is reached and on it.
    int before = 0;
    int on = 0;
    double cpu = 0.0;
    double wall = 0.0;
    // Wall-clock seconds at main's start and at the screen's first frame.
    double started = 0.0;
    double reached = 0.0;
    bool crowded = false;
    bool failed = false;
    std::string result;
};

Run g_run;

// Whether the current frame is one of the scene's screen, taking the way there first.
bool OnTheScreen(const std::string& state)
{
    Engine* engine = Engine::Instance();
    if (g_run.scene == "title") {
        if (state != "pet-title") {
            return false;
        }
        engine->GetCurrentState()->SetElapsedTime(0.0f);
        return true;
    }
    if (g_run.scene == "demo") {
        return state == "pet-demo" && !engine->IsInTransition();
    }
    TovuTest::WalkIntoTheZoo(state);
    if (state != "pet-main" || engine->IsInTransition() || GetPlayerObject(0) == nullptr) {
        return false;
    }
    if (g_run.scene == "pets" && !g_run.crowded) {
        g_run.crowded = true;
        if (!CrowdTheYard()) {
            g_run.failed = true;
            RequestQuit();
            return false;
        }
    }
    if (g_run.scene == "held") {
        // A press each frame: the avatar lets the button go when it arrives or is stuck.
        GetPlayerObject(0)->SetMouseDown(true);
    }
    if (g_run.scene == "sky") {
        GetPetCamera(0)->SetLookUp(SKY_LOOK_UP);
    }
    return true;
}

void AfterFrame()
{
    const std::string state = TovuTest::CurrentStateName();
    if (!OnTheScreen(state)) {
        if (g_run.on == 0 && ++g_run.before > MOST_FRAMES_BEFORE) {
            g_run.result = "the screen was not reached; the last state was " + state;
            g_run.failed = true;
            RequestQuit();
        }
        return;
    }
    if (++g_run.on == 1) {
        g_run.reached = WallSeconds();
        if (g_run.kinds && !TovuTest::FragmentsByKind::Start()) {
            g_run.failed = true;
            RequestQuit();
            return;
        }
    }
    if (g_run.kinds) {
        TovuTest::FragmentsByKind::EndFrame(g_run.on > g_run.settle);
    }
    if (g_run.on == 1 && g_run.scene == "held") {
        // Left of the avatar, where the yard is open: it walks across it, the point under the
        // mouse going on ahead of it as the camera follows.
        TovuTest::MoveMouseToPixel(Engine::Instance()->GetViewportWidth() / 4,
                                   Engine::Instance()->GetViewportHeight() / 2);
    }
    if (g_run.on == g_run.settle) {
        if (!g_run.shot.empty()) {
            const std::vector<unsigned char> shot = TovuTest::DrawnAgain();
            g_run.failed = !SavePng(Engine::Instance()->GetViewportWidth(), Engine::Instance()->GetViewportHeight(),
                                    shot.data(), g_run.shot.c_str());
            g_run.result = g_run.failed ? "the picture was not written" : "wrote " + g_run.shot;
            RequestQuit();
            return;
        }
        g_run.cpu = CpuSeconds();
        g_run.wall = WallSeconds();
        g_run.lastFrameEnd = g_run.wall;
    }
    if (g_run.on > g_run.settle) {
        const double now = WallSeconds();
        g_run.longestFrame = std::max(g_run.longestFrame, now - g_run.lastFrameEnd);
        g_run.lastFrameEnd = now;
    }
    if (g_run.autosave && g_run.on == g_run.settle + g_run.timed / 2) {
        const double before = WallSeconds();
        AutosaveNow();
        g_run.saveSeconds = WallSeconds() - before;
    }
    if (g_run.on == g_run.settle + g_run.timed) {
        const double cpu = CpuSeconds() - g_run.cpu;
        const double wall = WallSeconds() - g_run.wall;
        char line[256];
        std::snprintf(line, sizeof line,
                      "%.1f fps, %.2f ms CPU per frame, %.0f%% of a core; RSS %ld MB; the screen's first frame %.2f s "
                      "after the start",
                      g_run.timed / wall, 1000.0 * cpu / g_run.timed, 100.0 * cpu / wall, ResidentMb(),
                      g_run.reached - g_run.started);
        g_run.result = line;
        g_run.result += "; longest frame " + std::to_string(1000.0 * g_run.longestFrame) + " ms";
        if (g_run.autosave) {
            g_run.result += ", the autosave " + std::to_string(1000.0 * g_run.saveSeconds) + " ms of it";
        }
        if (g_run.scene == "pets") {
            const YardCount yard = CountTheYard();
            g_run.result += "; " + std::to_string(yard.pets) + " pets and " + std::to_string(yard.objects) +
                            " objects in the yard, " + std::to_string(yard.drawn) + " pets drawn in the last frame";
        }
        RequestQuit();
    }
}

// Each kind's fragments a frame in screens of the window, and all of them; and how many of them
// passed the tests when they were drawn.
void PrintKinds()
{
    const double screen = static_cast<double>(Engine::Instance()->GetViewportWidth()) *
                          static_cast<double>(Engine::Instance()->GetViewportHeight());
    double all = 0.0;
    double passed = 0.0;
    for (const TovuTest::FragmentsByKind::Share& share : TovuTest::FragmentsByKind::Shares()) {
        std::printf("frame_cost %s kinds: %-20s %.3f screens, %.3f passed\n", g_run.scene.c_str(), share.kind.c_str(),
                    share.fragments / screen, share.passed / screen);
        all += share.fragments;
        passed += share.passed;
    }
    std::printf("frame_cost %s kinds: %-20s %.3f screens, %.3f passed, over %d frames\n", g_run.scene.c_str(), "all",
                all / screen, passed / screen, TovuTest::FragmentsByKind::CountedFrames());
}

bool IsScene(const std::string& name)
{
    for (const char* scene : {"title", "demo", "zoo", "held", "sky", "pets"}) {
        if (name == scene) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    Tovu::WireProgram();
    g_run.started = WallSeconds();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[args.size() - 2] == "shot") {
        g_run.shot = args.back();
        args.resize(args.size() - 2);
    }
    if (!args.empty() && args.back() == "kinds") {
        g_run.kinds = true;
        args.pop_back();
    }
    if (!args.empty() && args.back() == "autosave") {
        g_run.autosave = true;
        args.pop_back();
    }
    if (!args.empty() && args.back() == "steady") {
        g_run.steady = true;
        args.pop_back();
    }
    if (args.empty() || !IsScene(args[0]) || args.size() > 3) {
        std::fputs("usage: frame_cost title|demo|zoo|held|sky|pets [settle [timed]] [steady] [autosave] [kinds] [shot <file.png>]\n",
                   stderr);
        return 2;
    }
    g_run.scene = args[0];
    g_run.settle = args.size() > 1 ? std::atoi(args[1].c_str()) : g_run.settle;
    g_run.timed = args.size() > 2 ? std::atoi(args[2].c_str()) : g_run.timed;
    if (g_run.settle < 1 || g_run.timed < 1) {
        std::fputs("frame_cost: settle and timed are counts of frames, at least 1\n", stderr);
        return 2;
    }
    if (!g_run.shot.empty() && g_run.shot[0] != '/') {
        char here[4096];
        g_run.shot = std::string(getcwd(here, sizeof here) != nullptr ? here : ".") + "/" + g_run.shot;
    }
    if (chdir(TOVU_BUILD_DIR) != 0) {
        std::perror(TOVU_BUILD_DIR);
        return 1;
    }
    std::optional<TovuTest::UnpacedFrames> unpaced;
    if (g_run.steady) {
        unpaced.emplace();
    }
    if (g_run.scene == "sky") {
        PetDayNightSky::SetClock(&AtDusk);
    } else if (!g_run.shot.empty() || g_run.steady) {
        PetDayNightSky::SetClock(&AtNoon);
    }
    const TovuTest::TempDir save;
    setenv("TOVU_SAVE_DIR", save.Path().c_str(), 1);
    save.Write("gs.cfg", "11\nfullscreen n\nmusic 1.000000\nsound 1.000000\n");
    SetAfterFrameHook(&AfterFrame);
    const int status = RunGame();
    SetAfterFrameHook(nullptr);
    std::printf("frame_cost %s: %s\n", g_run.scene.c_str(), g_run.result.empty() ? "ended early" : g_run.result.c_str());
    if (g_run.kinds && TovuTest::FragmentsByKind::CountedFrames() > 0) {
        PrintKinds();
    }
    return status != 0 || g_run.failed || g_run.result.empty() ? 1 : 0;
}
