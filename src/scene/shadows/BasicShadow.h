#pragma once

#include "core/maths/Vec2f.h"
#include "scene/shadows/Shadow.h"
#include "scene/shadows/ShadowPolygon.h"

#include <vector>

namespace Tovu
{

class HeightPoly;
class Texture;

// The shadow every visible object gets: a square round the caster, cut out of the floor
// triangles under it, lifted slightly above them and drawn with the shared shadow texture
// ("shadow", "shadow_alpha"). It fades, and the square shrinks, as the caster rises.
class BasicShadow : public Shadow
{
public:
    // The texture the pieces are drawn with: the shared one; null without one (the shadow then
    // draws nothing).
    virtual Texture* GetTexture() const;
    // The pieces in world coordinates through the ShadowBatch, in the drawing colour with the
    // shadow's alpha.
    void DrawCached() override;
    void Rebuild(float x, float y, float z, float size, const CollisionVolume& ground) override;
    // Reaches the square's corners at the bottom and top of the height range as well.
    BoundingSphere GetGroundRegion(float x, float y, float z, float size) const override;
    // The square of half-side alpha x size round the last position.
    virtual void MakeOutline();
    // Texture coordinates of a point: the texture spans the square of half-side size round
    // the centre.
    virtual void GetTexCoords(float centreX, float centreZ, float pointX, float pointZ, float size, float* u,
                              float* v);
    // Alpha falls from 1 on the ground to 0 at the max height above it.
    virtual void SetAlphaFromHeight(float casterHeight, float groundHeight);

    // Loads and uploads the shared texture, then Shadow::LoadConfig; false without the texture.
    static bool LoadConfig();

    // How far above and below the caster floor triangles are gathered.
    void SetHeightRange(float above, float below);

    float GetAlpha() const { return m_alpha; }
    const std::vector<Vec2f>& GetOutline() const { return m_outline; }
    const std::vector<ShadowPolygon>& GetPolygons() const { return m_polygons; }

protected:
    // Clips the outline to one floor triangle; a single overlap becomes a piece.
    void Cut(const HeightPoly& floor, float x, float z, float size);

    std::vector<ShadowPolygon> m_polygons;
    // Every piece's triangles, in piece order.
    TovuGL::TriangleList m_triangles;
    float m_alpha = 1.0f;
    std::vector<Vec2f> m_outline;
    float m_heightAbove = 2.0f;
    float m_heightBelow = 3.0f;
};

} // namespace Tovu
