#pragma once

#include <memory>

namespace Tovu::Os
{

// A game controller as the engine reads it: axes from 0 to 65535 (centre about 32768) and the
// buttons as bits, bit n - 1 for button n.
class JoystickDevice
{
public:
    struct Range {
        int xMin;
        int xMax;
        int yMin;
        int yMax;
    };
    struct Reading {
        int x;
        int y;
        unsigned int buttons;
    };

    virtual ~JoystickDevice() = default;
    // Opens controller id and tells its axis ranges; false when there is none.
    virtual bool Open(int id, Range* range) = 0;
    // The current position and buttons; false when the controller is gone.
    virtual bool Read(Reading* reading) = 0;
};

// The device over SDL's joystick interface.
std::unique_ptr<JoystickDevice> CreateJoystickDevice();

} // namespace Tovu::Os
