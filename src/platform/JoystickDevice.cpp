/*
 * Reads a game controller by polling SDL. Open starts the joystick subsystem on first use, closes
 * a controller held before and opens the one asked for; Read then refreshes SDL's state and
 * returns two axes and a button mask. The destructor closes the controller before it leaves the
 * subsystem.
 */
#include "platform/JoystickDevice.h"

#include <SDL.h>

namespace Tovu::Os
{

namespace
{

// SDL's axes run from -32768 to 32767; adding this gives 0 to 65535.
constexpr int kAxisOffset = 32768;
// One bit of the unsigned mask for each button; a shift by 32 would be undefined.
constexpr int kMaxButtons = 32;

class SdlJoystickDevice : public JoystickDevice
{
public:
    ~SdlJoystickDevice() override
    {
        if (m_joystick) {
            SDL_JoystickClose(m_joystick);
        }
        if (m_subsystemStarted) {
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        }
    }

    bool Open(int id, Range* range) override
    {
        if (!m_subsystemStarted) {
            // SDL counts the starts of a subsystem, so the flag keeps this to one start, matched
            // by the one quit in the destructor.
            if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
                return false;
            }
            m_subsystemStarted = true;
            // Read by polling each frame, not through the event queue.
            SDL_JoystickEventState(SDL_IGNORE);
        }
        if (m_joystick) {
            SDL_JoystickClose(m_joystick);
            m_joystick = nullptr;
        }
        // Ids count from 0. The earlier controller is already closed here, so after a refusal Read
        // returns false.
        if (id < 0 || id >= SDL_NumJoysticks()) {
            return false;
        }
        m_joystick = SDL_JoystickOpen(id);
        // Read takes axes 0 and 1, so a device with fewer than two is refused.
        if (!m_joystick || SDL_JoystickNumAxes(m_joystick) < 2) {
            return false;
        }
        *range = Range{0, 65535, 0, 65535};
        return true;
    }

    bool Read(Reading* reading) override
    {
        if (!m_joystick) {
            return false;
        }
        // With joystick events ignored, this call is what brings the state up to date.
        SDL_JoystickUpdate();
        if (!SDL_JoystickGetAttached(m_joystick)) {
            return false;
        }
        reading->x = SDL_JoystickGetAxis(m_joystick, 0) + kAxisOffset;
        reading->y = SDL_JoystickGetAxis(m_joystick, 1) + kAxisOffset;
        reading->buttons = 0;
        const int count = SDL_JoystickNumButtons(m_joystick);
        for (int i = 0; i < count && i < kMaxButtons; ++i) {
            if (SDL_JoystickGetButton(m_joystick, i)) {
                reading->buttons |= 1u << i;
            }
        }
        return true;
    }

private:
    SDL_Joystick* m_joystick = nullptr;
    bool m_subsystemStarted = false;
};

} // namespace

std::unique_ptr<JoystickDevice> CreateJoystickDevice() { return std::make_unique<SdlJoystickDevice>(); }

} // namespace Tovu::Os
