#pragma once

#include "core/maths/Matrix.h"
#include "core/base/RCPtr.h"
#include "render/gl/TovuGLImpl.h"

#include <array>
#include <string>
#include <vector>

namespace TovuTest
{

// A renderer that draws nothing and records every call with its arguments, so tests can
// check draw orders without a GL context. Install it with RecordingGL::Install.
class RecordingGL : public Tovu::TovuGLImpl
{
public:
    struct Call
    {
        std::string name;
        // Numbers in argument order; bools as 0 or 1; the vertices of a draw as eight floats
        // each (x, y, z, nx, ny, nz, u, v); a colour as r, g, b, a; a Vec3f as x, y, z.
        std::vector<float> args;
        // The pixel bytes of a CreateTexture (rows padded to 4 bytes).
        std::vector<unsigned char> pixels;
        // The vertex colours of a DrawColouredTriList, r, g, b, a each, in vertex order.
        std::vector<float> colours;
        // Of a draw while the matrices are tracked: the model-view matrix, then the projection,
        // sixteen numbers each in OpenGL's order; empty otherwise.
        std::vector<float> transform;
    };

    // Makes a recorder, installs it with TovuGL::SetImpl and runs TovuGL::Init on it, so the
    // front end's flag cache starts from 0; the calls of the installation are then cleared.
    static Tovu::RCPtr<RecordingGL> Install();

    const std::vector<Call>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }
    // Names of all calls in order, or of those that pass the filter.
    std::vector<std::string> Names() const;
    std::vector<std::string> NamesExcept(const std::vector<std::string>& skip) const;
    int Count(const std::string& name) const;
    // The calls of one name, in order.
    std::vector<Call> Named(const std::string& name) const;

    // What MouseToWorld returns and what GetScreenshot writes (repeated or cut to fit).
    void SetMouseToWorldResult(float x, float y, float z);
    void SetScreenshotBytes(const std::vector<unsigned char>& bytes);
    // What GetMatrix hands back for one of the three modes (the identity until set).
    void SetMatrixResult(int mode, const std::array<float, 16>& matrix);
    // From now on the matrix calls work as the renderer's do (modes, stacks, the perspective
    // with the renderer's near and far planes, the look-at) and GetMatrix hands back the mode's
    // current matrix, so that culling by the view frustum sees what a window would show.
    void TrackMatrices() { m_tracking = true; }
    // From now on no call is kept: a long run that never reads them would spend most of its
    // time copying vertices.
    void KeepNoCalls() { m_keeping = false; }

    void BeginScene() override;
    void Flip() override;
    void Viewport(int x, int y, int width, int height) override;
    void Init() override;
    void InitFrame(float r, float g, float b) override;
    void SetPerspectiveProjection(float fovDegrees, float aspect) override;
    void LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                float upX, float upY, float upZ) override;
    void SetColour(float r, float g, float b, float a) override;
    void DrawQuad(const Tovu::TovuGL::Quad& quad) override;
    void DrawQuadList(const Tovu::TovuGL::QuadList& quads) override;
    void DrawTriList(const Tovu::TovuGL::TriangleList& triangles) override;
    void SetMatrixMode(int mode) override;
    void SetIdentity() override;
    void PushMatrix() override;
    void PopMatrix() override;
    void Translate(float x, float y, float z) override;
    void Scale(float x, float y, float z) override;
    void RotateX(float degrees) override;
    void RotateY(float degrees) override;
    void RotateZ(float degrees) override;
    // Records the call; writes the matrix set for the mode, for the three known modes.
    void GetMatrix(int mode, float out[16]) override;
    void PushAttrib(int flags) override;
    void PopAttrib() override;
    void Enable(int flag) override;
    void Disable(int flag) override;
    void SetBlendFunc() override;
    void SetDepthMask(bool writeDepth) override;
    void DestroyTexture(int* id) override;
    // Hands out ids 1, 2, 3, ...
    void CreateTexture(int* id, Tovu::TextureForm form, int width, int height, const unsigned char* pixels) override;
    void UseTexture(int id) override;
    void SetTextureMode(int mode) override;
    Tovu::Vec3f MouseToWorld(int x, int y) override;
    void GetScreenshot(unsigned char* out, int width, int height) override;
    void SetLighting(const Tovu::Colour& globalAmbient, const Tovu::Colour& ambient,
                     const Tovu::Colour& diffuse, const Tovu::Colour& specular,
                     const Tovu::Vec3f& position) override;
    // Records the matrix as sixteen numbers; tracked, it becomes the current mode's matrix.
    void LoadMatrix(const float m[16]) override;
    // Tracked, the modes as the renderer's: the texture matrix saved and the identity until
    // EndBackdrop, the model-view mode current in between and the mode before afterwards.
    void BeginBackdrop() override;
    void EndBackdrop() override;
    void DrawColouredTriList(const Tovu::TovuGL::TriangleList& triangles,
                             const std::vector<Tovu::Colour>& colours) override;

private:
    void Record(const std::string& name, std::vector<float> args = {});
    void RecordVertices(const std::string& name, const Tovu::TovuGL::Vertex* vertices, size_t count);

    std::vector<Call> m_calls;
    float m_mouseWorld[3] = {0.0f, 0.0f, 0.0f};
    std::vector<unsigned char> m_screenshot;
    // The tracked mode's current matrix times m, as the renderer multiplies.
    void MultiplyCurrent(const Tovu::Matrix& m);

    static constexpr std::array<float, 16> IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<std::array<float, 16>, 3> m_matrices = {IDENTITY, IDENTITY, IDENTITY};
    bool m_tracking = false;
    bool m_keeping = true;
    int m_mode = Tovu::TovuGL::MODELVIEW;
    int m_modeBeforeBackdrop = Tovu::TovuGL::MODELVIEW;
    std::array<std::vector<Tovu::Matrix>, 3> m_stacks = {std::vector{Tovu::Matrix::Identity()},
                                                         std::vector{Tovu::Matrix::Identity()},
                                                         std::vector{Tovu::Matrix::Identity()}};
};

} // namespace TovuTest
