/*
 * Stands in for the renderer behind the TovuGL front end: each override turns its arguments into
 * floats and appends one Call through Record. Two switches change this. With tracking on, the
 * matrix calls also work on three stacks, one for each mode, and draws carry the matrices in
 * force; with keeping off, nothing is appended, though ids, matrices and preset results still
 * work. Tracking does not catch up on earlier calls, so it has to be switched on before the
 * matrices that matter are set.
 */
#include "RecordingGL.h"

#include "core/maths/Angle.h"
#include "core/maths/Colour.h"
#include "core/maths/Vec3f.h"
#include "render/gl/TovuGL.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace TovuTest
{

using Tovu::TovuGL::Quad;
using Tovu::TovuGL::QuadList;
using Tovu::TovuGL::TriangleList;
using Tovu::TovuGL::Vertex;

Tovu::RCPtr<RecordingGL> RecordingGL::Install()
{
    // SetImpl comes before Init so that the front end's Init reaches this recorder. The Clear then
    // drops what that recorded, and a test starts with an empty list.
    Tovu::RCPtr<RecordingGL> gl = new RecordingGL;
    Tovu::TovuGL::SetImpl(gl);
    Tovu::TovuGL::Init();
    gl->Clear();
    return gl;
}

std::vector<std::string> RecordingGL::Names() const
{
    return NamesExcept({});
}

std::vector<std::string> RecordingGL::NamesExcept(const std::vector<std::string>& skip) const
{
    std::vector<std::string> names;
    for (const Call& call : m_calls) {
        // Compares whole names and keeps repeats, so two DrawQuad calls give two entries.
        if (std::find(skip.begin(), skip.end(), call.name) == skip.end()) {
            names.push_back(call.name);
        }
    }
    return names;
}

int RecordingGL::Count(const std::string& name) const
{
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(),
                                           [&](const Call& call) { return call.name == name; }));
}

std::vector<RecordingGL::Call> RecordingGL::Named(const std::string& name) const
{
    // The calls are copied, so the result stays valid after Clear, unlike a reference into
    // Calls().
    std::vector<Call> calls;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(calls),
                 [&](const Call& call) { return call.name == name; });
    return calls;
}

void RecordingGL::SetMouseToWorldResult(const float x, const float y, const float z)
{
    m_mouseWorld[0] = x;
    m_mouseWorld[1] = y;
    m_mouseWorld[2] = z;
}

void RecordingGL::SetScreenshotBytes(const std::vector<unsigned char>& bytes)
{
    m_screenshot = bytes;
}

void RecordingGL::Record(const std::string& name, std::vector<float> args)
{
    // With keeping off nothing is appended, so m_calls.back() is then an older call or does not
    // exist. Code that adds to the call just recorded must check m_keeping first.
    if (!m_keeping) {
        return;
    }
    m_calls.push_back(Call{name, std::move(args), {}, {}, {}});
}

void RecordingGL::RecordVertices(const std::string& name, const Vertex* vertices,
                                 const size_t count)
{
    // Checked here as well as in Record, to save building the vertex list only to throw it away.
    if (!m_keeping) {
        return;
    }
    std::vector<float> args;
    for (size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        // Eight numbers a vertex, so a single quad gives 32.
        args.insert(args.end(), {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v});
    }
    Record(name, std::move(args));
    if (m_tracking) {
        // The matrices are copied at the time of the draw, since later calls change the stacks.
        // The result is 32 numbers, the model-view matrix in the first 16.
        for (const int mode : {Tovu::TovuGL::MODELVIEW, Tovu::TovuGL::PROJECTION}) {
            const float* const m = m_stacks[static_cast<size_t>(mode)].back().GetElements();
            m_calls.back().transform.insert(m_calls.back().transform.end(), m, m + 16);
        }
    }
}

void RecordingGL::BeginScene() { Record("BeginScene"); }
void RecordingGL::Flip() { Record("Flip"); }

void RecordingGL::Viewport(const int x, const int y, const int width, const int height)
{
    Record("Viewport", {float(x), float(y), float(width), float(height)});
}

void RecordingGL::Init() { Record("Init"); }

void RecordingGL::InitFrame(const float r, const float g, const float b)
{
    Record("InitFrame", {r, g, b});
}

void RecordingGL::SetPerspectiveProjection(const float fovDegrees, const float aspect)
{
    Record("SetPerspectiveProjection", {fovDegrees, aspect});
    if (!m_tracking) {
        return;
    }
    // As the renderer's: near 0.5, far 1500, the model-view mode afterwards.
    constexpr float zNear = 0.5f;
    constexpr float zFar = 1500.0f;
    // Dividing by 360 rather than 180 halves the angle while turning it into radians: 90 degrees
    // gives tan(0.785) = 1 and so f = 1.
    const float f = 1.0f / std::tan(fovDegrees * 3.14159265f / 360.0f);
    Tovu::Matrix m;
    m[0] = f / aspect;
    m[5] = f;
    // Maps the near plane to -1 and the far plane to 1 after the division by w. At z = -0.5 the
    // clip z is about 0.5003 - 1.0003 = -0.5 and w is 0.5, which gives -1.
    m[10] = (zFar + zNear) / (zNear - zFar);
    m[11] = -1.0f;
    m[14] = 2.0f * zFar * zNear / (zNear - zFar);
    // Replaces the top of the projection stack whatever mode is current; it does not multiply onto
    // it.
    m_stacks[Tovu::TovuGL::PROJECTION].back() = m;
    m_mode = Tovu::TovuGL::MODELVIEW;
}

void RecordingGL::LookAt(const float eyeX, const float eyeY, const float eyeZ,
                         const float targetX, const float targetY, const float targetZ,
                         const float upX, const float upY, const float upZ)
{
    Record("LookAt", {eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ});
    if (!m_tracking) {
        return;
    }
    const Tovu::Vec3f eye(eyeX, eyeY, eyeZ);
    // f points from the eye to the target, s to the side and u upwards. The up vector must not be
    // parallel to f, as their cross product would have no length and no direction.
    Tovu::Vec3f f = Tovu::Vec3f(targetX, targetY, targetZ) - eye;
    f.Normalize();
    Tovu::Vec3f s;
    Tovu::CrossProduct(f, Tovu::Vec3f(upX, upY, upZ), &s);
    s.Normalize();
    Tovu::Vec3f u;
    Tovu::CrossProduct(s, f, &u);
    Tovu::Matrix m = Tovu::Matrix::Identity();
    // The elements run column by column, so s fills the first row through 0, 4 and 8, u the
    // second, and -f the third, because the view looks down negative z.
    m[0] = s.x;
    m[4] = s.y;
    m[8] = s.z;
    m[1] = u.x;
    m[5] = u.y;
    m[9] = u.z;
    m[2] = -f.x;
    m[6] = -f.y;
    m[10] = -f.z;
    // Moves the eye to the origin, measured along the three axes. With the eye at (0, 0, 5)
    // looking at the origin, f is (0, 0, -1) and m[14] is -5, so the origin ends up five units in
    // front.
    m[12] = -s.DotProduct(eye);
    m[13] = -u.DotProduct(eye);
    m[14] = f.DotProduct(eye);
    MultiplyCurrent(m);
}

void RecordingGL::MultiplyCurrent(const Tovu::Matrix& m)
{
    Tovu::Matrix& current = m_stacks[static_cast<size_t>(m_mode)].back();
    // Changes only the top of the current mode's stack; matrices pushed below it stay as they
    // were. The argument order matters, because matrix products do not commute.
    current = Tovu::MultiplyMatrices(m, current);
}

void RecordingGL::SetColour(const float r, const float g, const float b, const float a)
{
    Record("SetColour", {r, g, b, a});
}

void RecordingGL::DrawQuad(const Quad& quad) { RecordVertices("DrawQuad", quad.v, 4); }

void RecordingGL::DrawQuadList(const QuadList& quads)
{
    // An empty list is still recorded, with no numbers; front() must not be called on it. Two
    // quads give 8 vertices and so 64 numbers.
    RecordVertices("DrawQuadList", quads.empty() ? nullptr : quads.front().v, 4 * quads.size());
}

void RecordingGL::DrawTriList(const TriangleList& triangles)
{
    RecordVertices("DrawTriList", triangles.empty() ? nullptr : triangles.front().v,
                   3 * triangles.size());
}

void RecordingGL::SetMatrixMode(const int mode)
{
    Record("SetMatrixMode", {float(mode)});
    // m_mode indexes the three stacks, so a mode outside 0 to 2 is recorded but leaves the current
    // one in place.
    if (m_tracking && mode >= 0 && mode <= 2) {
        m_mode = mode;
    }
}

void RecordingGL::SetIdentity()
{
    Record("SetIdentity");
    if (m_tracking) {
        m_stacks[static_cast<size_t>(m_mode)].back().SetIdentity();
    }
}

void RecordingGL::PushMatrix()
{
    Record("PushMatrix");
    if (m_tracking) {
        std::vector<Tovu::Matrix>& stack = m_stacks[static_cast<size_t>(m_mode)];
        // back() needs a stack that is not empty. Each stack starts with one matrix, and PopMatrix
        // and EndBackdrop never take the last.
        stack.push_back(stack.back());
    }
}

void RecordingGL::PopMatrix()
{
    Record("PopMatrix");
    // A pop without a matching push is recorded, so a test can see it, but changes no matrix.
    if (m_tracking && m_stacks[static_cast<size_t>(m_mode)].size() > 1) {
        m_stacks[static_cast<size_t>(m_mode)].pop_back();
    }
}

void RecordingGL::Translate(const float x, const float y, const float z)
{
    Record("Translate", {x, y, z});
    if (m_tracking) {
        Tovu::Matrix m;
        m.SetTranslate(x, y, z);
        MultiplyCurrent(m);
    }
}

void RecordingGL::Scale(const float x, const float y, const float z)
{
    Record("Scale", {x, y, z});
    if (m_tracking) {
        // Starts from the identity because only the three scale factors are set here; the last
        // diagonal element has to stay 1.
        Tovu::Matrix m = Tovu::Matrix::Identity();
        m[0] = x;
        m[5] = y;
        m[10] = z;
        MultiplyCurrent(m);
    }
}

void RecordingGL::RotateX(const float degrees)
{
    Record("RotateX", {degrees});
    if (m_tracking) {
        Tovu::Matrix m;
        // The call is recorded in degrees while the matrix is made from radians: 90 is kept as 90
        // and turned by about 1.571.
        m.SetRotateX(Tovu::DegToRad(degrees));
        MultiplyCurrent(m);
    }
}

void RecordingGL::RotateY(const float degrees)
{
    Record("RotateY", {degrees});
    if (m_tracking) {
        Tovu::Matrix m;
        m.SetRotateY(Tovu::DegToRad(degrees));
        MultiplyCurrent(m);
    }
}

void RecordingGL::RotateZ(const float degrees)
{
    Record("RotateZ", {degrees});
    if (m_tracking) {
        Tovu::Matrix m;
        m.SetRotateZ(Tovu::DegToRad(degrees));
        MultiplyCurrent(m);
    }
}

void RecordingGL::GetMatrix(const int mode, float out[16])
{
    Record("GetMatrix", {float(mode)});
    // For an unknown mode the call is recorded and out is left untouched, so the caller's array
    // keeps its old contents.
    if (mode >= 0 && mode <= 2) {
        const float* const m = m_tracking ? m_stacks[static_cast<size_t>(mode)].back().GetElements()
                                          : m_matrices[static_cast<size_t>(mode)].data();
        std::copy(m, m + 16, out);
    }
}

void RecordingGL::SetMatrixResult(const int mode, const std::array<float, 16>& matrix)
{
    // Has no effect on GetMatrix while matrices are tracked, since that then reads the stacks.
    if (mode >= 0 && mode <= 2) {
        m_matrices[mode] = matrix;
    }
}

// These state calls are only recorded. PushAttrib saves nothing and PopAttrib restores nothing,
// not even the tracked matrix mode.
void RecordingGL::PushAttrib(const int flags) { Record("PushAttrib", {float(flags)}); }
void RecordingGL::PopAttrib() { Record("PopAttrib"); }
void RecordingGL::Enable(const int flag) { Record("Enable", {float(flag)}); }
void RecordingGL::Disable(const int flag) { Record("Disable", {float(flag)}); }
void RecordingGL::SetBlendFunc() { Record("SetBlendFunc"); }

void RecordingGL::SetDepthMask(const bool writeDepth)
{
    Record("SetDepthMask", {writeDepth ? 1.0f : 0.0f});
}

// Reads the id but does not reset it, and the number is not handed out again.
void RecordingGL::DestroyTexture(int* id) { Record("DestroyTexture", {float(*id)}); }

void RecordingGL::CreateTexture(int* id, const Tovu::TextureForm form, const int width, const int height,
                                const unsigned char* pixels)
{
    const bool alpha = form.alpha;
    // Counted over the process, not the recorder: textures cached by an earlier test's recorder
    // (a font loaded once) keep their ids, and a new texture must not be taken for one of them.
    static int nextTextureId = 1;
    *id = nextTextureId++;
    Record("CreateTexture",
           {float(*id), form.flag ? 1.0f : 0.0f, alpha ? 1.0f : 0.0f, float(width), float(height)});
    // Rows are rounded up to a multiple of 4 bytes: 5 pixels without alpha take 15 bytes, and (15
    // + 3) / 4 * 4 gives 16. The caller's buffer must hold that many bytes for each row.
    const size_t stride = (size_t(width) * (alpha ? 4 : 3) + 3) / 4 * 4;
    // Null pixels leave the call's pixel list empty. The m_keeping check is needed because back()
    // would otherwise not be this call.
    if (pixels && m_keeping) {
        m_calls.back().pixels.assign(pixels, pixels + stride * size_t(height));
    }
}

void RecordingGL::UseTexture(const int id) { Record("UseTexture", {float(id)}); }
void RecordingGL::SetTextureMode(const int mode) { Record("SetTextureMode", {float(mode)}); }

Tovu::Vec3f RecordingGL::MouseToWorld(const int x, const int y)
{
    Record("MouseToWorld", {float(x), float(y)});
    // The answer is the preset point whatever x and y are; they show up only in the recorded call.
    return Tovu::Vec3f(m_mouseWorld[0], m_mouseWorld[1], m_mouseWorld[2]);
}

void RecordingGL::GetScreenshot(unsigned char* out, const int width, const int height)
{
    Record("GetScreenshot", {float(width), float(height)});
    // Three bytes a pixel without row padding, which out must have room for, unlike the padded
    // rows in CreateTexture.
    const size_t size = size_t(width) * size_t(height) * 3;
    for (size_t i = 0; i < size; ++i) {
        // The preset bytes repeat: 1, 2, 3 fill a 2 x 1 picture as 1, 2, 3, 1, 2, 3. The empty
        // case gives zeros and avoids a remainder by 0.
        out[i] = m_screenshot.empty() ? 0 : m_screenshot[i % m_screenshot.size()];
    }
}

void RecordingGL::SetLighting(const Tovu::Colour& globalAmbient, const Tovu::Colour& ambient,
                              const Tovu::Colour& diffuse, const Tovu::Colour& specular,
                              const Tovu::Vec3f& position)
{
    std::vector<float> args;
    // Gives 19 numbers: four colours of four in parameter order, then the position at indexes 16
    // to 18.
    for (const Tovu::Colour* c : {&globalAmbient, &ambient, &diffuse, &specular}) {
        args.insert(args.end(), {c->r, c->g, c->b, c->a});
    }
    args.insert(args.end(), {position.x, position.y, position.z});
    Record("SetLighting", std::move(args));
}

void RecordingGL::LoadMatrix(const float m[16])
{
    Record("LoadMatrix", std::vector<float>(m, m + 16));
    if (m_tracking) {
        // Overwrites the current matrix instead of multiplying onto it; matrices pushed below it
        // stay.
        std::copy(m, m + 16, m_stacks[static_cast<size_t>(m_mode)].back().GetElements());
    }
}

void RecordingGL::BeginBackdrop()
{
    Record("BeginBackdrop");
    if (m_tracking) {
        // There is one slot for the mode, so backdrops must not be nested: an inner begin would
        // overwrite the outer one's mode with MODELVIEW.
        m_modeBeforeBackdrop = m_mode;
        m_stacks[Tovu::TovuGL::TEXTURE].push_back(Tovu::Matrix::Identity());
        m_mode = Tovu::TovuGL::MODELVIEW;
    }
}

void RecordingGL::EndBackdrop()
{
    Record("EndBackdrop");
    // With only the base texture matrix left there is no backdrop to end, so neither the stack nor
    // the mode changes.
    if (m_tracking && m_stacks[Tovu::TovuGL::TEXTURE].size() > 1) {
        m_stacks[Tovu::TovuGL::TEXTURE].pop_back();
        m_mode = m_modeBeforeBackdrop;
    }
}

void RecordingGL::DrawColouredTriList(const TriangleList& triangles,
                                      const std::vector<Tovu::Colour>& colours)
{
    RecordVertices("DrawColouredTriList", triangles.empty() ? nullptr : triangles.front().v,
                   3 * triangles.size());
    if (!m_keeping) {
        return;
    }
    // Adds to the call RecordVertices has just appended, which is why the m_keeping check stands
    // before it. The number of colours is not compared with the number of vertices.
    std::vector<float>& out = m_calls.back().colours;
    for (const Tovu::Colour& c : colours) {
        out.insert(out.end(), {c.r, c.g, c.b, c.a});
    }
}

} // namespace TovuTest
