#include "scene/shadows/ShadowClip.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

namespace Tovu
{

namespace
{

// The clipper works on integers: x and z are scaled by 2^20, which keeps +-1000 well inside
// its range and gives steps of about a millionth of a unit.
constexpr double SCALE = 1048576.0;
constexpr double LIMIT = 1000.0;

bool ToPoint(const double x, const double z, ClipperLib::IntPoint* p)
{
    if (!std::isfinite(x) || !std::isfinite(z) || std::fabs(x) > LIMIT || std::fabs(z) > LIMIT) {
        return false;
    }
    *p = ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(std::llround(x * SCALE)),
                              static_cast<ClipperLib::cInt>(std::llround(z * SCALE)));
    return true;
}

bool ToPath(const Vec2f* points, const size_t count, ClipperLib::Path* path)
{
    path->resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (!ToPoint(points[i].x, points[i].y, &(*path)[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ClipToTriangle(const std::vector<Vec2f>& outline, const Vec2f triangle[3], std::vector<ClipPoint>* out)
{
    out->clear();
    // Kept from call to call: a moving caster's shadow is cut against several floor triangles
    // every frame, and a clipper of its own each time allocates its tables anew.
    static ClipperLib::Path subject;
    static ClipperLib::Path clip;
    static ClipperLib::Clipper clipper;
    static ClipperLib::Paths result;
    if (!ToPath(outline.data(), outline.size(), &subject) || !ToPath(triangle, 3, &clip)) {
        return false;
    }
    clipper.Clear();
    clipper.AddPath(subject, ClipperLib::ptSubject, true);
    clipper.AddPath(clip, ClipperLib::ptClip, true);
    if (!clipper.Execute(ClipperLib::ctIntersection, result)) {
        return false;
    }
    result.erase(std::remove_if(result.begin(), result.end(),
                                [](const ClipperLib::Path& p) { return p.size() < 3; }),
                 result.end());
    if (result.size() != 1) {
        return false;
    }
    ClipperLib::Path& contour = result[0];
    // Positive area in (x, z) runs clockwise seen from above (+y); a fan of it would face down.
    if (ClipperLib::Area(contour) > 0.0) {
        std::reverse(contour.begin(), contour.end());
    }
    for (const ClipperLib::IntPoint& p : contour) {
        out->push_back(ClipPoint{static_cast<double>(p.X) / SCALE, static_cast<double>(p.Y) / SCALE});
    }
    return true;
}

} // namespace Tovu
