/*
 * Makes the hidden window and its context in steps, each of which prints SDL's reason and stops
 * the constructor on failure. The members stay null from that step on, which is what Swap and the
 * destructor go by.
 */
#include "GLTestWindow.h"

#include <SDL.h>

#include <cstdio>

namespace TovuTest
{

GLTestWindow::GLTestWindow(const int width, const int height) : m_width(width), m_height(height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "GLTestWindow: %s\n", SDL_GetError());
        return;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        std::fprintf(stderr, "GLTestWindow: %s\n", SDL_GetError());
        return;
    }
    m_window = window;
    m_context = SDL_GL_CreateContext(window);
    if (!m_context) {
        // The window stays in m_window for the destructor to destroy, while IsOpen already answers
        // false.
        std::fprintf(stderr, "GLTestWindow: %s\n", SDL_GetError());
        return;
    }
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(m_context));
}

GLTestWindow::~GLTestWindow()
{
    if (m_context) {
        // The context goes before the window it was made for.
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    }
    if (m_window) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GLTestWindow::Swap()
{
    if (m_window) {
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
    }
}

} // namespace TovuTest
