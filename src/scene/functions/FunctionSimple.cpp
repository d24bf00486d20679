/*
 * Computes a sine value per axis from the clock and passes it to the virtual Write, the one step
 * in which the moving and the rotating version differ. The value replaces the axis's old one
 * instead of adding to it, so the result depends on the clock and the loaded numbers, not on
 * earlier frames.
 */
#include "scene/functions/FunctionSimple.h"

#include "core/files/File.h"
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"

#include <cmath>
#include <string>

namespace Tovu
{

namespace
{

constexpr double kPi = 3.14159265359;
constexpr float kShortestPeriod = 0.00005f;

} // namespace

bool FunctionSimple::Load(File* const file)
{
    const char* const axisNames[] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis) {
        Axis& a = m_axes[axis];
        // The table's order is the order of the numbers in the body. Its pointers lead into
        // m_axes, so a failure part way leaves the earlier values set.
        const struct {
            float* value;
            const char* name;
        } fields[] = {{&a.period, "period"}, {&a.periodOffset, "period offset"}, {&a.multiplier, "multiplier"},
                      {&a.offset, "offset"}};
        for (const auto& field : fields) {
            if (!file->GetFloat(field.value)) {
                file->ReportError(std::string("Expected function ") + field.name + " " + axisNames[axis] + ".");
                return false;
            }
        }
    }
    return true;
}

void FunctionSimple::Update(Orientation* const orientation)
{
    m_time += Engine::Instance()->GetDeltaTime();
    for (int axis = 0; axis < 3; ++axis) {
        const Axis& a = m_axes[axis];
        // Keeps the division below away from 0 and leaves out negative periods too.
        if (a.period > kShortestPeriod) {
            // With period 4, period offset 0, multiplier 2 and offset 5, a clock of 1 gives a
            // phase of pi / 2 and a value of 7.
            const double phase = (m_time + a.periodOffset) / a.period * 2.0 * kPi;
            Write(orientation, axis, static_cast<float>(std::sin(phase) * a.multiplier + a.offset));
        }
    }
}

void FunctionSimple::Write(Orientation* const orientation, const int axis, const float value) const
{
    switch (axis) {
    case 0: orientation->SetX(value); break;
    case 1: orientation->SetY(value); break;
    default: orientation->SetZ(value); break;
    }
}

void FunctionSimpleRotation::Write(Orientation* const orientation, const int axis, const float value) const
{
    switch (axis) {
    case 0: orientation->SetXRot(value); break;
    case 1: orientation->SetYRot(value); break;
    default: orientation->SetZRot(value); break;
    }
}

} // namespace Tovu
