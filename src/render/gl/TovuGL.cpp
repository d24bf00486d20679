/*
 * Passes drawing calls on to the installed implementation and keeps its own copy of the flags,
 * depth mask and viewport, which is updated even when none is installed. It also holds back one
 * backdrop, so that opaque draws can go first and hide parts of it. The backdrop is drawn just
 * before the first draw that needs it behind, or before the projection, the viewport or the frame
 * changes or the picture is read. All state is shared by the whole program without locks, so the
 * calls belong on one thread.
 */
#include "render/gl/TovuGL.h"

#include "core/maths/Colour.h"
#include "core/maths/Vec3f.h"

#include <vector>

namespace Tovu::TovuGL
{

namespace
{

RCPtr<TovuGLImpl> s_impl;
int s_flags = 0;
std::vector<int> s_flagStack;
bool s_depthMask = true;
// Not owned: the object must live until it has been drawn, replaced or dropped.
Backdrop* s_backdrop = nullptr;
// The flags and depth mask in force when the backdrop was set pending: it is drawn with them.
int s_backdropFlags = 0;
bool s_backdropDepthMask = true;
// Every draw, and those that did not hide what they cover; the backdrop's own are left out.
unsigned s_draws = 0;
unsigned s_seeThroughDraws = 0;
bool s_inBackdrop = false;
ViewportRect s_viewport;
DrawKindWatcher s_kindWatcher = nullptr;
std::string s_drawKind;

// A draw that hides what it covers and leaves its depth there: a backdrop drawn after it
// where the depth is still clear looks as if drawn before it.
bool HidesWhatItCovers()
{
    return (s_flags & DEPTH_TEST) != 0 && (s_flags & BLENDING) == 0 && s_depthMask;
}

// Each of the three flags as the word has it; only real changes reach the implementation.
void SetFlags(const int word)
{
    for (const int flag : {DEPTH_TEST, LIGHTING, BLENDING}) {
        if (word & flag) {
            Enable(flag);
        } else {
            Disable(flag);
        }
    }
}

// Every draw function calls this before the implementation draws. After three opaque draws and a
// blended one the counts have grown by 4 and 1, and the backdrop goes in just ahead of the blended
// draw, which needs it in place to mix with. The flags are judged before the backdrop borrows
// them, and are back by the time the caller's own draw runs.
void BeforeDraw()
{
    const bool hides = HidesWhatItCovers();
    if (!s_inBackdrop) {
        ++s_draws;
        s_seeThroughDraws += hides ? 0 : 1;
    }
    if (s_backdrop && !hides) {
        DrawPendingBackdrop();
    }
}

} // namespace

void SetImpl(const RCPtr<TovuGLImpl>& impl)
{
    s_impl = impl;
    // The old implementation's viewport is none of the new one's.
    s_viewport = ViewportRect{};
}

RCPtr<TovuGLImpl> GetImpl()
{
    return s_impl;
}

void BeginScene()
{
    if (s_impl) {
        s_impl->BeginScene();
    }
}

void Flip()
{
    // The last chance for a frame of opaque draws alone, where nothing before has called for the
    // backdrop.
    DrawPendingBackdrop();
    if (s_impl) {
        s_impl->Flip();
    }
}

void Init()
{
    s_flags = 0;
    s_depthMask = true;
    // A backdrop still pending is dropped without being drawn.
    s_backdrop = nullptr;
    if (s_impl) {
        s_impl->Init();
    }
}

void InitFrame(const float r, const float g, const float b)
{
    DrawPendingBackdrop();
    if (s_impl) {
        s_impl->InitFrame(r, g, b);
    }
}

void SetPerspectiveProjection(const float fovDegrees, const float aspect)
{
    // The backdrop belongs to the projection it was set under, so it is drawn before that is
    // replaced.
    DrawPendingBackdrop();
    if (s_impl) {
        s_impl->SetPerspectiveProjection(fovDegrees, aspect);
    }
}

void Viewport(const int x, const int y, const int width, const int height)
{
    DrawPendingBackdrop();
    s_viewport = ViewportRect{x, y, width, height};
    if (s_impl) {
        s_impl->Viewport(x, y, width, height);
    }
}

ViewportRect GetViewport()
{
    return s_viewport;
}

void LookAt(const float eyeX, const float eyeY, const float eyeZ, const float targetX,
            const float targetY, const float targetZ, const float upX, const float upY,
            const float upZ)
{
    if (s_impl) {
        s_impl->LookAt(eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ);
    }
}

void SetColour(const float r, const float g, const float b, const float a)
{
    if (s_impl) {
        s_impl->SetColour(r, g, b, a);
    }
}

void DrawQuad(const Quad& quad)
{
    BeforeDraw();
    if (s_impl) {
        s_impl->DrawQuad(quad);
    }
}

void DrawQuadList(const QuadList& quads)
{
    BeforeDraw();
    if (s_impl) {
        s_impl->DrawQuadList(quads);
    }
}

void DrawTriList(const TriangleList& triangles)
{
    BeforeDraw();
    if (s_impl) {
        s_impl->DrawTriList(triangles);
    }
}

void SetMatrixMode(const int mode)
{
    // The matrix calls that follow would change the projection under the pending backdrop. A
    // switch to another mode leaves it pending.
    if (mode == PROJECTION) {
        DrawPendingBackdrop();
    }
    if (s_impl) {
        s_impl->SetMatrixMode(mode);
    }
}

void SetIdentity()
{
    if (s_impl) {
        s_impl->SetIdentity();
    }
}

void PushMatrix()
{
    if (s_impl) {
        s_impl->PushMatrix();
    }
}

void PopMatrix()
{
    if (s_impl) {
        s_impl->PopMatrix();
    }
}

void Translate(const float x, const float y, const float z)
{
    if (s_impl) {
        s_impl->Translate(x, y, z);
    }
}

void Scale(const float x, const float y, const float z)
{
    if (s_impl) {
        s_impl->Scale(x, y, z);
    }
}

void RotateX(const float degrees)
{
    if (s_impl) {
        s_impl->RotateX(degrees);
    }
}

void RotateY(const float degrees)
{
    if (s_impl) {
        s_impl->RotateY(degrees);
    }
}

void RotateZ(const float degrees)
{
    if (s_impl) {
        s_impl->RotateZ(degrees);
    }
}

// Leaves out untouched when no implementation is installed, so a caller should fill it beforehand.
void GetMatrix(const int mode, float out[16])
{
    if (s_impl) {
        s_impl->GetMatrix(mode, out);
    }
}

void LoadMatrix(const float m[16])
{
    if (s_impl) {
        s_impl->LoadMatrix(m);
    }
}

void Enable(const int flag)
{
    // Skips the call only when every bit of flag is already set; with two bits given and one set,
    // it still goes through.
    if ((s_flags & flag) == flag) {
        return;
    }
    s_flags |= flag;
    if (s_impl) {
        s_impl->Enable(flag);
    }
}

void Disable(const int flag)
{
    // Skips the call only when no bit of flag is set.
    if ((s_flags & flag) == 0) {
        return;
    }
    s_flags &= ~flag;
    if (s_impl) {
        s_impl->Disable(flag);
    }
}

void PushAttrib(const int flags)
{
    // The whole word is saved whatever flags names; flags only tells the implementation what to
    // save.
    s_flagStack.push_back(s_flags);
    if (s_impl) {
        s_impl->PushAttrib(flags);
    }
}

void PopAttrib()
{
    // The saved flags go back through Enable and Disable before the implementation pops its own
    // attributes, so both sides end up agreeing. With nothing saved the flags stay as they are,
    // but the implementation still gets its call.
    if (!s_flagStack.empty()) {
        const int saved = s_flagStack.back();
        s_flagStack.pop_back();
        SetFlags(saved);
    }
    if (s_impl) {
        s_impl->PopAttrib();
    }
}

int GetFlags()
{
    return s_flags;
}

int GetAttribDepth()
{
    // Equal readings before and after a piece of drawing show that its pushes and pops balance.
    return static_cast<int>(s_flagStack.size());
}

void SetBlendFunc()
{
    if (s_impl) {
        s_impl->SetBlendFunc();
    }
}

void SetDepthMask(const bool writeDepth)
{
    // Kept here because it decides, with the flags, whether a draw hides what it covers.
    s_depthMask = writeDepth;
    if (s_impl) {
        s_impl->SetDepthMask(writeDepth);
    }
}

void CreateTexture(int* id, const TextureForm form, const int width, const int height, const unsigned char* pixels)
{
    if (s_impl) {
        s_impl->CreateTexture(id, form, width, height, pixels);
    }
}

void UseTexture(const int id)
{
    if (s_impl) {
        s_impl->UseTexture(id);
    }
}

void DestroyTexture(int* id)
{
    if (s_impl) {
        s_impl->DestroyTexture(id);
    }
}

void SetTextureMode(const int mode)
{
    if (s_impl) {
        s_impl->SetTextureMode(mode);
    }
}

Vec3f MouseToWorld(const int x, const int y)
{
    if (s_impl) {
        return s_impl->MouseToWorld(x, y);
    }
    return Vec3f();
}

void GetScreenshot(unsigned char* out, const int width, const int height)
{
    // Without this the picture would lack a backdrop that is still waiting.
    DrawPendingBackdrop();
    if (s_impl) {
        s_impl->GetScreenshot(out, width, height);
    }
}

void SetPickTag(const int tag)
{
    if (s_impl) {
        s_impl->SetPickTag(tag);
    }
}

int ReadPickTag(const int x, const int y) { return s_impl ? s_impl->ReadPickTag(x, y) : -1; }

void SetLighting(const Colour& globalAmbient, const Colour& ambient, const Colour& diffuse,
                 const Colour& specular, const Vec3f& position)
{
    if (s_impl) {
        s_impl->SetLighting(globalAmbient, ambient, diffuse, specular, position);
    }
}

void SetPendingBackdrop(Backdrop* backdrop)
{
    // Replaces a backdrop still pending without drawing it; null just cancels it.
    s_backdrop = backdrop;
    if (backdrop && s_impl) {
        s_impl->BackdropPending();
    }
    s_backdropFlags = s_flags;
    s_backdropDepthMask = s_depthMask;
}

// Nothing here sets the counts back to zero, so the draws of one stretch are the difference of two
// readings.
DrawCounts GetDrawCounts() { return DrawCounts{s_draws, s_seeThroughDraws}; }

void SetDrawKind(const std::string& kind)
{
    // Without a watcher the kind is not even remembered, and a repeated kind is not reported
    // again.
    if (s_kindWatcher && kind != s_drawKind) {
        s_drawKind = kind;
        s_kindWatcher(kind);
    }
}

void SetDrawKindWatcher(const DrawKindWatcher watcher)
{
    s_kindWatcher = watcher;
    // Forgetting the last kind lets a new watcher hear the next one even if it is the same as
    // before.
    s_drawKind.clear();
}

void DrawPendingBackdrop()
{
    Backdrop* const backdrop = s_backdrop;
    // Cleared before anything is drawn: the backdrop's own draws and viewport or projection
    // changes come back through here, and must find nothing pending or they would start it again.
    // Without an implementation the backdrop is lost, not kept for later.
    s_backdrop = nullptr;
    if (!backdrop || !s_impl) {
        return;
    }
    const int flags = s_flags;
    const bool depthMask = s_depthMask;
    s_impl->BeginBackdrop();
    // If the backdrop was set with the depth test alone and a blended draw brings it on, this
    // turns blending off for the backdrop.
    SetFlags(s_backdropFlags);
    SetDepthMask(s_backdropDepthMask);
    s_inBackdrop = true;
    // Saved because the next call overwrites it; the interrupted kind is then reported again once
    // the backdrop is done.
    const std::string kind = s_kindWatcher ? s_drawKind : std::string();
    SetDrawKind("backdrop");
    backdrop->DrawBackdrop();
    SetDrawKind(kind);
    s_inBackdrop = false;
    s_impl->EndBackdrop();
    // EndBackdrop has put the renderer's own flags and depth mask back.
    s_flags = flags;
    s_depthMask = depthMask;
}

void DrawColouredTriList(const TriangleList& triangles, const std::vector<Colour>& colours)
{
    BeforeDraw();
    if (s_impl) {
        s_impl->DrawColouredTriList(triangles, colours);
    }
}

} // namespace Tovu::TovuGL
