#pragma once

#include "core/base/RCPtr.h"
#include "render/gl/TovuGLImpl.h"
#include "render/gl/TovuGLVertex.h"
#include "render/gl/ViewportRect.h"

#include <string>

namespace Tovu
{

class Colour;
class Vec3f;

// The front end every draw call goes through. Each function forwards to the installed
// TovuGLImpl (nothing happens while none is installed). The front end itself keeps a cache of
// the three enable flags, so an Enable or Disable that would change nothing never reaches the
// implementation, and a stack of saved flag words for PushAttrib and PopAttrib. One front end
// for the program, as there is one GL context whose state it mirrors.
namespace TovuGL
{

// Takes a reference to the new implementation, then releases the old one.
void SetImpl(const RCPtr<TovuGLImpl>& impl);
RCPtr<TovuGLImpl> GetImpl();

void BeginScene();
void Flip();
// Clears the flag cache (and forgets a pending backdrop), then sets the implementation's fixed
// state.
void Init();
void InitFrame(float r, float g, float b);
void SetPerspectiveProjection(float fovDegrees, float aspect);
void Viewport(int x, int y, int width, int height);
// The last viewport set through Viewport since SetImpl; empty before the first.
ViewportRect GetViewport();
void LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
            float upX, float upY, float upZ);
void SetColour(float r, float g, float b, float a);

void DrawQuad(const Quad& quad);
// All the quads in one call; texture coordinates only in texture mode 0.
void DrawQuadList(const QuadList& quads);
void DrawTriList(const TriangleList& triangles);

void SetMatrixMode(int mode);
void SetIdentity();
void PushMatrix();
void PopMatrix();
void Translate(float x, float y, float z);
void Scale(float x, float y, float z);
void RotateX(float degrees);
void RotateY(float degrees);
void RotateZ(float degrees);
void GetMatrix(int mode, float out[16]);
void LoadMatrix(const float m[16]);

// Reaches the implementation only when the flag's bit changes in the cache.
void Enable(int flag);
void Disable(int flag);
// Saves the whole cached word, whatever the mask.
void PushAttrib(int flags);
// Restores all three flags of the saved word (only real changes reach the implementation).
// With nothing saved it only forwards.
void PopAttrib();
// The cached flag word and the depth of the saved-word stack (which must be 0 between frames).
int GetFlags();
int GetAttribDepth();

void SetBlendFunc();
void SetDepthMask(bool writeDepth);

void CreateTexture(int* id, bool flag, bool alpha, int width, int height,
                   const unsigned char* pixels);
void UseTexture(int id);
void DestroyTexture(int* id);
void SetTextureMode(int mode);

// (0, 0, 0) while no implementation is installed.
Vec3f MouseToWorld(int x, int y);
void GetScreenshot(unsigned char* out, int width, int height);
// Pick tags (TovuGLImpl.h); -1 while no implementation is installed.
void SetPickTag(int tag);
int ReadPickTag(int x, int y);
void SetLighting(const Colour& globalAmbient, const Colour& ambient, const Colour& diffuse,
                 const Colour& specular, const Vec3f& position);
// One colour a vertex, three a triangle; the current colour stays as it was.
void DrawColouredTriList(const TriangleList& triangles, const std::vector<Colour>& colours);

// What is drawn behind everything opaque of a 3-D view (the sky). Set pending, it waits while
// the draws that follow are opaque, depth-tested and write depth, and is drawn before the first
// draw that is not (or at DrawPendingBackdrop), only where nothing has been drawn yet: the
// pixels the opaque surfaces cover are filled once instead of twice, and every pixel ends as
// if the backdrop had been drawn first.
class Backdrop
{
public:
    virtual ~Backdrop() = default;
    // Draws the backdrop as it would have been drawn first; its draws must leave the enable
    // flags and the depth mask as they found them.
    virtual void DrawBackdrop() = 0;
};

// Replaces any backdrop still pending without drawing it; null cancels.
void SetPendingBackdrop(Backdrop* backdrop);
// Draws the pending backdrop now, if there is one. Anything that changes the view or the
// viewport or reads the frame does so first.
void DrawPendingBackdrop();

// Draws made so far (a backdrop's own left out), and how many of them did not hide what they
// cover (blended, not depth-tested or not writing depth): what a caller drew between two
// readings was all opaque when only the first count moved. They wrap round.
struct DrawCounts
{
    unsigned draws;
    unsigned seeThrough;
};
DrawCounts GetDrawCounts();

// Names what the draws from here on show (a mesh's file name, "shadows", "2-D overlay"), so that
// a benchmark can count the fragments of each kind; nothing happens while no watcher is set.
// A backdrop's draws are named "backdrop" unless they name their own, and the kind in force
// before it holds again after it.
void SetDrawKind(const std::string& kind);
// Called with each kind that differs from the last, before its draws; null stops the calls.
using DrawKindWatcher = void (*)(const std::string& kind);
void SetDrawKindWatcher(DrawKindWatcher watcher);

} // namespace TovuGL
} // namespace Tovu
