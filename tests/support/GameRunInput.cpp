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

void MoveMouseTo(const float column, const float row)
{
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = MouseX(column, Engine::Instance()->GetViewportWidth());
    motion.motion.y = MouseY(row, Engine::Instance()->GetViewportHeight());
    SDL_PushEvent(&motion);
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
    TovuGL::BeginScene();
    engine->Draw();
    std::vector<unsigned char> shot(static_cast<std::size_t>(width) * height * 3);
    TovuGL::GetScreenshot(shot.data(), width, height);
    return shot;
}

} // namespace TovuTest
