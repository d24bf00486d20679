#pragma once

namespace TovuTest
{

// A hidden window with an OpenGL compatibility context made current, for tests that draw with
// the real renderer (under xvfb-run). The context goes with the object.
class GLTestWindow
{
public:
    GLTestWindow(int width, int height);
    ~GLTestWindow();
    GLTestWindow(const GLTestWindow&) = delete;
    GLTestWindow& operator=(const GLTestWindow&) = delete;

    // False when no window or context could be made (the reason is on stderr).
    bool IsOpen() const { return m_context != nullptr; }
    void Swap();
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    void* m_window = nullptr;
    void* m_context = nullptr;
    int m_width;
    int m_height;
};

} // namespace TovuTest
