#pragma once

#include "core/base/RCPtr.h"
#include "render/gl/TovuGLVertex.h"
#include "scene/attribs/TextureMethod.h"

#include <string>

namespace Tovu
{

class BoundingBox;
class BoundingSphere;
class CollisionVolume;
class File;
class Matrix;

// One triangle mesh read from a leaf file, shared by every leaf that names the file.
//
// Leaf file (versioned; text one value a line, or binary 4-byte little-endian numbers and
// NUL-terminated strings): texture method flag and body; normal flag (1 smooth, 2 flat);
// triangle count N; N triangles of three vertices, each x, y, z and, when the method has
// texture coordinates, u, v (below version 12 each triangle starts with its vertex count, 3);
// the solidity flag (1 solid); the visibility flag (1 visible). Triangles are counter-clockwise
// seen from their visible side.
class LeafData
{
public:
    explicit LeafData(const std::string& name);

    // Reads the whole mesh; false, reported through the file, at the first bad value.
    bool Load(File* file);
    // The triangles with the texture method, when visible; nothing else is set.
    void Draw() const;
    // Adds every triangle under m to the volume (floors and walls sorted by the volume).
    void CalcCollisionVolume(const Matrix& m, CollisionVolume* volume) const;
    void AddToBoundingBox(BoundingBox* box, const Matrix& m) const;
    // The sphere round the box of the vertices under m.
    void CalcBoundingSphere(BoundingSphere* out, const Matrix& m) const;

    const std::string& GetName() const { return m_name; }
    const RCPtr<TextureMethod>& GetTextureMethod() const { return m_textureMethod; }
    bool IsSmooth() const { return m_smooth; }
    bool IsSolid() const { return m_solid; }
    bool IsVisible() const { return m_visible; }
    const TovuGL::TriangleList& GetTriangles() const { return m_triangles; }

private:
    bool LoadTriangles(File* file, int count);
    // Vertices within the geometric tolerance share the sum of their face normals.
    void SmoothNormals();

    std::string m_name;
    RCPtr<TextureMethod> m_textureMethod;
    bool m_smooth = false;
    bool m_solid = false;
    bool m_visible = false;
    TovuGL::TriangleList m_triangles;
};

} // namespace Tovu
