// Frame cost on the real renderer, in an 800 x 600 window: by default the first room with a crowd
// of 50 walking characters and their shadows, seen from the near side; with "play" the starting
// zoo ("level0.tovu2") in the game's play state, entered as a game start enters it, and with
// "play-held" the same with the left button pressed on the play view anew every frame, so that
// the avatar keeps walking to the point under the mouse and every frame reads the depth there
// for the pick; with "play-sky"
// the play camera keeps looking up into the zoo's sky at 19:00, when it draws both its boxes;
// with "pets" the starting zoo in play with 50 pets (45 herbivores, 5 dinosaurs) and crates to
// 200 objects in the yard, spread in front of the avatar's start; with "floor" only a clear and
// one textured, blended quad over the whole window, the least a frame costs.
// Times whole frames as the program runs them (draw, then the update of one 1/30 s step, then
// the swap), with no sleep, and prints milliseconds per frame: mean, median and 95th percentile
// of the whole frame and of each of its three parts. Run under xvfb-run (LP_NUM_THREADS=1 for
// one rasteriser thread); the arguments are the scene ("crowd", the default, "play",
// "play-held", "play-sky", "pets" or "floor") and the number of frames timed (default 300),
// after 30 untimed ones.
#include "core/File.h"
#include "core/FileImplMem.h"
#include "core/Orientation.h"
#include "game/EsPetMain.h"
#include "game/EsPetStartGame.h"
#include "platform/Window.h"
#include "render/FontManager.h"
#include "render/TexturedQuad.h"
#include "render/TovuGL.h"
#include "render/TovuGLOpenGL.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "runtime/GameHooks.h"
#include "scene/Text3dMaker.h"
#include "support/CharacterCrowd.h"
#include "support/OwnLevelState.h"
#include "support/PetFixture.h"
#include "support/RoomFiles.h"
#include "support/TempDir.h"
#include "support/TodayAt.h"
#include "world/Level.h"
#include "world/LevelFactorySimple.h"
#include "world/LevelServer.h"
#include "world/LevelWorker.h"
#include "world/PlayerScreen.h"
#include "world/SimpleTargetCamera.h"
#include "world/SingleLevelWorkerFactory.h"
#include "zoo/BoxMap.h"
#include "zoo/Pet.h"
#include "zoo/PetAccessors.h"
#include "zoo/PetCamera.h"
#include "zoo/PetDayNightSky.h"
#include "zoo/PetPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Tovu;

namespace
{

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr int CHARACTERS = 50;
constexpr int WARM_UP = 30;
constexpr double STEP = 1.0 / 30.0;

using Clock = std::chrono::steady_clock;

double Ms(const Clock::time_point from, const Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void PrintFigures(const char* part, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    double sum = 0.0;
    for (const double m : ms) {
        sum += m;
    }
    const std::size_t n = ms.size();
    const double median = n % 2 == 1 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2.0;
    const std::size_t p95 = std::min(n - 1, (n * 95 + 99) / 100 - 1);
    std::printf("%-7s mean %7.3f  median %7.3f  95th %7.3f ms\n", part, sum / static_cast<double>(n), median,
                ms[p95]);
}

// The crowd's state with one full-window viewport, its camera on the near side looking along
// -z at the middle of the room.
RCPtr<TovuTest::OwnLevelState> MakeState(const RCPtr<Level>& level)
{
    RCPtr<TovuTest::OwnLevelState> state = new TovuTest::OwnLevelState;
    state->Use(level);
    RCPtr<SimpleTargetCamera> camera = new SimpleTargetCamera;
    camera->SetOrientation(Orientation(0, 14, 22, 0, 180, 0));
    camera->SetFollow(false);
    camera->SetLookAtPoint(Vec3f(0, 0, -3.5f));
    RCPtr<PlayerScreen> screen = new PlayerScreen;
    screen->SetOwner(state.GetPtr());
    screen->SetCamera(camera);
    screen->SetRect(0, 0, 1, 1);
    state->AddViewport(screen);
    return state;
}

// The play state over the starting zoo, entered through the game start that loads and dresses
// it, starts a new game and fades in; false when play is not reached.
bool EnterPlay()
{
    Engine* engine = Engine::Instance();
    RegisterGameTypes();
    Text3dMaker::Instance()->Init();
    if (!FontManager::Instance()->Load()) {
        std::fputs("No fonts in the built data.\n", stderr);
        return false;
    }
    const RCPtr<EsPetMain> play = new EsPetMain;
    if (!play->Load()) {
        return false;
    }
    engine->AddState("pet-main", play.GetPtr());
    const RCPtr<EsPetStartGame> start = new EsPetStartGame;
    if (!start->Load()) {
        return false;
    }
    engine->AddState("pet-start", start.GetPtr());
    engine->ChangeState("pet-start", Engine::CHANGE_NOW);
    double now = 0.0;
    for (int frame = 0; frame < 1000; ++frame) {
        if (engine->GetCurrentState() == play && !engine->IsInTransition()) {
            return GetPlayerObject(0) != nullptr;
        }
        TovuGL::BeginScene();
        engine->Draw();
        engine->SetTime(now += STEP);
        engine->Update();
        TovuGL::Flip();
    }
    std::fputs("The starting zoo does not come into play.\n", stderr);
    return false;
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

// A level file's entry (its worker's name line, then its body) added to the level in play now.
bool AddEntry(LevelFactorySimple* factory, const std::string& entry)
{
    const std::size_t end = entry.find('\n');
    const RCPtr<LevelWorker> worker = SingleLevelWorkerFactory::Instance()->Create(entry.substr(0, end));
    File file(false, File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(entry.substr(end + 1));
    return worker && file.OpenRead("pets-run.txt", false, true) && worker->Load(&file) &&
           factory->AddWorker(worker, true);
}

// Fills the yard of the zoo in play as the "pets" run has it; false when an entry is refused.
bool CrowdTheYard()
{
    auto* factory = dynamic_cast<LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr());
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!factory || !level) {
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
        if (!AddEntry(factory, entry)) {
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
    for (const auto& [id, object] : Engine::Instance()->GetGameObjectsInRoom(level->GetId(), 0)) {
        ++count.objects;
        if (const auto* pet = dynamic_cast<const Pet*>(object.GetPtr())) {
            ++count.pets;
            count.drawn += pet->WasDrawn() ? 1 : 0;
        }
    }
    return count;
}

// The floor of a frame's cost: one textured, blended quad over the whole window.
class FloorState : public EngineState
{
public:
    bool Load() override { return m_quad.SetTexture("grass.bmp", ""); }
    void Draw2d() override { m_quad.Draw(0.0f, 0.0f, 17.0f, 26.0f); }

private:
    TexturedQuad m_quad;
};

// The sky half way through dusk.
Timestamp AtDusk() { return TovuTest::TodayAt(19); }

// The play camera's gaze up into the sky, as play opens with it.
constexpr float SKY_LOOK_UP = 20.0f;

} // namespace

int main(int argc, char** argv)
{
    int arg = 1;
    const std::string scene = argc > 1 && std::isdigit(static_cast<unsigned char>(argv[1][0])) == 0 ? argv[arg++] : "crowd";
    const int frames = argc > arg ? std::atoi(argv[arg]) : 300;
    if (frames < 1 || (scene != "crowd" && scene != "play" && scene != "play-held" && scene != "play-sky" &&
                       scene != "pets" && scene != "floor")) {
        std::fputs("usage: frame_cost [crowd | play | play-held | play-sky | pets | floor] [frames]\n", stderr);
        return 2;
    }
    const bool floor = scene == "floor";
    const bool play = scene != "crowd" && !floor;
    const bool held = scene == "play-held";
    const bool sky = scene == "play-sky";
    const bool pets = scene == "pets";
    // The yard's objects as the timing starts; pet tasks and graves may add more as it runs.
    int crowded = 0;
    const TovuTest::TempDir save;
    setenv("TOVU_SAVE_DIR", save.Path().c_str(), 1);
    bool fullscreen = false;
    if (!Os::CreateGLWindow("frame cost", WIDTH, HEIGHT, 32, fullscreen)) {
        return 1;
    }
    Os::ShowGLWindow();
    RCPtr<TovuGLOpenGL> renderer = new TovuGLOpenGL;
    renderer->SetSwapFunction(&Os::SwapGLWindow);
    TovuGL::SetImpl(RCPtr<TovuGLImpl>(renderer.GetPtr()));
    Engine* engine = Engine::Instance();
    if (!TovuTest::LoadCrowdData(TOVU_BUILD_DATA_DIR)) {
        return 1;
    }
    engine->InitGL();
    engine->SetViewport(WIDTH, HEIGHT);
    LevelServer::Instance()->ResetFactory();
    if (play) {
        if (!EnterPlay()) {
            return 1;
        }
        if (held) {
            // Left of the avatar, where the yard is open: it walks across it, the point under
            // the mouse going on ahead of it as the camera follows.
            engine->OnMouseMove(WIDTH / 4, HEIGHT / 2);
        }
        if (sky) {
            PetDayNightSky::SetClock(&AtDusk);
        }
        if (pets && !CrowdTheYard()) {
            return 1;
        }
        crowded = CountTheYard().objects;
    } else if (floor) {
        const RCPtr<FloorState> state = new FloorState;
        if (!state->Load()) {
            std::fputs("No floor texture in the built data.\n", stderr);
            return 1;
        }
        engine->AddState("frame-cost", state.GetPtr());
        engine->ChangeState("frame-cost", 1);
    } else {
        const RCPtr<Level> level = TovuTest::MakeCrowdLevel(CHARACTERS);
        if (!level) {
            return 1;
        }
        engine->AddState("frame-cost", MakeState(level).GetPtr());
        engine->ChangeState("frame-cost", 1);
    }

    Vec3f from = play ? GetPlayerObject(0)->GetPosition() : Vec3f();
    float walked = 0.0f;
    std::vector<double> whole, draw, update, swap;
    double now = 0.0;
    engine->SetTime(now);
    for (int frame = 0; frame < WARM_UP + frames; ++frame) {
        if (held) {
            // A press each frame: the avatar lets the button go when it arrives or is stuck.
            GetPlayerObject(0)->SetMouseDown(true);
        }
        if (sky) {
            GetPetCamera(0)->SetLookUp(SKY_LOOK_UP);
        }
        const Clock::time_point start = Clock::now();
        TovuGL::BeginScene();
        engine->Draw();
        const Clock::time_point drawn = Clock::now();
        engine->SetTime(now += STEP);
        engine->Update();
        const Clock::time_point updated = Clock::now();
        if (play) {
            const Vec3f to = GetPlayerObject(0)->GetPosition();
            walked += frame >= WARM_UP ? (to - from).Length() : 0.0f;
            from = to;
        }
        TovuGL::Flip();
        const Clock::time_point swapped = Clock::now();
        if (frame >= WARM_UP) {
            whole.push_back(Ms(start, swapped));
            draw.push_back(Ms(start, drawn));
            update.push_back(Ms(drawn, updated));
            swap.push_back(Ms(updated, swapped));
        }
    }
    if (pets) {
        const YardCount yard = CountTheYard();
        std::printf("%d frames, the starting zoo in play with %d pets and %d objects in the yard (%d at the start), "
                    "%d x %d; %d pets drawn in the last frame\n",
                    frames, yard.pets, yard.objects, crowded, WIDTH, HEIGHT, yard.drawn);
    } else if (play) {
        std::printf("%d frames, the starting zoo in play%s, %d x %d; the avatar walked %.1f\n", frames,
                    held ? " with the button held" : sky ? " looking up into the sky" : "", WIDTH, HEIGHT, walked);
    } else if (floor) {
        std::printf("%d frames, a clear and one textured, blended quad, %d x %d\n", frames, WIDTH, HEIGHT);
    } else {
        std::printf("%d frames, %d characters, %d x %d\n", frames, CHARACTERS, WIDTH, HEIGHT);
    }
    PrintFigures("frame", whole);
    PrintFigures("draw", draw);
    PrintFigures("update", update);
    PrintFigures("swap", swap);

    engine->ClearGameObjects();
    TovuGL::SetImpl(nullptr);
    Os::KillGLWindow();
    return 0;
}
