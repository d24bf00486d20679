/*
 * Works out where recorded letters and pictures land in the window. The constructor looks up the
 * fonts' textures and keeps their uploaded pixels in m_fonts by id. The queries then walk the
 * recorded calls, follow which texture is bound, and put the corners of each matching quad through
 * the matrices of its own draw. Letters first shrinks a glyph's quad to its inked texels, while
 * Pictures takes the whole quad.
 */
#include "support/TextInk.h"

#include "render/textures/InkBox.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace TovuTest
{

namespace
{

// Floats a quad's vertex takes in a recorded draw: x, y, z, nx, ny, nz, u, v.
constexpr size_t kVertexFloats = 8;

int TextureId(const std::string& picture, const std::string& alpha)
{
    // The id is -1 when the server gives no texture for the pair.
    const Tovu::Texture* texture = Tovu::SingleTextureServer::Instance()->GetTexture(picture, alpha);
    return texture ? texture->GetId() : -1;
}

// The smallest box round the points (boxes of no size).
PixelBox Around(const std::vector<PixelBox>& points)
{
    // points must not be empty, as the first one starts the box.
    PixelBox box = points.front();
    for (const PixelBox& p : points) {
        box = {std::min(box.left, p.left), std::min(box.top, p.top), std::max(box.right, p.right),
               std::max(box.bottom, p.bottom)};
    }
    return box;
}

bool IsQuadDraw(const RecordingGL::Call& call) { return call.name == "DrawQuad" || call.name == "DrawQuadList"; }

} // namespace

PixelBox PixelBox::With(const PixelBox& other) const
{
    // A default box has its edges at 0; without these tests, joining it would stretch the result
    // to the window's top left corner.
    if (other.IsEmpty()) {
        return *this;
    }
    if (IsEmpty()) {
        return other;
    }
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

bool PixelBox::Holds(const PixelBox& other, const float tolerance) const
{
    // Each edge may stick out by the tolerance: with 0.5, a right edge at 100 accepts 100.5 but
    // not 101. An empty other is compared like the rest.
    return other.left >= left - tolerance && other.right <= right + tolerance && other.top >= top - tolerance &&
           other.bottom <= bottom + tolerance;
}

std::string PixelBox::ToString() const
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)-(%.1f, %.1f)", left, top, right, bottom);
    return text;
}

TextInk::TextInk(const RecordingGL& gl, const std::vector<std::string>& fontPictures, const int width,
                 const int height)
    : m_width(width), m_height(height)
{
    std::vector<int> ids;
    for (const std::string& picture : fontPictures) {
        // Swaps the four-character ending: face.bmp gives face-a.bmp.
        const std::string alpha = picture.substr(0, picture.size() - 4) + "-a.bmp";
        ids.push_back(TextureId(picture, alpha));
    }
    for (const RecordingGL::Call& call : gl.Calls()) {
        if (call.name != "CreateTexture" || call.args.size() < 5) {
            continue;
        }
        const int id = static_cast<int>(call.args[0]);
        if (std::find(ids.begin(), ids.end(), id) == ids.end() || call.args[2] == 0.0f) {
            continue;
        }
        Sheet sheet;
        sheet.width = static_cast<int>(call.args[3]);
        sheet.height = static_cast<int>(call.args[4]);
        sheet.stride = sheet.width * 4;
        sheet.pixels = call.pixels;
        // A later upload under the same id replaces the earlier one.
        m_fonts[id] = sheet;
    }
}

PixelBox TextInk::Project(const std::vector<float>& transform, const float x, const float y, const float z) const
{
    // transform holds the model-view matrix and then the projection, 16 floats each, column by
    // column, so row r is read at r, 4 + r, 8 + r and 12 + r.
    const float* mv = transform.data();
    const float* p = transform.data() + 16;
    float eye[4];
    for (int r = 0; r < 4; ++r) {
        eye[r] = mv[r] * x + mv[4 + r] * y + mv[8 + r] * z + mv[12 + r];
    }
    float clip[4];
    for (int r = 0; r < 4; ++r) {
        clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
    }
    // After the divide the view spans -1 to 1: in a window 800 wide, 0.5 becomes 1.5 * 0.5 * 800 =
    // 600. y is flipped, so 1 lands on pixel row 0. Nothing is clipped, so a point outside the
    // view gets pixels outside the window.
    const float px = (clip[0] / clip[3] + 1.0f) * 0.5f * static_cast<float>(m_width);
    const float py = (1.0f - clip[1] / clip[3]) * 0.5f * static_cast<float>(m_height);
    return {px, py, px, py};
}

namespace
{

// Each quad drawn from call `first` on, with the texture bound as it is drawn: its transform
// and its four corners' vertex data.
template <typename Visit>
void EachQuad(const RecordingGL& gl, const size_t first, Visit visit)
{
    // The walk starts at call 0 even when first is later, because a texture bound before first is
    // still in force there.
    int bound = 0;
    const std::vector<RecordingGL::Call>& calls = gl.Calls();
    for (size_t i = 0; i < calls.size(); ++i) {
        const RecordingGL::Call& call = calls[i];
        if (call.name == "UseTexture" && !call.args.empty()) {
            bound = static_cast<int>(call.args[0]);
        }
        // A draw recorded without both matrices can't be placed, so it is passed over.
        if (i < first || !IsQuadDraw(call) || call.transform.size() != 32) {
            continue;
        }
        // One call may hold several quads of 4 * 8 = 32 floats each; an incomplete last one is
        // left out.
        for (size_t q = 0; q + 4 * kVertexFloats <= call.args.size(); q += 4 * kVertexFloats) {
            visit(bound, call.transform, &call.args[q]);
        }
    }
}

} // namespace

std::vector<TextInk::Letter> TextInk::Letters(const RecordingGL& gl, const size_t first) const
{
    std::vector<Letter> letters;
    EachQuad(gl, first, [&](const int bound, const std::vector<float>& transform, const float* quad) {
        const auto sheet = m_fonts.find(bound);
        if (sheet == m_fonts.end()) {
            return;
        }
        const Sheet& s = sheet->second;
        // Corners 0 and 2 lie across the quad from each other; a glyph's quad is upright.
        const float* v0 = quad;
        const float* v2 = quad + 2 * kVertexFloats;
        const float u0 = v0[6], t0 = v0[7], u2 = v2[6], t2 = v2[7];
        // Such a quad covers no glyph area, and xAt and yAt below would divide by zero.
        if (u0 == u2 || t0 == t2) {
            return;
        }
        // Rounds a share of the sheet to a texel edge: 0.0625 of a width of 64 is edge 4. The
        // clamp keeps the area inside the pixels.
        const auto texel = [](const float share, const int size) {
            return std::clamp(static_cast<int>(std::lround(share * static_cast<float>(size))), 0, size);
        };
        Tovu::TexelBox area;
        area.left = texel(std::min(u0, u2), s.width);
        area.right = texel(std::max(u0, u2), s.width);
        area.bottom = texel(std::min(t0, t2), s.height);
        area.top = texel(std::max(t0, t2), s.height);
        const Tovu::TexelBox ink = Tovu::FindInkBox(s.pixels, s.stride, area);
        if (ink.IsEmpty()) {
            return;
        }
        // The ink's edges back into the quad's own space, then onto the window.
        const auto xAt = [&](const int texelX) {
            // If the quad runs from x 0 to 1 over u 0.0625 to 0.125 on a sheet 64 wide, ink
            // starting at texel 5 has u 0.078125, a quarter of the way, so x 0.25. The ratio is
            // signed, so mirrored quads work too.
            const float u = static_cast<float>(texelX) / static_cast<float>(s.width);
            return v0[0] + (u - u0) / (u2 - u0) * (v2[0] - v0[0]);
        };
        const auto yAt = [&](const int texelY) {
            const float t = static_cast<float>(texelY) / static_cast<float>(s.height);
            return v0[1] + (t - t0) / (t2 - t0) * (v2[1] - v0[1]);
        };
        std::vector<PixelBox> corners;
        // All four corners are projected, since two opposite ones need not bound a turned quad on
        // the window; v0's z is used for the whole quad.
        for (const int tx : {ink.left, ink.right}) {
            for (const int ty : {ink.bottom, ink.top}) {
                corners.push_back(Project(transform, xAt(tx), yAt(ty), v0[2]));
            }
        }
        letters.push_back({Around(corners), bound});
    });
    return letters;
}

// This template can be defined here because it is private and its callers are in the same file.
template <typename Test>
std::vector<PixelBox> TextInk::QuadsWith(const RecordingGL& gl, const size_t first, Test test) const
{
    std::vector<PixelBox> boxes;
    EachQuad(gl, first, [&](const int bound, const std::vector<float>& transform, const float* quad) {
        if (!test(bound)) {
            return;
        }
        std::vector<PixelBox> corners;
        for (size_t corner = 0; corner < 4; ++corner) {
            const float* v = quad + corner * kVertexFloats;
            corners.push_back(Project(transform, v[0], v[1], v[2]));
        }
        boxes.push_back(Around(corners));
    });
    return boxes;
}

std::vector<PixelBox> TextInk::Pictures(const RecordingGL& gl, const size_t first, const std::string& picture,
                                        const std::string& alpha) const
{
    const int id = TextureId(picture, alpha);
    return QuadsWith(gl, first, [id](const int bound) { return bound == id; });
}

std::vector<PixelBox> TextInk::Pictures(const RecordingGL& gl, const size_t first) const
{
    return QuadsWith(gl, first, [this](const int bound) { return m_fonts.count(bound) == 0; });
}

void TextInk::SetWindow(const int width, const int height)
{
    m_width = width;
    m_height = height;
}

PixelBox TextInk::Window() const { return {0.0f, 0.0f, static_cast<float>(m_width), static_cast<float>(m_height)}; }

} // namespace TovuTest
