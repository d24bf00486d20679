/*
 * Adds to the angles already held in the orientation, so the spin continues from whatever the
 * caller passes in, and setting the function's clock has no effect on it.
 */
#include "scene/functions/FunctionRotate.h"

#include "core/files/File.h"
#include "core/maths/Orientation.h"
#include "runtime/Engine.h"

#include <string>

namespace Tovu
{

namespace
{

// At most one turn is removed, which is enough while angle and step each stay within 360 degrees:
// 350 plus 20 gives 10, and -350 minus 20 gives -10. Exactly 360 is kept.
float Advance(float angle, const float step)
{
    angle += step;
    if (angle > 360.0f) {
        angle -= 360.0f;
    } else if (angle < -360.0f) {
        angle += 360.0f;
    }
    return angle;
}

} // namespace

bool FunctionRotate::Load(File* const file)
{
    const char* const axes[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        if (!file->GetFloat(&m_velocity[axis])) {
            file->ReportError(std::string("Function rotate expected ") + axes[axis] + " vel");
            return false;
        }
    }
    return true;
}

void FunctionRotate::Update(Orientation* const orientation)
{
    const float dt = Engine::Instance()->GetDeltaTime();
    orientation->SetXRot(Advance(orientation->GetXRot(), dt * m_velocity[0]));
    orientation->SetYRot(Advance(orientation->GetYRot(), dt * m_velocity[1]));
    orientation->SetZRot(Advance(orientation->GetZRot(), dt * m_velocity[2]));
}

} // namespace Tovu
