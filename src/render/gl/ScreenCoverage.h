#pragma once

#include "render/gl/ViewportRect.h"

#include <cstdint>
#include <vector>

namespace Tovu
{

// The pixels of a viewport that opaque, depth-writing triangles have surely covered, so that a
// backdrop drawn behind everything afterwards need not be shaded there. A pixel counts when its
// centre lies inside a triangle by a margin for rounding from each edge the triangle has alone;
// across an edge two triangles share (the same two corners) the rasteriser leaves no gap, so
// there the centre only has to lie on the triangle's side. What is kept covered is covered,
// whatever way the rasteriser rounds.
class ScreenCoverage
{
public:
    // Nothing covered yet, over the viewport given in window pixels.
    void Reset(const ViewportRect& viewport);
    // A triangle in window coordinates (x right, y up, pixel (i, j) from (i, j) to (i+1, j+1),
    // its centre at (i + 0.5, j + 0.5)). A very small one is left out, as not worth its cost.
    void AddTriangle(const float x[3], const float y[3]);
    // Rectangles that hold every pixel of the viewport not surely covered, the rows taken in bands
    // of bandHeight; few and coarse rather than tight. Empty when everything is covered.
    std::vector<ViewportRect> Uncovered(int bandHeight) const;

private:
    struct Point
    {
        float x;
        float y;
    };
    // Counter-clockwise.
    struct Triangle
    {
        Point corner[3];
    };
    struct Edge
    {
        Point from;
        Point to;
    };

    // The bits of every triangle's pixels, by the edges they share.
    std::vector<uint64_t> CoveredPixels() const;
    void CoverTriangle(const Triangle& triangle, const bool shared[3], std::vector<uint64_t>* bits) const;

    ViewportRect m_viewport;
    int m_words = 0;
    std::vector<Triangle> m_triangles;
};

} // namespace Tovu
