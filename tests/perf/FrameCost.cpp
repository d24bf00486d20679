// Frame cost on the real renderer, in an 800 x 600 window: by default the first room with a crowd
// of 50 walking characters and their shadows, seen from the near side; with "play" the starting
// zoo ("level0.tovu2") in the game's play state, entered as a game start enters it, and with
// "play-held" the same with the left button pressed on the play view anew every frame, so that
// the avatar keeps walking to the point under the mouse and every frame reads the depth there
// for the pick; with "play-sky"
// the play camera keeps looking up into the zoo's sky at 19:00, when it draws both its boxes.
// Times whole frames as the program runs them (draw, then the update of one 1/30 s step, then
// the swap), with no sleep, and prints milliseconds per frame: mean, median and 95th percentile
// of the whole frame and of each of its three parts. Run under xvfb-run; the arguments are the
// scene ("crowd", the default, "play", "play-held" or "play-sky") and the number of frames timed
// (default 300), after 30 untimed ones.
#include "core/Orientation.h"
#include "game/EsPetMain.h"
#include "game/EsPetStartGame.h"
#include "platform/Window.h"
#include "render/FontManager.h"
#include "render/TovuGL.h"
#include "render/TovuGLOpenGL.h"
#include "runtime/Engine.h"
#include "runtime/GameHooks.h"
#include "scene/Text3dMaker.h"
#include "support/CharacterCrowd.h"
#include "support/OwnLevelState.h"
#include "support/TempDir.h"
#include "support/TodayAt.h"
#include "world/Level.h"
#include "world/LevelServer.h"
#include "world/PlayerScreen.h"
#include "world/SimpleTargetCamera.h"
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
    if (frames < 1 || (scene != "crowd" && scene != "play" && scene != "play-held" && scene != "play-sky")) {
        std::fputs("usage: frame_cost [crowd | play | play-held | play-sky] [frames]\n", stderr);
        return 2;
    }
    const bool play = scene != "crowd";
    const bool held = scene == "play-held";
    const bool sky = scene == "play-sky";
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
    if (play) {
        std::printf("%d frames, the starting zoo in play%s, %d x %d; the avatar walked %.1f\n", frames,
                    held ? " with the button held" : sky ? " looking up into the sky" : "", WIDTH, HEIGHT, walked);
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
