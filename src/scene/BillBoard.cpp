/*
 * Draws a textured square that turns to face the viewer, and reads its texture, size and facing
 * flag from a data file. Load opens the file and hands it to LoadFromFile, which Draw relies on
 * for the texture and the size. The square is rebuilt on each draw from the current modelview
 * matrix, so the caller must have set that matrix first.
 */
#include "scene/BillBoard.h"

#include "core/File.h"
#include "core/Matrix.h"
#include "render/SingleTextureServer.h"
#include "render/Texture.h"
#include "render/TovuGL.h"

namespace Tovu
{

namespace
{

constexpr int VERTICAL = 1;
constexpr int FREE = 2;

TovuGL::Vertex Corner(const Vec3f& p, const float u, const float v)
{
    return TovuGL::Vertex(p.x, p.y, p.z, u, v, 0.0f, 1.0f, 0.0f);
}

} // namespace

RCPtr<SolidComponent> BillBoard::Clone() const { return new BillBoard(*this); }

void BillBoard::Draw() const
{
    if (m_texture != nullptr) {
        m_texture->Bind();
    }
    Matrix m;
    m.ReadModelView();
    // The matrix is stored by columns, so elements 0, 4 and 8 are its first row: the view's right
    // direction in the billboard's own space. Normalizing drops the scale, which the modelview
    // applies again to the corners; a scale of 2 would otherwise count twice.
    Vec3f right(m[0], m[4], m[8]);
    Normalize(&right);
    Vec3f up = VEC3F_Y;
    // A vertical billboard keeps its own y axis as up and so only turns about it; a free one also
    // takes the view's up direction.
    if (!m_vertical) {
        up = Vec3f(m[1], m[5], m[9]);
        Normalize(&up);
    }
    // The size is half an edge: 2 gives a square 4 units wide.
    const float s = m_size;
    TovuGL::Quad quad;
    quad.v[0] = Corner(s * (VEC3F_ZERO - right - up), 0.0f, 0.0f);
    quad.v[1] = Corner(s * (right - up), 1.0f, 0.0f);
    quad.v[2] = Corner(s * (right + up), 1.0f, 1.0f);
    quad.v[3] = Corner(s * (up - right), 0.0f, 1.0f);
    TovuGL::PushAttrib(TovuGL::LIGHTING | TovuGL::BLENDING);
    TovuGL::Disable(TovuGL::LIGHTING);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::SetTextureMode(TovuGL::TEXTURE_REGULAR);
    TovuGL::DrawQuad(quad);
    TovuGL::PopAttrib();
}

bool BillBoard::Load(const std::string& fileName)
{
    m_name = fileName;
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(fileName, false, true)) {
        file.ReportError("Couldn't open billboard file.");
        return false;
    }
    return LoadFromFile(&file);
}

bool BillBoard::LoadFromFile(File* file)
{
    m_texture = SingleTextureServer::Instance()->GetTextureFromFile(file);
    if (m_texture == nullptr) {
        file->ReportError("Expected billboard texture.");
        return false;
    }
    m_texture->Upload(false);
    if (!file->GetFloat(&m_size)) {
        file->ReportError("Expected billboard size.");
        return false;
    }
    int vertical = 0;
    if (!file->GetInteger(&vertical)) {
        file->ReportError("Expected billboard vertical flag.");
        return false;
    }
    // A bad flag, 0 included, leaves m_vertical as it was, but the texture and size have already
    // been replaced.
    if (vertical != VERTICAL && vertical != FREE) {
        file->ReportError("Bad billboard vertical flag.");
        return false;
    }
    m_vertical = vertical == VERTICAL;
    return true;
}

void BillBoard::CalcBoundingSphere(const Matrix& m)
{
    m_sphere = BoundingSphere(TransformPoint(VEC3F_ZERO, m), m_size);
}

} // namespace Tovu
