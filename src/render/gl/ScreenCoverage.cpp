#include "render/gl/ScreenCoverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Tovu
{

namespace
{

// How far inside an edge of its own a pixel's centre must lie, in pixels: far more than the
// rounding of the rasteriser's fixed-point vertices or of our own transform of them.
constexpr float MARGIN = 0.25f;
// A triangle of less area than this, in square pixels, is left out: it covers a few pixels of a
// band at most, and matching its edges with its neighbours' costs as much as a large one's. The
// yard's pets and avatar are thousands of them.
constexpr float LEAST_AREA = 24.0f;
// Uncovered runs of a band closer than this are drawn as one rectangle: a few pixels more shaded
// cost less than another draw.
constexpr int MERGE_GAP = 32;

// An edge's corners on the rasteriser's grid of 1/256 pixel. Two triangles placed by different
// transforms meet at corners that differ only in the last bits of a float: on one grid point,
// their edge is shared.
using EdgeKey = std::array<int32_t, 4>;

EdgeKey KeyOf(const float fromX, const float fromY, const float toX, const float toY)
{
    const auto grid = [](float v) { return static_cast<int32_t>(std::lround(v * 256.0f)); };
    return EdgeKey{grid(fromX), grid(fromY), grid(toX), grid(toY)};
}

struct Run
{
    int first;
    int end;
    bool operator==(const Run& other) const { return first == other.first && end == other.end; }
};

} // namespace

void ScreenCoverage::Reset(const ViewportRect& viewport)
{
    m_viewport = viewport;
    m_words = viewport.width > 0 ? (viewport.width + 63) / 64 : 0;
    m_triangles.clear();
}

void ScreenCoverage::AddTriangle(const float x[3], const float y[3])
{
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) {
            return;
        }
    }
    const float turn = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (std::fabs(turn) < 2.0f * LEAST_AREA) {
        return;
    }
    if (turn > 0.0f) {
        m_triangles.push_back(Triangle{{{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}}});
    } else {
        m_triangles.push_back(Triangle{{{x[0], y[0]}, {x[2], y[2]}, {x[1], y[1]}}});
    }
}

std::vector<uint64_t> ScreenCoverage::CoveredPixels() const
{
    std::vector<uint64_t> bits(static_cast<size_t>(m_words) * static_cast<size_t>(std::max(m_viewport.height, 0)), 0);
    // Every edge as its triangle runs it; another triangle shares it when it runs it backwards.
    std::vector<EdgeKey> edges;
    edges.reserve(3 * m_triangles.size());
    for (const Triangle& triangle : m_triangles) {
        for (int i = 0; i < 3; ++i) {
            const Point& from = triangle.corner[i];
            const Point& to = triangle.corner[(i + 1) % 3];
            edges.push_back(KeyOf(from.x, from.y, to.x, to.y));
        }
    }
    std::sort(edges.begin(), edges.end());
    for (const Triangle& triangle : m_triangles) {
        bool shared[3];
        for (int i = 0; i < 3; ++i) {
            const Point& from = triangle.corner[i];
            const Point& to = triangle.corner[(i + 1) % 3];
            shared[i] = std::binary_search(edges.begin(), edges.end(), KeyOf(to.x, to.y, from.x, from.y));
        }
        CoverTriangle(triangle, shared, &bits);
    }
    return bits;
}

void ScreenCoverage::CoverTriangle(const Triangle& triangle, const bool shared[3], std::vector<uint64_t>* bits) const
{
    const Point* c = triangle.corner;
    const float bottom = std::min({c[0].y, c[1].y, c[2].y}) - static_cast<float>(m_viewport.y);
    const float top = std::max({c[0].y, c[1].y, c[2].y}) - static_cast<float>(m_viewport.y);
    const int firstRow = std::max(0, static_cast<int>(std::floor(bottom)));
    const int endRow = std::min(m_viewport.height, static_cast<int>(std::ceil(top)));
    // Left of a to b by the margin: dx * (yc - a.y) - dy * (xc - a.x) >= margin, where the
    // margin is the edge's own length times MARGIN, and none where the edge is shared.
    float dx[3];
    float dy[3];
    float margin[3];
    for (int i = 0; i < 3; ++i) {
        const Point& a = c[i];
        const Point& b = c[(i + 1) % 3];
        dx[i] = b.x - a.x;
        dy[i] = b.y - a.y;
        margin[i] = shared[i] ? 0.0f : MARGIN * std::sqrt(dx[i] * dx[i] + dy[i] * dy[i]);
    }
    for (int row = firstRow; row < endRow; ++row) {
        // The centres of the row inside every edge.
        const float yc = static_cast<float>(m_viewport.y + row) + 0.5f;
        float low = -1e30f;
        float high = 1e30f;
        bool inside = true;
        for (int i = 0; i < 3 && inside; ++i) {
            const float rest = dx[i] * (yc - c[i].y) - margin[i];
            if (dy[i] == 0.0f) {
                inside = rest >= 0.0f;
            } else if (dy[i] > 0.0f) {
                high = std::min(high, c[i].x + rest / dy[i]);
            } else {
                low = std::max(low, c[i].x + rest / dy[i]);
            }
        }
        if (!inside) {
            continue;
        }
        // Pixel x has its centre at x + 0.5.
        const float origin = static_cast<float>(m_viewport.x) + 0.5f;
        const int first = std::max(0, static_cast<int>(std::ceil(low - origin)));
        const int end = std::min(m_viewport.width, static_cast<int>(std::floor(high - origin)) + 1);
        uint64_t* words = bits->data() + static_cast<size_t>(row) * static_cast<size_t>(m_words);
        for (int word = first / 64; first < end && word <= (end - 1) / 64; ++word) {
            const int from = std::max(first, word * 64) - word * 64;
            const int to = std::min(end, word * 64 + 64) - word * 64;
            const uint64_t below = to == 64 ? ~uint64_t(0) : ((uint64_t(1) << to) - 1);
            words[word] |= below & ~((uint64_t(1) << from) - 1);
        }
    }
}

std::vector<ViewportRect> ScreenCoverage::Uncovered(const int bandHeight) const
{
    const std::vector<uint64_t> bits = CoveredPixels();
    std::vector<ViewportRect> rects;
    const int band = std::max(bandHeight, 1);
    std::vector<uint64_t> coveredInBand(static_cast<size_t>(m_words));
    std::vector<Run> runs;
    std::vector<Run> openRuns;
    size_t openFrom = 0;
    for (int first = 0; first < m_viewport.height; first += band) {
        const int end = std::min(m_viewport.height, first + band);
        std::fill(coveredInBand.begin(), coveredInBand.end(), ~uint64_t(0));
        for (int row = first; row < end; ++row) {
            const uint64_t* words = bits.data() + static_cast<size_t>(row) * static_cast<size_t>(m_words);
            for (int word = 0; word < m_words; ++word) {
                coveredInBand[static_cast<size_t>(word)] &= words[word];
            }
        }
        const auto covered = [&](int x) { return (coveredInBand[static_cast<size_t>(x / 64)] >> (x % 64)) & 1; };
        runs.clear();
        for (int x = 0; x < m_viewport.width;) {
            if (x % 64 == 0 && coveredInBand[static_cast<size_t>(x / 64)] == ~uint64_t(0)) {
                x += 64;
                continue;
            }
            if (covered(x)) {
                ++x;
                continue;
            }
            int runEnd = x + 1;
            while (runEnd < m_viewport.width && !covered(runEnd)) {
                ++runEnd;
            }
            if (!runs.empty() && x - runs.back().end < MERGE_GAP) {
                runs.back().end = runEnd;
            } else {
                runs.push_back(Run{x, runEnd});
            }
            x = runEnd;
        }
        // A band uncovered just as the one below it makes that one's rectangles taller.
        if (runs == openRuns && !runs.empty()) {
            for (size_t i = openFrom; i < rects.size(); ++i) {
                rects[i].height += end - first;
            }
            continue;
        }
        openRuns = runs;
        openFrom = rects.size();
        for (const Run& run : runs) {
            rects.push_back(ViewportRect{m_viewport.x + run.first, m_viewport.y + first, run.end - run.first, end - first});
        }
    }
    return rects;
}

} // namespace Tovu
