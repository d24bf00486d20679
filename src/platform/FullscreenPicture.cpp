/*
 * Keeps an off-screen OpenGL framebuffer for the game to draw into and, at each swap, scales it
 * into a centred box on black in the window. Create looks up the OpenGL calls in one shared table,
 * builds the framebuffer and leaves it bound; Present copies it to the window and binds it again;
 * Destroy hands drawing back to the window. FitPicture works out the box, and ScreenToPicture maps
 * screen points back through such a box.
 */
#include "platform/FullscreenPicture.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>

namespace Tovu::Os
{

namespace
{

// The calls past OpenGL 1.1, asked of the driver once a context is current.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
    void(APIENTRY* getIntegerv)(GLenum, GLint*) = nullptr;
    void(APIENTRY* getFloatv)(GLenum, GLfloat*) = nullptr;
    GLenum(APIENTRY* getError)() = nullptr;
    GLboolean(APIENTRY* isEnabled)(GLenum) = nullptr;
    void(APIENTRY* enable)(GLenum) = nullptr;
    void(APIENTRY* disable)(GLenum) = nullptr;
    void(APIENTRY* clearColor)(GLclampf, GLclampf, GLclampf, GLclampf) = nullptr;
    void(APIENTRY* clear)(GLbitfield) = nullptr;
    const GLubyte*(APIENTRY* getString)(GLenum) = nullptr;
};

// Shared by all FullscreenPicture objects and filled by Create through FindCalls. Destroy and
// Present call through it only while m_framebuffer is nonzero, which means that a lookup has
// succeeded.
FramebufferCalls g_gl;

// Call is deduced from the table entry, so the cast gets the right function type. A failed lookup
// stores null in the entry.
template <typename Call>
bool Find(const char* name, Call* call)
{
    *call = reinterpret_cast<Call>(SDL_GL_GetProcAddress(name));
    return *call != nullptr;
}

// The chain stops at the first name not found and leaves the later entries as they were, so the
// table is complete only after a true result.
bool FindCalls()
{
    return Find("glGenFramebuffers", &g_gl.genFramebuffers) &&
           Find("glDeleteFramebuffers", &g_gl.deleteFramebuffers) &&
           Find("glBindFramebuffer", &g_gl.bindFramebuffer) && Find("glGenRenderbuffers", &g_gl.genRenderbuffers) &&
           Find("glDeleteRenderbuffers", &g_gl.deleteRenderbuffers) &&
           Find("glBindRenderbuffer", &g_gl.bindRenderbuffer) &&
           Find("glRenderbufferStorage", &g_gl.renderbufferStorage) &&
           Find("glFramebufferRenderbuffer", &g_gl.framebufferRenderbuffer) &&
           Find("glCheckFramebufferStatus", &g_gl.checkFramebufferStatus) &&
           Find("glBlitFramebuffer", &g_gl.blitFramebuffer) && Find("glGetIntegerv", &g_gl.getIntegerv) &&
           Find("glGetFloatv", &g_gl.getFloatv) &&
           Find("glGetError", &g_gl.getError) && Find("glIsEnabled", &g_gl.isEnabled) &&
           Find("glEnable", &g_gl.enable) && Find("glDisable", &g_gl.disable) &&
           Find("glClearColor", &g_gl.clearColor) && Find("glClear", &g_gl.clear) &&
           Find("glGetString", &g_gl.getString);
}

// Off-screen pictures came with OpenGL 3.0; older drivers may offer them as an extension.
bool HasFramebuffers()
{
    // The version text begins with the major number: "4.6" passes at once, while "2.1" goes on to
    // the extension test. Asking for the dot limits the match to one-digit major numbers.
    const char* const version = reinterpret_cast<const char*>(g_gl.getString(GL_VERSION));
    return (version && version[0] >= '3' && version[0] <= '9' && version[1] == '.') ||
           SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object") == SDL_TRUE;
}

} // namespace

PictureBox FitPicture(const int pictureWidth, const int pictureHeight, const int screenWidth, const int screenHeight)
{
    PictureBox box;
    // A side of zero or less gives an empty box at 0, 0 and keeps the divisions below from
    // dividing by zero.
    if (pictureWidth <= 0 || pictureHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) {
        return box;
    }
    // Compared crosswise in whole numbers, so that a screen of the picture's own shape has no bar.
    const long long wide = static_cast<long long>(screenWidth) * pictureHeight;
    const long long tall = static_cast<long long>(screenHeight) * pictureWidth;
    // A 640 x 480 picture on a 1920 x 1080 screen: wide is 1920 * 480 = 921600 and tall is 1080 *
    // 640 = 691200. The screen is the wider shape, so the height is 1080, the width 691200 / 480 =
    // 1440 and x (1920 - 1440) / 2 = 240.
    if (wide > tall) {
        box.height = screenHeight;
        box.width = static_cast<int>(tall / pictureHeight);
    } else {
        box.width = screenWidth;
        box.height = static_cast<int>(wide / pictureWidth);
    }
    box.x = (screenWidth - box.width) / 2;
    box.y = (screenHeight - box.height) / 2;
    return box;
}

void ScreenToPicture(const PictureBox& box, const int pictureWidth, const int pictureHeight, const int screenX,
                     const int screenY, int* const pictureX, int* const pictureY)
{
    // An empty box has no pixel to map, and its sides are divisors below.
    if (box.width <= 0 || box.height <= 0) {
        *pictureX = 0;
        *pictureY = 0;
        return;
    }
    // For a picture 640 wide in a box 1440 wide at x 240, screen x 960 gives 720 * 640 / 1440 =
    // 320. Screen x 100, on the left bar, gives -62 and is clamped to 0. The picture's sides must
    // be at least 1, or the clamp's bounds would be out of order.
    const long long x = static_cast<long long>(screenX - box.x) * pictureWidth / box.width;
    const long long y = static_cast<long long>(screenY - box.y) * pictureHeight / box.height;
    *pictureX = static_cast<int>(std::clamp<long long>(x, 0, pictureWidth - 1));
    *pictureY = static_cast<int>(std::clamp<long long>(y, 0, pictureHeight - 1));
}

bool FullscreenPicture::Create(const int width, const int height)
{
    // Releases a picture made earlier, so that Create can be called again for another size without
    // losing the old names.
    Destroy();
    if (!FindCalls() || !HasFramebuffers()) {
        std::fprintf(stderr, "OpenGL has no off-screen pictures here.\n");
        return false;
    }
    GLint largest = 0;
    g_gl.getIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    // If the query stored nothing, largest is still 0 and every size is refused here.
    if (width <= 0 || height <= 0 || width > largest || height > largest) {
        std::fprintf(stderr, "OpenGL has no off-screen picture of %d x %d (at most %d a side).\n", width, height,
                     largest);
        return false;
    }
    g_gl.genFramebuffers(1, &m_framebuffer);
    g_gl.bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    g_gl.genRenderbuffers(1, &m_colour);
    g_gl.bindRenderbuffer(GL_RENDERBUFFER, m_colour);
    g_gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    g_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    // The play view tags its objects in the stencil, so the picture keeps one as the window does.
    g_gl.genRenderbuffers(1, &m_depthStencil);
    g_gl.bindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    g_gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    g_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    g_gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    const GLenum status = g_gl.checkFramebufferStatus(GL_FRAMEBUFFER);
    // Storage that the driver could not allocate is reported as an error, so the status is not the
    // only thing to check.
    const GLenum error = g_gl.getError();
    if (status != GL_FRAMEBUFFER_COMPLETE || error != GL_NO_ERROR) {
        std::fprintf(stderr, "OpenGL refused an off-screen picture of %d x %d (status 0x%x, error 0x%x).\n", width,
                     height, status, error);
        // m_framebuffer is set by now, so Destroy gets past its own check, frees the names and
        // binds the window again.
        Destroy();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void FullscreenPicture::Destroy()
{
    // With no picture made the call table may still be empty, so no OpenGL call may be reached
    // from here.
    if (m_framebuffer == 0) {
        return;
    }
    g_gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.deleteRenderbuffers(1, &m_depthStencil);
    g_gl.deleteRenderbuffers(1, &m_colour);
    g_gl.deleteFramebuffers(1, &m_framebuffer);
    m_framebuffer = m_colour = m_depthStencil = 0;
    m_width = m_height = 0;
}

void FullscreenPicture::Present(SDL_Window* const window)
{
    // Without a picture, draws have gone straight to the window and a plain swap is enough.
    if (m_framebuffer == 0) {
        SDL_GL_SwapWindow(window);
        return;
    }
    int screenWidth = 0;
    int screenHeight = 0;
    // The blit needs pixels, and on a high-density display the window's size can be in larger
    // units.
    SDL_GL_GetDrawableSize(window, &screenWidth, &screenHeight);
    const PictureBox box = FitPicture(m_width, m_height, screenWidth, screenHeight);
    // A scissor left on by a draw would cut both the bars' clear and the scaled picture; the
    // game's clear colour stays its own.
    const bool scissored = g_gl.isEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    GLfloat clearColour[4] = {};
    g_gl.getFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    if (scissored) {
        g_gl.disable(GL_SCISSOR_TEST);
    }
    // Bound separately so that the blit reads the picture and writes the window; the clear affects
    // the draw side, so the picture is kept.
    g_gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    g_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    g_gl.clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    g_gl.clear(GL_COLOR_BUFFER_BIT);
    // OpenGL counts rows from the bottom.
    const int bottom = screenHeight - box.y - box.height;
    // The box is measured from the top, the blit from the bottom. On a screen 1080 high, a box 801
    // high has y 139, so bottom is 1080 - 139 - 801 = 140.
    g_gl.blitFramebuffer(0, 0, m_width, m_height, box.x, bottom, box.x + box.width, bottom + box.height,
                         GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(window);
    // From here the state is put back as the game left it: its picture bound, its clear colour and
    // its scissor test.
    g_gl.bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    g_gl.clearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    if (scissored) {
        g_gl.enable(GL_SCISSOR_TEST);
    }
}

} // namespace Tovu::Os
