/*
 * Builds textured squares turned to the camera and draws them singly or in lists. MakeQuad takes
 * the axes from a modelview matrix; Draw uses it for one square at the local origin, while AddQuad
 * gathers squares for a later DrawQuads. Both ways of drawing share the state set by BeginDraw,
 * and each must end with a PopAttrib to match its push. Load opens a file and leaves the reading
 * to LoadFromFile.
 */
#include "scene/solids/BillBoard.h"

#include "core/files/File.h"
#include "core/maths/Matrix.h"
#include "render/gl/GLView.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"
#include "render/gl/TovuGL.h"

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

TovuGL::Quad BillBoard::MakeQuad(const Matrix& m, const Vec3f& at) const
{
    // The first row of the matrix's rotation part is the camera's right axis in local coordinates,
    // and the second row, used below, its up axis. Normalizing takes out any scale, so m_size
    // alone sets the half-side in local units.
    Vec3f right(m[0], m[4], m[8]);
    Normalize(&right);
    Vec3f up = VEC3F_Y;
    if (!m_vertical) {
        up = Vec3f(m[1], m[5], m[9]);
        Normalize(&up);
    }
    const float s = m_size;
    TovuGL::Quad quad;
    // Counter-clockwise as the camera sees it: with right (1, 0, 0), up (0, 1, 0) and size 2 about
    // the origin, the corners are (-2, -2), (2, -2), (2, 2) and (-2, 2).
    quad.v[0] = Corner(at + s * (VEC3F_ZERO - right - up), 0.0f, 0.0f);
    quad.v[1] = Corner(at + s * (right - up), 1.0f, 0.0f);
    quad.v[2] = Corner(at + s * (right + up), 1.0f, 1.0f);
    quad.v[3] = Corner(at + s * (up - right), 0.0f, 1.0f);
    return quad;
}

void BillBoard::BeginDraw() const
{
    TovuGL::SetDrawKind(m_name);
    if (m_texture != nullptr) {
        m_texture->Bind();
    }
    TovuGL::PushAttrib(TovuGL::LIGHTING | TovuGL::BLENDING);
    TovuGL::Disable(TovuGL::LIGHTING);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::SetTextureMode(TovuGL::TEXTURE_REGULAR);
}

void BillBoard::Draw() const
{
    const Matrix m = ReadModelView();
    const TovuGL::Quad quad = MakeQuad(m, VEC3F_ZERO);
    BeginDraw();
    TovuGL::DrawQuad(quad);
    TovuGL::PopAttrib();
}

void BillBoard::AddQuad(const Matrix& m, const Vec3f& at, TovuGL::QuadList* const quads) const
{
    quads->push_back(MakeQuad(m, at));
}

void BillBoard::DrawQuads(const TovuGL::QuadList& quads) const
{
    if (quads.empty()) {
        return;
    }
    BeginDraw();
    TovuGL::DrawQuadList(quads);
    TovuGL::PopAttrib();
}

bool BillBoard::Load(const std::string& fileName)
{
    // The name also labels the draws in BeginDraw; calling LoadFromFile directly leaves it as it
    // was.
    m_name = fileName;
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(fileName)) {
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
    // Any other number is refused, so a 0 is an error and not a free billboard.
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
