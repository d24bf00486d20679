#pragma once

#include "core/maths/Colour.h"
#include "gui/elements/Guage.h"

namespace Tovu
{

// A progress bar: the background over its rectangle, and the foreground stretched over the
// part of its own rectangle that the value fills, from the left.
//
// Power gauge file form: the gauge file form (Guage.h), then the foreground rectangle as four
// floats top, left, bottom, right.
class PowerGuage : public Guage
{
public:
    // The value counts from 0 to 1: below is empty, above is full, not a number is empty.
    void Draw() override;
    // The power gauge file form.
    bool Load(File* file) override;

private:
    // top, left, bottom, right
    float m_foregroundRect[4] = {};
    Colour m_foregroundColour;
};

} // namespace Tovu
