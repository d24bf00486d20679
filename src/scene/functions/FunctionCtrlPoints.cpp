/*
 * Load builds a list of points with times in order, and Update relies on that order to find the
 * segment that holds the clock. It then blends the rotations linearly and the position along a
 * cubic curve. On the frame in which the clock runs past the last segment it goes back to 0 and
 * the orientation is left as it was.
 */
#include "scene/functions/FunctionCtrlPoints.h"

#include "core/files/File.h"
#include "core/maths/Vec3f.h"
#include "runtime/Engine.h"

namespace Tovu
{

namespace
{

// A segment from point k - 1 to point k also reads k - 2 and k + 1 for its tangents.
constexpr int kFewestPoints = 4;

} // namespace

bool FunctionCtrlPoints::Load(File* const file)
{
    m_points.clear();
    int count = 0;
    if (!file->GetInteger(&count)) {
        file->ReportError("Expected number of control points.");
        return false;
    }
    if (count < kFewestPoints) {
        file->ReportError("Required at least four control points.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        ControlPoint point;
        if (!file->GetFloat(&point.time)) {
            file->ReportError("Expected control point time value.");
            return false;
        }
        if (!point.orientation.Load(file)) {
            file->ReportError("Failed to load orientation for control point.");
            return false;
        }
        if (i == 0 && point.time != 0.0f) {
            file->ReportError("Warning: first control point time should be 0.");
            point.time = 0.0f;
        }
        // Decreasing times would make the window search skip segments and throw the Hermite
        // parameter past 1.
        if (i > 0 && point.time < m_points.back().time) {
            file->ReportError("Control point times must not decrease.");
            return false;
        }
        m_points.push_back(point);
    }
    return true;
}

void FunctionCtrlPoints::Update(Orientation* const orientation)
{
    m_time += Engine::Instance()->GetDeltaTime();
    const int n = static_cast<int>(m_points.size());
    // True when Load has not filled the list, or gave up early; the clock still advances.
    if (n < kFewestPoints) {
        return;
    }
    // Finds the first point from 2 to n - 2 that lies after the clock. With times 0, 1, 3 and 4, k
    // is 2 until the clock reaches 3; then the loop runs out and the path restarts.
    int k = 2;
    while (k <= n - 2 && !(m_points[k].time > m_time)) {
        ++k;
    }
    if (k > n - 2) {
        m_time = 0.0;
        return;
    }
    const ControlPoint& w1 = m_points[k - 1];
    const ControlPoint& w2 = m_points[k];
    // With times 1 and 3, a clock of 1.5 gives 0.25. Only the first segment can give a negative u,
    // while the clock is still before P[1]'s time.
    const float u = static_cast<float>((m_time - w1.time) / (w2.time - w1.time));
    if (u < 0.0f) {
        return;
    }
    const Orientation& o1 = w1.orientation;
    const Orientation& o2 = w2.orientation;
    // Angles are blended as plain numbers, not the shorter way round: from 350 to 10 the halfway
    // value is 180.
    orientation->SetXRot(o1.GetXRot() + (o2.GetXRot() - o1.GetXRot()) * u);
    orientation->SetYRot(o1.GetYRot() + (o2.GetYRot() - o1.GetYRot()) * u);
    orientation->SetZRot(o1.GetZRot() + (o2.GetZRot() - o1.GetZRot()) * u);

    const Vec3f p0 = m_points[k - 2].orientation.GetVertex();
    const Vec3f p1 = o1.GetVertex();
    const Vec3f p2 = o2.GetVertex();
    const Vec3f p3 = m_points[k + 1].orientation.GetVertex();
    // Each tangent is half the incoming step plus the whole outgoing one.
    const Vec3f m1 = 0.5f * (p1 - p0) + (p2 - p1);
    // The next segment computes this same value as its m1, so the direction does not jump where
    // the two meet.
    const Vec3f m2 = 0.5f * (p2 - p1) + (p3 - p2);
    const float u2 = u * u;
    const float u3 = u2 * u;
    // At u = 0 the weights leave p1 alone and at u = 1 p2 alone; at 0.5 they are 0.5, 0.125,
    // -0.125 and 0.5.
    orientation->SetVertex((2 * u3 - 3 * u2 + 1) * p1 + (u3 - 2 * u2 + u) * m1 + (u3 - u2) * m2 +
                           (3 * u2 - 2 * u3) * p2);
}

} // namespace Tovu
