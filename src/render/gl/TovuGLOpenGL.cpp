/*
 * Draws the program's meshes and quads with fixed-function OpenGL. A draw first picks the bound
 * texture's minifying filter, then settles whether blending is needed, and ends in Submit, which
 * sends the vertices once, or once for each rectangle of a clipped backdrop. m_state shadows the
 * colour, texture, texture mode and blending last given to OpenGL, so both sides must change
 * together. BackdropPending starts recording what opaque draws cover, and BeginBackdrop turns that
 * record into the rectangles still to fill until EndBackdrop. A current context is needed, with
 * Init run before the first frame.
 */
#include "render/gl/TovuGLOpenGL.h"

#include "core/maths/Colour.h"
#include "core/base/ReportError.h"
#include "core/maths/Vec3f.h"
#include "render/gl/TextureFootprint.h"
#include "render/gl/TovuGL.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <utility>

namespace Tovu
{

namespace
{

// The OpenGL capability of one enable flag, or 0 for a value outside the table.
GLenum Capability(const int flag)
{
    switch (flag) {
    case TovuGL::DEPTH_TEST:
        return GL_DEPTH_TEST;
    case TovuGL::LIGHTING:
        return GL_LIGHTING;
    case TovuGL::BLENDING:
        return GL_BLEND;
    default:
        // No OpenGL capability has the value 0, so Enable and Disable can use the result itself as
        // their test.
        return 0;
    }
}

// The matrix-mode name and the query name of a matrix mode, false for an unknown mode.
bool MatrixNames(const int mode, GLenum* matrixMode, GLenum* query)
{
    switch (mode) {
    case TovuGL::MODELVIEW:
        *matrixMode = GL_MODELVIEW;
        *query = GL_MODELVIEW_MATRIX;
        return true;
    case TovuGL::PROJECTION:
        *matrixMode = GL_PROJECTION;
        *query = GL_PROJECTION_MATRIX;
        return true;
    case TovuGL::TEXTURE:
        *matrixMode = GL_TEXTURE;
        *query = GL_TEXTURE_MATRIX;
        return true;
    default:
        // Both outputs stay as the caller set them, so a caller must check the result before using
        // either.
        return false;
    }
}

// Whether any of the RGBA pixels' alpha is below 255 (rows of width * 4 bytes need no padding);
// texels not given are not known to be opaque.
bool AnyAlphaBelowOne(const unsigned char* pixels, const int width, const int height)
{
    // Counting unknown texels as see-through errs towards blending, which is right for any
    // content; the other guess would draw clear texels solid.
    if (!pixels) {
        return true;
    }
    // Widened before multiplying, so that a large picture does not overflow int.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i) {
        // Alpha is the fourth byte of a pixel: for i = 2 that is byte 11.
        if (pixels[4 * i + 3] != 255) {
            return true;
        }
    }
    return false;
}

// Points the client arrays at interleaved vertices, draws, and turns the arrays off again.
void DrawVertices(const GLenum primitive, const TovuGL::Vertex* vertices, const GLsizei count,
                  const bool textureCoordinates)
{
    // The step is a whole Vertex, because position, normal and texture coordinates lie interleaved
    // in one array.
    const GLsizei stride = sizeof(TovuGL::Vertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    // OpenGL keeps just the address here and reads the vertices in glDrawArrays, so the caller's
    // array must stay in place until this function returns.
    glVertexPointer(3, GL_FLOAT, stride, &vertices->x);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, stride, &vertices->nx);
    if (textureCoordinates) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, &vertices->u);
    }
    glDrawArrays(primitive, 0, count);
    // Switched off so that a later draw cannot read through pointers to vertices that are gone.
    // The colour array is left to DrawColouredTriList, which wraps its own around this call.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (textureCoordinates) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

void SetLightColour(const GLenum parameter, const Colour& colour)
{
    const GLfloat value[4] = {colour.r, colour.g, colour.b, 1.0f};
    glLightfv(GL_LIGHT0, parameter, value);
}

} // namespace

// An empty function is allowed: Flip then does nothing.
void TovuGLOpenGL::SetSwapFunction(SwapFunction swap)
{
    m_swap = std::move(swap);
}

void TovuGLOpenGL::BeginScene()
{
}

void TovuGLOpenGL::Flip()
{
    if (m_swap) {
        m_swap();
    }
}

void TovuGLOpenGL::Viewport(const int x, const int y, const int width, const int height)
{
    glViewport(x, y, width, height);
}

void TovuGLOpenGL::Init()
{
    // GLEW looks up the entry points through the current context, so the context must have been
    // made current before this.
    if (glewInit() != GLEW_OK) {
        ReportError("Failed to initialise GLEW!");
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Goes through the front end, which has just cleared its cache: the depth bit is set there and
    // the call comes back to Enable below. A direct glEnable would leave the cache saying the test
    // is off.
    TovuGL::Enable(TovuGL::DEPTH_TEST);
    // Makes the lit material follow the current colour, so SetColour and the colour array work
    // with lighting on as well.
    glEnable(GL_COLOR_MATERIAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Sets just the comparison, which drops fragments of alpha 0; SetBlending switches the test
    // itself on and off.
    glAlphaFunc(GL_GREATER, 0.0f);
    SetBlending(false);
    m_state.blendingAsked = false;
}

void TovuGLOpenGL::InitFrame(const float r, const float g, const float b)
{
    TovuGL::Enable(TovuGL::DEPTH_TEST);
    glClearColor(r, g, b, 1.0f);
    // glClear obeys the depth mask, so depth writes must be on when a frame starts. Clearing the
    // stencil is what resets the pick tags to 0.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Stops tagging left on by the previous frame, until SetPickTag is called with a tag again.
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Directly, so a blending bit left in the front end's cache stays set.
    SetBlending(false);
    m_state.blendingAsked = false;
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void TovuGLOpenGL::SetPerspectiveProjection(const float fovDegrees, const float aspect)
{
    glMatrixMode(GL_PROJECTION);
    // gluPerspective multiplies onto the current matrix, so without this the projections of
    // successive calls would pile up.
    glLoadIdentity();
    gluPerspective(fovDegrees, aspect, 0.5, 1500.0);
    glMatrixMode(GL_MODELVIEW);
}

void TovuGLOpenGL::LookAt(const float eyeX, const float eyeY, const float eyeZ,
                          const float targetX, const float targetY, const float targetZ,
                          const float upX, const float upY, const float upZ)
{
    // Multiplies onto the current matrix instead of replacing it; InitFrame leaves the identity in
    // the modelview for it.
    gluLookAt(eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ);
}

void TovuGLOpenGL::SetColour(const float r, const float g, const float b, const float a)
{
    // Kept because Draw reads the alpha to decide on blending, and DrawColouredTriList puts this
    // colour back after its own.
    m_state.colour[0] = r;
    m_state.colour[1] = g;
    m_state.colour[2] = b;
    m_state.colour[3] = a;
    glColor4f(r, g, b, a);
}

void TovuGLOpenGL::DrawQuad(const TovuGL::Quad& quad)
{
    ApplyMipmaps(quad.v, 4);
    Draw(GL_QUADS, quad.v, 4, true);
}

void TovuGLOpenGL::DrawQuadList(const TovuGL::QuadList& quads)
{
    if (!quads.empty()) {
        const bool textureCoordinates = m_state.textureMode == TovuGL::TEXTURE_REGULAR;
        // The list goes out as one vertex array starting at the first quad, 3 quads as 12
        // vertices, which relies on a Quad being four vertices and nothing else.
        const int count = static_cast<int>(4 * quads.size());
        // Generated coordinates are not the vertices' own.
        ApplyMipmaps(textureCoordinates ? quads.front().v : nullptr, count);
        Draw(GL_QUADS, quads.front().v, count, textureCoordinates);
    }
}

void TovuGLOpenGL::DrawTriList(const TovuGL::TriangleList& triangles)
{
    if (!triangles.empty()) {
        // Triangles are not measured for magnification; null brings the mipmapped filter back if a
        // quad had switched this texture to the plain one.
        ApplyMipmaps(nullptr, 0);
        Draw(GL_TRIANGLES, triangles.front().v, static_cast<int>(3 * triangles.size()),
             m_state.textureMode == TovuGL::TEXTURE_REGULAR);
    }
}

void TovuGLOpenGL::Draw(const unsigned primitive, const TovuGL::Vertex* vertices, const int count,
                        const bool textureCoordinates)
{
    // Must come before Submit, because NoteCoverage skips a draw while blending is on.
    ApplyBlending(m_state.colour[3]);
    Submit(primitive, vertices, count, textureCoordinates);
}

void TovuGLOpenGL::Submit(const unsigned primitive, const TovuGL::Vertex* vertices, const int count,
                          const bool textureCoordinates)
{
    // Outside a backdrop, or in one for which no coverage was recorded, the vertices go out once.
    // Recording cannot happen inside a backdrop, as BeginBackdrop ends it.
    if (!m_inBackdrop || !m_backdropClipped) {
        if (m_noteCoverage) {
            NoteCoverage(primitive, vertices, count);
        }
        DrawVertices(primitive, vertices, count, textureCoordinates);
        return;
    }
    // The same vertices are sent again for each uncovered rectangle, with the scissor limiting
    // what they fill. With no rectangles left, the backdrop costs no draw at all.
    for (const ViewportRect& rect : m_backdropRects) {
        glScissor(rect.x, rect.y, rect.width, rect.height);
        DrawVertices(primitive, vertices, count, textureCoordinates);
    }
}

// Errs towards noting too little. A primitive left out merely lets the backdrop be drawn under it,
// where the depth test rejects it; a pixel noted wrongly would be left without backdrop. Hence
// anything doubtful returns or is skipped.
void TovuGLOpenGL::NoteCoverage(const unsigned primitive, const TovuGL::Vertex* vertices, const int count)
{
    // A blended draw lets the backdrop show through, and with the depth test off OpenGL writes no
    // depth, so neither kind may count as cover.
    if (m_state.blendingOn || !glIsEnabled(GL_DEPTH_TEST)) {
        return;
    }
    GLboolean writesDepth = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writesDepth);
    GLint depthFunc = GL_NEVER;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    // Stands for a disabled stencil test, which rejects nothing. SetPickTag also uses GL_ALWAYS,
    // so tagged draws are still noted.
    GLint stencilFunc = GL_ALWAYS;
    if (glIsEnabled(GL_STENCIL_TEST)) {
        glGetIntegerv(GL_STENCIL_FUNC, &stencilFunc);
    }
    // A fragment that fails the depth test only fails where something nearer already is.
    if (!writesDepth || (depthFunc != GL_LESS && depthFunc != GL_LEQUAL) || stencilFunc != GL_ALWAYS ||
        glIsEnabled(GL_ALPHA_TEST)) {
        return;
    }
    Matrix modelview;
    Matrix projection;
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.GetElements());
    glGetFloatv(GL_PROJECTION_MATRIX, projection.GetElements());
    // The modelview comes first, as a vertex meets it first. The elements are column by column,
    // which is why toWindow steps through m by fours.
    const Matrix toClip = MultiplyMatrices(modelview, projection);
    const float* m = toClip.GetElements();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint frontFace = GL_CCW;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    const bool culled = glIsEnabled(GL_CULL_FACE);

    // Window coordinates of a vertex, false when clipping would cut the primitive at the near or
    // far plane, or so near the far plane that its depth could round to the backdrop's.
    const auto toWindow = [&](const TovuGL::Vertex& v, float* x, float* y) {
        const float cx = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
        const float cy = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
        const float cz = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
        const float cw = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
        // Written as negations so that a NaN also fails. With the planes of
        // SetPerspectiveProjection, 0.5 and 1500, the last limit lies about 600 units from the
        // eye: anything reaching beyond that is not noted.
        if (!(cw > 0.0f) || !(cz > -cw) || !(cz < 0.999f * cw)) {
            return false;
        }
        *x = static_cast<float>(viewport[0]) + (cx / cw + 1.0f) * 0.5f * static_cast<float>(viewport[2]);
        *y = static_cast<float>(viewport[1]) + (cy / cw + 1.0f) * 0.5f * static_cast<float>(viewport[3]);
        return true;
    };
    // Twice the signed area, positive for counter-clockwise in the window.
    const auto area = [](const float* x, const float* y, int a, int b, int c) {
        // For (0, 0), (2, 0), (0, 2) this gives 2 * 2 - 0 * 0 = 4, twice the area of 2. Rows count
        // upwards, so the positive sign means counter-clockwise.
        return (x[b] - x[a]) * (y[c] - y[a]) - (x[c] - x[a]) * (y[b] - y[a]);
    };
    const int corners = primitive == GL_QUADS ? 4 : 3;
    // Leftover vertices that make no whole primitive are ignored, as OpenGL does: 10 vertices give
    // two quads.
    for (int first = 0; first + corners <= count; first += corners) {
        float x[4];
        float y[4];
        bool inside = true;
        // Stops at the first vertex that fails, leaving the rest of x and y unset; the check below
        // must therefore come before any use of them.
        for (int i = 0; i < corners && inside; ++i) {
            inside = toWindow(vertices[first + i], &x[i], &y[i]);
        }
        if (!inside) {
            continue;
        }
        const float turn = area(x, y, 0, 1, 2);
        if (corners == 4) {
            // Either diagonal may split a quad: only a convex one covers the same either way.
            const float turns[3] = {area(x, y, 1, 2, 3), area(x, y, 2, 3, 0), area(x, y, 3, 0, 1)};
            // With turn, these are the turns at all four corners, and a convex quad has them all
            // of one sign. If turn itself is 0 the quad may get past here, and the zero test below
            // drops it.
            if (!std::all_of(turns, turns + 3, [turn](float t) { return (t > 0.0f) == (turn > 0.0f) && t != 0.0f; })) {
                continue;
            }
        }
        // A turn of -4 with GL_CCW as the front compares false with true, so it is a back face. It
        // is skipped only while culling is on, since otherwise its pixels are drawn.
        const bool front = (turn > 0.0f) == (frontFace == GL_CCW);
        if (turn == 0.0f || (culled && !front)) {
            continue;
        }
        m_coverage.AddTriangle(x, y);
        if (corners == 4) {
            // AddTriangle above took corners 0, 1 and 2; corners 0, 2 and 3 make up the rest of
            // the quad.
            const float x2[3] = {x[0], x[2], x[3]};
            const float y2[3] = {y[0], y[2], y[3]};
            m_coverage.AddTriangle(x2, y2);
        }
    }
}

void TovuGLOpenGL::ApplyBlending(const float alpha)
{
    // Under modulation a fragment's alpha is the colour's times the texel's: with both at one,
    // source alpha over one minus source alpha gives the source exactly.
    const TextureInfo* texture = BoundTexture();
    // A colour of alpha 1 on an opaque or untracked texture is drawn unblended even when blending
    // was asked for, and so can count as cover; alpha 0.5, or a see-through texture, turns
    // blending on.
    SetBlending(m_state.blendingAsked && (alpha < 1.0f || (texture && texture->seeThrough)));
}

void TovuGLOpenGL::SetBlending(const bool on)
{
    // A blended fragment of alpha zero leaves the colour as it was; the alpha test keeps it from
    // writing its depth too, which hid what was drawn behind it later (a shadow, the bubbles)
    // in the square of a picture's clear corners.
    if (on != m_state.blendingOn) {
        if (on) {
            glEnable(GL_BLEND);
            glEnable(GL_ALPHA_TEST);
        } else {
            glDisable(GL_BLEND);
            glDisable(GL_ALPHA_TEST);
        }
        // Must mirror OpenGL exactly, or the comparison above would skip a needed change. GL_BLEND
        // and GL_ALPHA_TEST should therefore be switched here and nowhere else.
        m_state.blendingOn = on;
    }
}

// Picks plain linear filtering when the quads magnify the texture everywhere, and mipmaps
// otherwise. The matrices and viewport are read back from OpenGL, so they must already be those of
// the draw that follows.
void TovuGLOpenGL::ApplyMipmaps(const TovuGL::Vertex* quads, const int count)
{
    TextureInfo* texture = BoundTexture();
    if (!texture) {
        return;
    }
    bool magnified = false;
    if (quads) {
        Matrix modelview;
        Matrix projection;
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview.GetElements());
        glGetFloatv(GL_PROJECTION_MATRIX, projection.GetElements());
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        magnified = IsMagnifiedEverywhere(modelview, projection, ViewportRect{viewport[0], viewport[1], viewport[2], viewport[3]},
                                          quads, count, texture->width, texture->height);
    }
    // The filter belongs to the texture object, not the draw, so the last choice is remembered
    // with each texture and OpenGL is told only of a change.
    if (magnified != texture->mipmapsOff) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, magnified ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
        texture->mipmapsOff = magnified;
    }
}

TovuGLOpenGL::TextureInfo* TovuGLOpenGL::BoundTexture()
{
    const unsigned name = m_state.boundTexture;
    // Texture names index m_textures directly, and name 0 means no texture. The pointer should not
    // be kept across CreateTexture, which may grow the array.
    return name != 0 && name < m_textures.size() ? &m_textures[name] : nullptr;
}

void TovuGLOpenGL::SetMatrixMode(const int mode)
{
    GLenum matrixMode = 0;
    GLenum query = 0;
    // An unknown mode leaves the current one in force.
    if (MatrixNames(mode, &matrixMode, &query)) {
        glMatrixMode(matrixMode);
    }
}

void TovuGLOpenGL::SetIdentity()
{
    glLoadIdentity();
}

void TovuGLOpenGL::PushMatrix()
{
    // The stack is that of the current matrix mode, so the matching PopMatrix must come in the
    // same mode.
    glPushMatrix();
}

void TovuGLOpenGL::PopMatrix()
{
    glPopMatrix();
}

void TovuGLOpenGL::Translate(const float x, const float y, const float z)
{
    // Translate, Scale and the rotations multiply from the right, so the last one called acts on a
    // vertex first: Translate by 5 and then Scale by 2 takes x = 1 to 2 and then to 7.
    glTranslatef(x, y, z);
}

void TovuGLOpenGL::Scale(const float x, const float y, const float z)
{
    glScalef(x, y, z);
}

void TovuGLOpenGL::RotateX(const float degrees)
{
    glRotatef(degrees, 1.0f, 0.0f, 0.0f);
}

void TovuGLOpenGL::RotateY(const float degrees)
{
    glRotatef(degrees, 0.0f, 1.0f, 0.0f);
}

void TovuGLOpenGL::RotateZ(const float degrees)
{
    glRotatef(degrees, 0.0f, 0.0f, 1.0f);
}

void TovuGLOpenGL::GetMatrix(const int mode, float out[16])
{
    GLenum matrixMode = 0;
    GLenum query = 0;
    if (MatrixNames(mode, &matrixMode, &query)) {
        // The query names the matrix itself, so the current matrix mode neither matters nor
        // changes.
        glGetFloatv(query, out);
    }
}

void TovuGLOpenGL::LoadMatrix(const float m[16]) { glLoadMatrixf(m); }

void TovuGLOpenGL::BackdropPending()
{
    GLint viewport[4] = {0, 0, 0, 0};
    // Coverage is kept in the window coordinates of this viewport, so the viewport must stay the
    // same until BeginBackdrop.
    glGetIntegerv(GL_VIEWPORT, viewport);
    m_coverage.Reset(ViewportRect{viewport[0], viewport[1], viewport[2], viewport[3]});
    m_noteCoverage = true;
}

void TovuGLOpenGL::BeginBackdrop()
{
    // glPopAttrib restores OpenGL's side only, so the shadow copy has to be saved beside it. There
    // is room for one copy, so backdrops cannot be nested.
    m_stateBeforeBackdrop = m_state;
    // The viewport bit holds the depth range.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_TEXTURE_BIT |
                 GL_TRANSFORM_BIT | GL_VIEWPORT_BIT | GL_SCISSOR_BIT);
    glDisable(GL_STENCIL_TEST);
    m_inBackdrop = true;
    // Copied before the flag is cleared: the backdrop is clipped just when coverage was being
    // recorded. Otherwise it is drawn whole and the depth test alone keeps it behind.
    m_backdropClipped = m_noteCoverage;
    m_noteCoverage = false;
    if (m_backdropClipped) {
        // Bands of 32 rows: a rectangle a band where a covering edge runs across, few draws.
        m_backdropRects = m_coverage.Uncovered(32);
        glEnable(GL_SCISSOR_TEST);
    }
    // Every fragment at depth 1, the cleared depth: it passes where nothing has been drawn.
    glDepthFunc(GL_LEQUAL);
    // Against a cleared pixel 1 <= 1 passes, while against a surface at depth 0.7 the test 1 <=
    // 0.7 fails.
    glDepthRange(1.0, 1.0);
    glMatrixMode(GL_TEXTURE);
    // glPushAttrib saves the matrix mode but no matrices, so the texture matrix needs a push of
    // its own.
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

void TovuGLOpenGL::EndBackdrop()
{
    m_inBackdrop = false;
    m_backdropClipped = false;
    // The pop has to name the texture stack, as the backdrop may have left another mode current.
    // glPopAttrib then brings back the mode from before BeginBackdrop, so it must come second.
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopAttrib();
    m_state = m_stateBeforeBackdrop;
}

void TovuGLOpenGL::PushAttrib(int /*flags*/)
{
}

void TovuGLOpenGL::PopAttrib()
{
}

void TovuGLOpenGL::Enable(const int flag)
{
    // The request is remembered apart from the actual state, because the next draw may find itself
    // opaque and switch blending off while the request still holds for the draws after it.
    if (flag == TovuGL::BLENDING) {
        m_state.blendingAsked = true;
        SetBlending(true);
    } else if (const GLenum capability = Capability(flag)) {
        glEnable(capability);
    }
}

void TovuGLOpenGL::Disable(const int flag)
{
    if (flag == TovuGL::BLENDING) {
        m_state.blendingAsked = false;
        SetBlending(false);
    } else if (const GLenum capability = Capability(flag)) {
        glDisable(capability);
    }
}

void TovuGLOpenGL::SetBlendFunc()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void TovuGLOpenGL::SetDepthMask(const bool writeDepth)
{
    // No shadow copy is kept; NoteCoverage asks OpenGL for the mask.
    glDepthMask(writeDepth ? GL_TRUE : GL_FALSE);
}

void TovuGLOpenGL::DestroyTexture(int* /*id*/)
{
}

void TovuGLOpenGL::CreateTexture(int* id, const TextureForm form, const int width, const int height,
                                 const unsigned char* pixels)
{
    const bool alpha = form.alpha;
    GLuint name = 0;
    glGenTextures(1, &name);
    *id = static_cast<int>(name);
    // The new texture stays bound afterwards, so m_state has to follow; a caller that wants
    // another texture must call UseTexture.
    glBindTexture(GL_TEXTURE_2D, name);
    m_state.boundTexture = name;
    if (name >= m_textures.size()) {
        // Name 7 needs 8 entries, as the name is the index.
        m_textures.resize(name + 1);
    }
    // The alpha test comes first because the scan reads 4 bytes a pixel and would run past the end
    // of RGB data. The last false matches the mipmapped filter set below.
    m_textures[name] = TextureInfo{width, height, alpha && AnyAlphaBelowOne(pixels, width, height), false};
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // Texel times colour: ApplyBlending relies on this when it takes alpha 1 on both sides to mean
    // an opaque result.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const GLenum format = alpha ? GL_RGBA : GL_RGB;
    const GLint components = alpha ? 4 : 3;
    // Rows are padded to 4 bytes, OpenGL's default unpack alignment; set it in case it changed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, components, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    // The mipmapped filter needs the full chain of levels; with one missing, OpenGL treats the
    // texture as incomplete and draws as if untextured.
    gluBuild2DMipmaps(GL_TEXTURE_2D, components, width, height, format, GL_UNSIGNED_BYTE, pixels);
}

void TovuGLOpenGL::UseTexture(const int id)
{
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(id));
    // Id 0 unbinds, after which BoundTexture gives null and the draws count as having no
    // see-through texels.
    m_state.boundTexture = static_cast<unsigned>(id);
}

void TovuGLOpenGL::SetTextureMode(const int mode)
{
    // Remembered even when unknown: list draws send texture coordinates in the regular mode alone.
    // Coordinate generation then stays as the last known mode left it.
    m_state.textureMode = mode;
    if (mode == TovuGL::TEXTURE_REGULAR) {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    } else if (mode == TovuGL::TEXTURE_SPHERE_MAP) {
        // Sphere mapping derives the coordinates from the normals, which DrawVertices sends with
        // every draw.
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    }
}

namespace
{

// The viewport's pixel (column, row from the bottom) under a window pixel (row 0 at the top),
// kept inside the viewport; false when there is no viewport. OpenGL counts rows upwards from the
// window's bottom row, the mouse downwards from its top row (the pick viewports reach the
// window's top).
bool ViewportPixel(const int x, const int y, GLint viewport[4], int* px, int* row)
{
    glGetIntegerv(GL_VIEWPORT, viewport);
    // An empty viewport would also give the clamps below an upper bound under the lower one. For a
    // viewport at 0 of height 600, y = 0 gives row 599, and y = 700 gives -101, which is kept at
    // 0.
    if (viewport[2] <= 0 || viewport[3] <= 0) {
        return false;
    }
    *px = std::clamp(x, viewport[0], viewport[0] + viewport[2] - 1);
    *row = std::clamp(viewport[1] + viewport[3] - 1 - y, viewport[1], viewport[1] + viewport[3] - 1);
    return true;
}

} // namespace

void TovuGLOpenGL::SetPickTag(const int tag)
{
    if (tag < 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // The comparison always passes, so tagging never hides a pixel. The mask keeps the low 8 bits:
    // a tag of 256 would be stored as 0.
    glStencilFunc(GL_ALWAYS, tag & 0xff, 0xff);
    // The three cases are stencil failed, depth failed and both passed; replacing in the last
    // alone leaves the tag of the nearer surface where something is hidden.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

int TovuGLOpenGL::ReadPickTag(const int x, const int y)
{
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    GLint viewport[4] = {0, 0, 0, 0};
    int px = 0;
    int row = 0;
    // Tags run up to 255, so a stencil buffer of fewer than 8 bits cannot hold them.
    if (bits < 8 || !ViewportPixel(x, y, viewport, &px, &row)) {
        return -1;
    }
    GLubyte tag = 0;
    glReadPixels(px, row, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &tag);
    return tag;
}

Vec3f TovuGLOpenGL::MouseToWorld(const int x, const int y)
{
    GLint viewport[4] = {0, 0, 0, 0};
    int px = 0;
    int row = 0;
    if (!ViewportPixel(x, y, viewport, &px, &row)) {
        return Vec3f();
    }
    GLfloat depth = 1.0f;
    // Where nothing was drawn this reads the cleared depth 1, and the result is a point on the far
    // plane.
    glReadPixels(px, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    GLdouble modelview[16];
    GLdouble projection[16];
    // Uses the matrices in force now, so the camera the scene was drawn with must still be loaded.
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    GLdouble wx = 0.0;
    GLdouble wy = 0.0;
    GLdouble wz = 0.0;
    gluUnProject(px, row, depth, modelview, projection, viewport, &wx, &wy, &wz);
    return Vec3f(static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(wz));
}

void TovuGLOpenGL::GetScreenshot(unsigned char* out, const int width, const int height)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    // Rows packed end to end: with the default alignment of 4, a row of width * 3 bytes would
    // be padded and overrun the buffer.
    GLint alignment = 4;
    // The old value is put back at the end, so other pixel reads keep their layout. At width 5 a
    // row is 15 bytes, where an alignment of 4 would make it 16.
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, out);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

void TovuGLOpenGL::SetLighting(const Colour& globalAmbient, const Colour& ambient,
                               const Colour& diffuse, const Colour& specular,
                               const Vec3f& position)
{
    SetLightColour(GL_AMBIENT, ambient);
    SetLightColour(GL_DIFFUSE, diffuse);
    SetLightColour(GL_SPECULAR, specular);
    glEnable(GL_LIGHT0);
    const GLfloat model[4] = {globalAmbient.r, globalAmbient.g, globalAmbient.b, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, model);
    // The 0 in the fourth place makes the light directional. OpenGL transforms it by the modelview
    // of this moment, so for a light fixed in the world the call belongs after LookAt.
    const GLfloat direction[4] = {position.x, position.y, position.z, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
}

void TovuGLOpenGL::DrawColouredTriList(const TovuGL::TriangleList& triangles,
                                       const std::vector<Colour>& colours)
{
    static_assert(sizeof(Colour) == 4 * sizeof(float), "colours must pack into one array");
    // A shorter colour list would let OpenGL read past its end, as it fetches one colour for each
    // vertex.
    if (triangles.empty() || colours.size() != 3 * triangles.size()) {
        return;
    }
    float leastAlpha = 1.0f;
    for (const Colour& colour : colours) {
        // One see-through vertex is enough to blend the whole list: alphas 1, 1 and 0.4 give 0.4.
        leastAlpha = std::min(leastAlpha, colour.a);
    }
    ApplyMipmaps(nullptr, 0);
    // Called here with the least alpha instead of going through Draw, which would judge by the
    // current colour that these vertices do not use.
    ApplyBlending(leastAlpha);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, sizeof(Colour), &colours.front().r);
    Submit(GL_TRIANGLES, triangles.front().v, static_cast<int>(3 * triangles.size()),
           m_state.textureMode == TovuGL::TEXTURE_REGULAR);
    glDisableClientState(GL_COLOR_ARRAY);
    // OpenGL leaves the current colour undefined after drawing with a colour array, so the last
    // SetColour is sent again.
    glColor4fv(m_state.colour);
}

} // namespace Tovu
