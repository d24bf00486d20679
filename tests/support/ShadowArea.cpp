/*
 * Sums the signed areas of a shadow's polygons over x and z, ignoring y except to choose pieces by
 * height; overlapping pieces count twice.
 */
#include "support/ShadowArea.h"

#include "scene/shadows/BasicShadow.h"

#include <cmath>
#include <optional>

namespace TovuTest
{

namespace
{

double Area(const Tovu::BasicShadow& shadow, const std::optional<float> height)
{
    double area = 0.0;
    for (const Tovu::ShadowPolygon& piece : shadow.GetPolygons()) {
        const auto& v = piece.vertices;
        // The first vertex's height stands for the whole piece.
        if (v.empty() || (height && std::fabs(v.front().y - *height) > 0.1f)) {
            continue;
        }
        for (std::size_t i = 0; i < v.size(); ++i) {
            const auto& a = v[i];
            // The modulo closes the outline from last vertex to first. For the unit square (0,0),
            // (0,1), (1,1), (1,0) in (x, z), the edges add 0, 0.5, 0.5 and 0, making 1.
            const auto& b = v[(i + 1) % v.size()];
            // Pieces run counter-clockwise seen from above, which in (x, z) is this way round.
            area += 0.5 * (static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z);
        }
    }
    return area;
}

} // namespace

double ShadowArea(const Tovu::BasicShadow& shadow) { return Area(shadow, std::nullopt); }

double ShadowAreaAt(const Tovu::BasicShadow& shadow, const float height) { return Area(shadow, height); }

} // namespace TovuTest
