#pragma once

#include "core/base/Shareable.h"

namespace Tovu
{

class File;
class Orientation;

// A small time-driven generator of placements: moving solids move their inner solid with one,
// the texture-scale attribute scales a texture matrix with one. Each keeps its own clock, which
// advances only in Update, by the Engine's frame time.
class Function : public Shareable
{
public:
    ~Function() override = default;

    // Reads the function's body from the open file; false, reported through the file, when it
    // fails.
    virtual bool Load(File* file) = 0;
    // Advances the clock and writes the function's value into the orientation.
    virtual void Update(Orientation* orientation) = 0;
    // Sets the clock.
    virtual void SetTime(double seconds) { m_time = seconds; }

    double GetTime() const { return m_time; }

protected:
    // Seconds. Double: a float clock stepped by 1/30 s stops growing after about twelve days.
    double m_time = 0.0;
};

} // namespace Tovu
