#pragma once

struct SDL_Window;

namespace Tovu::Os
{

// Where the game's picture lands on a screen, in the screen's pixels from its top left.
struct PictureBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest box of the picture's shape that the screen holds, in its middle: the bars left
// over go to both sides (a wide screen) or above and below (a tall one) in equal halves.
PictureBox FitPicture(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight);

// The picture's pixel under a screen point; a point on a bar gives the picture's nearest edge.
void ScreenToPicture(const PictureBox& box, int pictureWidth, int pictureHeight, int screenX, int screenY,
                     int* pictureX, int* pictureY);

// Fullscreen on the desktop's own mode: the game draws into a picture of its own size kept off
// the screen, which each swap scales into its box on black. No display mode is ever changed.
// Needs the window's OpenGL context current. The framebuffer calls it looks up are that one
// context's, kept for the program.
class FullscreenPicture
{
public:
    // Makes the picture (colour, depth and stencil) and has every draw go to it. False, with
    // the reason on stderr and nothing made, when OpenGL cannot give one of that size.
    bool Create(int width, int height);
    // Draws go to the window again.
    void Destroy();
    bool IsActive() const { return m_framebuffer != 0; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Scales the picture into its box of the window on black, swaps the window's buffers and
    // has draws go to the picture again.
    void Present(SDL_Window* window);

private:
    unsigned int m_framebuffer = 0;
    unsigned int m_colour = 0;
    unsigned int m_depthStencil = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace Tovu::Os
