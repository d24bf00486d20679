/*
 * Cuts a shadow out of the floor and keeps the pieces, so that drawing only has to pass stored
 * triangles to the batch. Rebuild does the work in a fixed order: it finds the floor under the
 * caster, derives alpha from the height, sizes the outline by that alpha and clips it against each
 * floor triangle nearby. LoadConfig has to set the shared texture before shadows that use it can
 * show.
 */
#include "scene/shadows/BasicShadow.h"

#include "core/maths/CollisionVolume.h"
#include "core/maths/HeightPoly.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"
#include "runtime/Engine.h"
#include "scene/shadows/ShadowBatch.h"
#include "scene/shadows/ShadowClip.h"

#include <algorithm>
#include <cmath>

namespace Tovu
{

namespace
{

// Keeps the pieces above the floor they lie on.
constexpr float LIFT = 0.04f;

Texture* s_texture = nullptr;

} // namespace

bool BasicShadow::LoadConfig()
{
    Engine* engine = Engine::Instance();
    s_texture = SingleTextureServer::Instance()->GetTexture(engine->GetConfigValue("shadow"),
                                                            engine->GetConfigValue("shadow_alpha"));
    if (!s_texture) {
        return false;
    }
    s_texture->Upload(false);
    return Shadow::LoadConfig();
}

Texture* BasicShadow::GetTexture() const { return s_texture; }

void BasicShadow::SetHeightRange(const float above, const float below)
{
    m_heightAbove = above;
    m_heightBelow = below;
}

BoundingSphere BasicShadow::GetGroundRegion(const float x, const float y, const float z, const float size) const
{
    // The ground under the caster counts from a unit above it.
    const float reach = std::max({m_heightAbove, m_heightBelow, 1.0f});
    // The distance to a corner of the box of half-side size and half-height reach: a size of 1 and
    // a reach of 3 give the root of 11, about 3.32.
    return BoundingSphere(Vec3f(x, y, z), std::sqrt(2.0f * size * size + reach * reach));
}

void BasicShadow::Rebuild(const float x, float y, const float z, const float size, const CollisionVolume& ground)
{
    // Emptied before the early returns, so a caster with no floor near enough shows no shadow
    // instead of its last one.
    m_polygons.clear();
    m_triangles.clear();
    const HeightPoly* under = ground.GetHeightPoly(x, y + 1.0f, z);
    if (!under) {
        return;
    }
    const float g = under->GetHeight(x, z);
    // A caster sunk into the floor counts as standing on it, which keeps alpha from passing 1.
    if (y < g) {
        y = g;
    }
    // Past this test the height is less than the max height, so alpha stays above 0 and a max
    // height of 0 never reaches the division.
    if (g <= y - GetMaxHeight()) {
        return;
    }
    // Has to precede MakeOutline, which scales the square by the new alpha.
    SetAlphaFromHeight(y, g);
    MakeOutline();
    std::vector<const HeightPoly*> floors;
    ground.GetHeightPolysInBox(x - size, x + size, y + m_heightAbove, y - m_heightBelow, z - size, z + size, &floors);
    for (const HeightPoly* floor : floors) {
        Cut(*floor, x, z, size);
    }
}

void BasicShadow::Cut(const HeightPoly& floor, const float x, const float z, const float size)
{
    Vec2f triangle[3];
    for (int i = 0; i < 3; ++i) {
        const Vec3f& v = floor.GetVertex(i);
        triangle[i] = Vec2f(v.x, v.z);
    }
    std::vector<ClipPoint> contour;
    if (!ClipToTriangle(m_outline, triangle, &contour)) {
        return;
    }
    ShadowPolygon piece;
    for (const ClipPoint& p : contour) {
        const float px = static_cast<float>(p.x);
        const float pz = static_cast<float>(p.z);
        float u = 0.0f;
        float v = 0.0f;
        GetTexCoords(x, z, px, pz, size, &u, &v);
        // The cut is made in x and z only; taking each corner's height from the floor triangle
        // makes the piece follow slopes.
        piece.vertices.emplace_back(px, floor.GetHeight(px, pz) + LIFT, pz, u, v, 0.0f, 1.0f, 0.0f);
    }
    // Has to come before the move below, which gives the piece's vertices away.
    piece.AppendTriangles(&m_triangles);
    m_polygons.push_back(std::move(piece));
}

void BasicShadow::SetAlphaFromHeight(const float casterHeight, const float groundHeight)
{
    // With a max height of 4, a caster 1 above the ground gets 0.75.
    m_alpha = 1.0f - (casterHeight - groundHeight) / GetMaxHeight();
}

void BasicShadow::MakeOutline()
{
    // Uses the position and size stored in the base class, not Rebuild's arguments, so those must
    // be up to date before Rebuild runs.
    const float h = m_alpha * m_lastSize;
    m_outline = {Vec2f(m_lastX + h, m_lastZ + h), Vec2f(m_lastX + h, m_lastZ - h), Vec2f(m_lastX - h, m_lastZ - h),
                 Vec2f(m_lastX - h, m_lastZ + h)};
}

// Measured against the full size, not the shrunken outline: at alpha 0.5 the square's u runs from
// -0.25 to -0.75, so a risen caster shows the middle of the texture rather than a smaller copy of
// it.
void BasicShadow::GetTexCoords(const float centreX, const float centreZ, const float pointX, const float pointZ,
                               const float size, float* u, float* v)
{
    *u = -(pointX - centreX + size) / (2.0f * size);
    *v = (pointZ - centreZ + size) / (2.0f * size);
}

void BasicShadow::DrawCached()
{
    const Texture* texture = GetTexture();
    if (!texture) {
        return;
    }
    // As a PushColour(1, 1, 1, alpha) would make it.
    Colour colour = Engine::Instance()->GetColour();
    colour.a *= m_alpha;
    ShadowBatch::Instance()->Add(*texture, colour, m_triangles);
}

} // namespace Tovu
