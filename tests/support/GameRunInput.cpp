#include "support/GameRunInput.h"

#include "render/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "support/ScreenCells.h"

using namespace Tovu;

namespace TovuTest
{

void PressKey(const SDL_Keycode code, const bool down)
{
    SDL_Event key = {};
    key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    key.key.keysym.sym = code;
    SDL_PushEvent(&key);
}

namespace
{

// The mouse to (x, y), counted from the window's top left.
void PushMotion(const int x, const int y)
{
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
}

} // namespace

void MoveMouseTo(const float column, const float row)
{
    const Engine* engine = Engine::Instance();
    PushMotion(MouseX(column, engine->GetViewportWidth()), MouseY(row, engine->GetViewportHeight()));
}

void MoveMouseToPixel(const int column, const int row)
{
    PushMotion(column, Engine::Instance()->GetViewportHeight() - 1 - row);
}

void PressLeftButton(const bool down)
{
    SDL_Event button = {};
    button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&button);
}

void ClickCell(const float column, const float row, const bool down)
{
    MoveMouseTo(column, row);
    PressLeftButton(down);
}

std::string CurrentStateName()
{
    const RCPtr<EngineState> current = Engine::Instance()->GetCurrentState();
    for (const auto& [name, state] : Engine::Instance()->GetStates()) {
        if (state == current) {
            return name;
        }
    }
    return "";
}

std::vector<unsigned char> DrawnAgain()
{
    Engine* engine = Engine::Instance();
    const int width = engine->GetViewportWidth();
    const int height = engine->GetViewportHeight();
    // No time passes: what moves by the frame time as it is drawn (a scrolling texture) is
    // drawn where the frame drew it. The next frame's time step is measured from the same time.
    engine->SetTime(engine->GetTime());
    TovuGL::BeginScene();
    engine->Draw();
    std::vector<unsigned char> shot(static_cast<std::size_t>(width) * height * 3);
    TovuGL::GetScreenshot(shot.data(), width, height);
    return shot;
}

} // namespace TovuTest
