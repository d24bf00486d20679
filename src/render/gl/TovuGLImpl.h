#pragma once

#include "core/base/Shareable.h"
#include "render/gl/TovuGLVertex.h"

#include <vector>

namespace Tovu
{

class Colour;
class Vec3f;

// How a texture's pixels are given: alpha for 4 bytes a pixel (RGBA), else 3 (RGB); flag is
// free for an implementation's use.
struct TextureForm {
    bool flag = false;
    bool alpha = false;
};

// The renderer behind the TovuGL front end. Drawing code never calls this directly: the front
// end adds the enable-flag cache. Arguments that fall outside their tables change nothing.
class TovuGLImpl : public Shareable
{
public:
    ~TovuGLImpl() override = default;

    // Start of a frame, before anything is drawn.
    virtual void BeginScene() = 0;
    // Shows the frame just drawn.
    virtual void Flip() = 0;
    virtual void Viewport(int x, int y, int width, int height) = 0;
    // The fixed state, once the window and its context exist.
    virtual void Init() = 0;
    // Clears colour and depth to (r, g, b) and resets the per-frame state.
    virtual void InitFrame(float r, float g, float b) = 0;
    // Perspective projection, near plane 0.5, far plane 1500; leaves the modelview mode current.
    virtual void SetPerspectiveProjection(float fovDegrees, float aspect) = 0;
    virtual void LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                        float targetZ, float upX, float upY, float upZ) = 0;
    virtual void SetColour(float r, float g, float b, float a) = 0;
    // One quad, always with its texture coordinates.
    virtual void DrawQuad(const TovuGL::Quad& quad) = 0;
    // Texture coordinates are sent only in the regular texture mode; an empty list draws nothing.
    virtual void DrawQuadList(const TovuGL::QuadList& quads) = 0;
    virtual void DrawTriList(const TovuGL::TriangleList& triangles) = 0;
    // TovuGL::MODELVIEW, PROJECTION or TEXTURE.
    virtual void SetMatrixMode(int mode) = 0;
    virtual void SetIdentity() = 0;
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual void Translate(float x, float y, float z) = 0;
    virtual void Scale(float x, float y, float z) = 0;
    virtual void RotateX(float degrees) = 0;
    virtual void RotateY(float degrees) = 0;
    virtual void RotateZ(float degrees) = 0;
    // Copies the matrix of a mode in OpenGL element order; another mode leaves out untouched.
    virtual void GetMatrix(int mode, float out[16]) = 0;
    // The front end keeps the saved flags; an implementation may save more.
    virtual void PushAttrib(int flags) = 0;
    virtual void PopAttrib() = 0;
    // One TovuGL::EnableFlag.
    virtual void Enable(int flag) = 0;
    virtual void Disable(int flag) = 0;
    // Source alpha, one minus source alpha.
    virtual void SetBlendFunc() = 0;
    virtual void SetDepthMask(bool writeDepth) = 0;
    virtual void DestroyTexture(int* id) = 0;
    // Pixels are bottom row first, as many bytes a pixel as the form says, each row padded to a
    // multiple of 4 bytes.
    virtual void CreateTexture(int* id, TextureForm form, int width, int height, const unsigned char* pixels) = 0;
    virtual void UseTexture(int id) = 0;
    // TovuGL::TEXTURE_REGULAR or TEXTURE_SPHERE_MAP; another value is only remembered.
    virtual void SetTextureMode(int mode) = 0;
    // The world point under a window pixel (row 0 at the top), at the depth drawn there.
    virtual Vec3f MouseToWorld(int x, int y) = 0;
    // Exactly width * height * 3 bytes of RGB, bottom row first, rows packed end to end.
    virtual void GetScreenshot(unsigned char* out, int width, int height) = 0;
    // Pick tags: while a tag of 0 to 255 is set, every pixel drawn that passes the depth test
    // takes the tag (each frame starts with 0 everywhere); a negative tag stops the tagging.
    virtual void SetPickTag(int /*tag*/) {}
    // The tag of the last thing drawn at a window pixel (row 0 at the top); -1 when the renderer
    // keeps no tags.
    virtual int ReadPickTag(int /*x*/, int /*y*/) { return -1; }
    // Light 0, directional from position; the colours' alpha is replaced by 1.
    virtual void SetLighting(const Colour& globalAmbient, const Colour& ambient,
                             const Colour& diffuse, const Colour& specular,
                             const Vec3f& position) = 0;
    // Replaces the current mode's matrix (OpenGL element order).
    virtual void LoadMatrix(const float m[16]) = 0;
    // Around a backdrop drawn in the middle of a frame (TovuGL::Backdrop): BeginBackdrop saves
    // what a draw leaves set (colour, texture and its matrix, enables, depth and stencil
    // settings, matrix mode), puts depth at the far plane, where it passes only where nothing
    // was drawn yet, and stops the pick tags; EndBackdrop puts everything back.
    virtual void BeginBackdrop() = 0;
    virtual void EndBackdrop() = 0;
    // A backdrop will be drawn behind what comes next: a renderer may note what the opaque
    // draws until BeginBackdrop cover, and leave the backdrop out there.
    virtual void BackdropPending() {}
    // The triangles as DrawTriList draws them, each vertex in its own colour (three colours a
    // triangle, in vertex order) instead of the current one, which stays the last SetColour.
    // Lit, the pixels are those the same colour set as the current one gives; unlit, a colour
    // interpolated between the vertices may differ from it in the last bit. Anything but three
    // colours a triangle draws nothing.
    virtual void DrawColouredTriList(const TovuGL::TriangleList& triangles,
                                     const std::vector<Colour>& colours) = 0;
};

} // namespace Tovu
