#pragma once

#include "render/gl/ScreenCoverage.h"
#include "render/gl/TovuGLImpl.h"

#include <functional>
#include <vector>

namespace Tovu
{

// The renderer over OpenGL 1.x fixed function and GLU: client-side vertex arrays handed over
// on every call, textures the only objects kept in OpenGL. A context must be current on the
// calling thread. The platform layer hands over the buffer swap, so nothing here knows the
// window system. Two things a draw does not need are left out, because a software rasteriser
// pays for them at every fragment, while the pixels stay exactly as they were:
// - blending, asked for by Enable, for a draw whose colour is opaque and whose texture has no
//   see-through texel: it would replace what is behind it anyway;
// - the mipmaps of a texture on quads that show it magnified at every pixel: they are never read
//   there, but working out the level of detail costs a third of a fragment's time;
// - a backdrop's fragments where an opaque draw before it surely covered the pixel: it would
//   fail the depth test there, but a rasteriser shades a fragment before testing it.
class TovuGLOpenGL : public TovuGLImpl
{
public:
    using SwapFunction = std::function<void()>;

    // Called by Flip; without one, Flip does nothing.
    void SetSwapFunction(SwapFunction swap);

    void BeginScene() override;
    void Flip() override;
    void Viewport(int x, int y, int width, int height) override;
    // Initialises GLEW (a failure is reported, not fatal), then
    // back-face culling, depth test (through the front end's cache), colour material, blend
    // function, blending off.
    void Init() override;
    void InitFrame(float r, float g, float b) override;
    void SetPerspectiveProjection(float fovDegrees, float aspect) override;
    void LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                float upX, float upY, float upZ) override;
    void SetColour(float r, float g, float b, float a) override;
    void DrawQuad(const TovuGL::Quad& quad) override;
    void DrawQuadList(const TovuGL::QuadList& quads) override;
    void DrawTriList(const TovuGL::TriangleList& triangles) override;
    void SetMatrixMode(int mode) override;
    void SetIdentity() override;
    void PushMatrix() override;
    void PopMatrix() override;
    void Translate(float x, float y, float z) override;
    void Scale(float x, float y, float z) override;
    void RotateX(float degrees) override;
    void RotateY(float degrees) override;
    void RotateZ(float degrees) override;
    void GetMatrix(int mode, float out[16]) override;
    void PushAttrib(int flags) override;
    void PopAttrib() override;
    void Enable(int flag) override;
    void Disable(int flag) override;
    void SetBlendFunc() override;
    void SetDepthMask(bool writeDepth) override;
    // OpenGL textures are kept for the whole run.
    void DestroyTexture(int* id) override;
    void CreateTexture(int* id, TextureForm form, int width, int height, const unsigned char* pixels) override;
    void UseTexture(int id) override;
    void SetTextureMode(int mode) override;
    // The row read is clamped to the viewport.
    Vec3f MouseToWorld(int x, int y) override;
    void GetScreenshot(unsigned char* out, int width, int height) override;
    void SetPickTag(int tag) override;
    int ReadPickTag(int x, int y) override;
    void SetLighting(const Colour& globalAmbient, const Colour& ambient, const Colour& diffuse,
                     const Colour& specular, const Vec3f& position) override;
    void LoadMatrix(const float m[16]) override;
    void BeginBackdrop() override;
    void EndBackdrop() override;
    void BackdropPending() override;
    void DrawColouredTriList(const TovuGL::TriangleList& triangles,
                             const std::vector<Colour>& colours) override;

private:
    // What a draw needs of the state it is drawn with.
    struct DrawState
    {
        int textureMode = TovuGL::TEXTURE_REGULAR;
        bool blendingAsked = false;
        bool blendingOn = false;
        // The last SetColour (OpenGL's first current colour until then), set again after a draw
        // with a colour array, which leaves the current colour undefined.
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        unsigned boundTexture = 0;
    };

    struct TextureInfo
    {
        int width = 0;
        int height = 0;
        // Any texel's alpha below one.
        bool seeThrough = false;
        // Its minification filter reads no mipmaps for the time being.
        bool mipmapsOff = false;
    };

    void Draw(unsigned primitive, const TovuGL::Vertex* vertices, int count, bool textureCoordinates);
    // Hands the vertices to OpenGL: a backdrop's only inside what no opaque draw covered.
    void Submit(unsigned primitive, const TovuGL::Vertex* vertices, int count, bool textureCoordinates);
    // Notes what a draw about to be made surely covers, when it writes depth opaquely.
    void NoteCoverage(unsigned primitive, const TovuGL::Vertex* vertices, int count);
    // Blending on in OpenGL exactly when it is asked for and could change a pixel, for a draw
    // whose least colour alpha is the one given.
    void ApplyBlending(float alpha);
    void SetBlending(bool on);
    // The bound texture's mipmaps off for quads that show it magnified everywhere, on for any
    // other draw (quads null).
    void ApplyMipmaps(const TovuGL::Vertex* quads, int count);
    // Null for a name no texture was created under.
    TextureInfo* BoundTexture();

    SwapFunction m_swap;
    DrawState m_state;
    DrawState m_stateBeforeBackdrop;
    // By texture name.
    std::vector<TextureInfo> m_textures;
    // What the opaque draws covered since a backdrop became pending, while it is.
    ScreenCoverage m_coverage;
    bool m_noteCoverage = false;
    // Where the backdrop being drawn is shaded; all of the view without a coverage.
    bool m_inBackdrop = false;
    bool m_backdropClipped = false;
    std::vector<ViewportRect> m_backdropRects;
};

} // namespace Tovu
