/*
 * Keeps a placement as six floats, turns it into a matrix, blends it with another, and reads,
 * checks and writes it. Load takes whatever numbers the file gives, so the range check is a
 * separate call to make after it. Save writes the values in the order Load reads them, and the two
 * must change together.
 */
#include "core/maths/Orientation.h"

#include "core/maths/Angle.h"
#include "core/files/File.h"
#include "core/base/Tolerance.h"

#include <cmath>

namespace Tovu
{

Orientation::Orientation(const float x, const float y, const float z, const float xRot, const float yRot,
                         const float zRot)
    : m_x(x), m_y(y), m_z(z)
{
    SetXRot(xRot);
    SetYRot(yRot);
    SetZRot(zRot);
}

void Orientation::SetXRot(const float degrees)
{
    m_xRot = WrapAngle(degrees);
}

void Orientation::SetYRot(const float degrees)
{
    m_yRot = WrapAngle(degrees);
}

void Orientation::SetZRot(const float degrees)
{
    m_zRot = WrapAngle(degrees);
}

void Orientation::SetVertex(const Vec3f& v)
{
    m_x = v.x;
    m_y = v.y;
    m_z = v.z;
}

Orientation& Orientation::operator+=(const Orientation& o)
{
    m_x += o.m_x;
    m_y += o.m_y;
    m_z += o.m_z;
    // Angles add as plain numbers, so 350 plus 20 is stored as 370 until a setter wraps it.
    m_xRot += o.m_xRot;
    m_yRot += o.m_yRot;
    m_zRot += o.m_zRot;
    return *this;
}

Orientation& Orientation::operator-=(const Orientation& o)
{
    m_x -= o.m_x;
    m_y -= o.m_y;
    m_z -= o.m_z;
    m_xRot -= o.m_xRot;
    m_yRot -= o.m_yRot;
    m_zRot -= o.m_zRot;
    return *this;
}

bool Orientation::operator==(const Orientation& o) const
{
    // Angles are compared as numbers, not as directions: 0 and 360 are unequal though they turn
    // alike. A NaN in either operand makes the two unequal.
    return std::fabs(m_x - o.m_x) < TOLERANCE && std::fabs(m_y - o.m_y) < TOLERANCE &&
           std::fabs(m_z - o.m_z) < TOLERANCE && std::fabs(m_xRot - o.m_xRot) < TOLERANCE &&
           std::fabs(m_yRot - o.m_yRot) < TOLERANCE && std::fabs(m_zRot - o.m_zRot) < TOLERANCE;
}

void Orientation::ApplyToMatrix(Matrix* const m) const
{
    Matrix step;
    // Each step is the first argument of its product, so it acts on a point before everything
    // already in m. A point is therefore turned about Z, then Y, then X, then moved, and last goes
    // through what m held on entry. Swapping the steps changes the result. One matrix serves all
    // four because its setters reset it.
    step.SetTranslate(m_x, m_y, m_z);
    *m = MultiplyMatrices(step, *m);
    step.SetRotateX(DegToRad(m_xRot));
    *m = MultiplyMatrices(step, *m);
    step.SetRotateY(DegToRad(m_yRot));
    *m = MultiplyMatrices(step, *m);
    step.SetRotateZ(DegToRad(m_zRot));
    *m = MultiplyMatrices(step, *m);
}

bool Orientation::Load(File* const file)
{
    struct Field {
        float* value;
        const char* error;
    };
    // The order of this table is the order of the values in the file, and each entry carries the
    // message for its own value.
    const Field fields[] = {
        {&m_x, "Expected orientation X."},
        {&m_y, "Expected orientation Y."},
        {&m_z, "Expected orientation Z."},
        {&m_xRot, "Expected orientation X rotation."},
        {&m_yRot, "Expected orientation Y rotation."},
        {&m_zRot, "Expected orientation Z rotation."},
    };
    for (const Field& field : fields) {
        // On failure the fields already read keep their new values, so the object may be half
        // loaded.
        if (!file->GetFloat(field.value)) {
            file->ReportError(field.error);
            return false;
        }
    }
    return true;
}

bool Orientation::IsUsable() const
{
    for (const float value : {m_x, m_y, m_z, m_xRot, m_yRot, m_zRot}) {
        // The finite test is needed beside the size test: a NaN compares false with everything and
        // would pass the second alone.
        if (!std::isfinite(value) || std::fabs(value) > MAX_COORDINATE) {
            return false;
        }
    }
    return true;
}

bool Orientation::CheckUsable(File* const file, const std::string& what) const
{
    if (IsUsable()) {
        return true;
    }
    file->ReportError("Bad " + what + " orientation");
    return false;
}

bool Orientation::Save(File* const file) const
{
    if (!file->WriteComment("// Translation x, y, z")) {
        return false;
    }
    file->WriteFloat(m_x);
    file->WriteFloat(m_y);
    file->WriteFloat(m_z);
    file->WriteComment("// Rotation x, y, z");
    file->WriteFloat(m_xRot);
    file->WriteFloat(m_yRot);
    file->WriteFloat(m_zRot);
    return true;
}

Orientation operator-(const Orientation& a, const Orientation& b)
{
    Orientation result = a;
    result -= b;
    return result;
}

Orientation Interpolate(const Orientation& a, const Orientation& b, const float t)
{
    const auto lerp = [t](const float from, const float to) { return from + t * (to - from); };
    // The constructor wraps the blended angles, but the blend itself runs straight between the
    // numbers: from 350 to 10 at t = 0.5 it gives 180, not 0.
    return Orientation(lerp(a.GetX(), b.GetX()), lerp(a.GetY(), b.GetY()), lerp(a.GetZ(), b.GetZ()),
                       lerp(a.GetXRot(), b.GetXRot()), lerp(a.GetYRot(), b.GetYRot()),
                       lerp(a.GetZRot(), b.GetZRot()));
}

} // namespace Tovu
