#pragma once

#include "render/gl/TovuGLVertex.h"
#include "scene/solids/SolidLeaf.h"

namespace Tovu
{

class File;
class Texture;

// A textured square that always faces the camera (sky sparkles, floating decorations,
// footprints), drawn unlit and blended. It has no mesh, so as a leaf it never collides.
//
// Billboard file (text, versioned): a texture reference (from version 3 with an alpha flag and
// name); the size, half the side of the square; the vertical flag, 1 to stay upright and only
// turn about the world's y axis, 2 to face the camera freely.
class BillBoard : public SolidLeaf
{
public:
    BillBoard() = default;

    RCPtr<SolidComponent> Clone() const override;
    // The square about the local origin, its right and up axes taken from the modelview matrix.
    void Draw() const override;
    bool Load(const std::string& fileName) override;
    int GetPolygonCount() const override { return 2; }
    // Centred on the placed origin, radius the size: a corner near the frustum's edge may be
    // culled while it would still show.
    void CalcBoundingSphere(const Matrix& m) override;

    // The billboard body of an opened file.
    bool LoadFromFile(File* file);

    // The square that Draw draws, its centre moved to at, for the modelview m read where Draw
    // would read it (or there moved by a translation only, which leaves the axes as they are):
    // appended to quads, so that many billboards go to the renderer together.
    void AddQuad(const Matrix& m, const Vec3f& at, TovuGL::QuadList* quads) const;
    // Draws squares made by AddQuad in one call, in the state Draw draws its own in.
    void DrawQuads(const TovuGL::QuadList& quads) const;

    const Texture* GetTexture() const { return m_texture; }
    float GetSize() const { return m_size; }
    bool IsVertical() const { return m_vertical; }

private:
    TovuGL::Quad MakeQuad(const Matrix& m, const Vec3f& at) const;
    // Its texture bound; the flags saved (PopAttrib restores them), lighting off, blending on.
    void BeginDraw() const;

    // Owned by the texture server.
    Texture* m_texture = nullptr;
    float m_size = 0.0f;
    bool m_vertical = false;
};

} // namespace Tovu
