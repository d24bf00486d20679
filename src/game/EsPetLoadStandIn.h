#pragma once

#include "runtime/EngineState.h"
#include "world/ControlStyleJoystick.h"

namespace Tovu
{

// Stands in for the game's loading screen under "pet-load" until that screen exists: on a black
// screen it loads the character list (the setting "characters") in one frame, the shadow and
// movement settings in the next, then the first zoo ("zoo.lvl") one step a frame. It then gives
// the running state one full-window viewport, whose camera at (0, 10, 20) follows character 1,
// and an arrow-key stick for character 1, starts the level there and changes to "running".
// A shadow setting that fails is reported and the load goes on (shadows then draw nothing); a
// failed list or zoo is reported and the screen stays black.
class EsPetLoadStandIn : public EngineState
{
public:
    // A black clear colour, the game's types and the 3-D letters' colours; the zoo's load
    // starts again from its first step.
    void SetActive(bool active) override;
    // One step of the load.
    void Update() override;

private:
    // Hands the loaded level to the running state and enters it.
    void EnterRoom();

    int m_step = 0;
    bool m_done = false;
};

// The stick of the stand-in's player: the arrow keys held push the stick fully that way (up
// is forward, away from the camera), added to a real stick's position.
class ArrowKeyStick : public ControlStyleJoystick
{
public:
    void OnUpKey(bool down) override;
    void OnDownKey(bool down) override;
    void OnLeftKey(bool down) override;
    void OnRightKey(bool down) override;
    // The real stick's position.
    void OnJoystickX(float value) override;
    void OnJoystickY(float value) override;

private:
    // The stick as the keys and the real stick together push it, each axis within -1 .. 1.
    void Push();

    bool m_up = false;
    bool m_down = false;
    bool m_left = false;
    bool m_right = false;
    float m_padX = 0.0f;
    float m_padY = 0.0f;
};

// Registers the stand-in under "pet-load".
void RegisterPetLoadStandIn();

} // namespace Tovu
