#pragma once

#include "support/RecordingGL.h"

#include <map>
#include <string>
#include <vector>

namespace TovuTest
{

// A rectangle of the window in pixels from its top left; empty when it holds nothing.
struct PixelBox {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // This box and the other together; an empty one adds nothing.
    PixelBox With(const PixelBox& other) const;
    // Whether other lies inside this box, give or take tolerance pixels.
    bool Holds(const PixelBox& other, float tolerance) const;
    std::string ToString() const;
};

// Where a recorded frame's letters and pictures show in a window of width x height: each letter's
// ink (the texels of its glyph with alpha, in the font's picture as it was uploaded) and each
// picture's quad, put through the model-view and projection they were drawn with. The recorder
// must track its matrices, and the fonts' pictures must have been uploaded while it recorded.
class TextInk
{
public:
    // fontPictures: the file names of the fonts' pictures, whose textures are the letters.
    TextInk(const RecordingGL& gl, const std::vector<std::string>& fontPictures, int width, int height);

    struct Letter {
        PixelBox ink;
        // The texture's number, the font's, in its upload.
        int texture = 0;
    };
    // The letters drawn from call first on, in the order drawn; a glyph without ink is left out.
    std::vector<Letter> Letters(const RecordingGL& gl, size_t first) const;
    // The quads drawn from call first on with the picture of that file (its alpha file as loaded).
    std::vector<PixelBox> Pictures(const RecordingGL& gl, size_t first, const std::string& picture,
                                   const std::string& alpha) const;
    // The quads drawn from call first on with any picture but a font's.
    std::vector<PixelBox> Pictures(const RecordingGL& gl, size_t first) const;
    // The whole window.
    PixelBox Window() const;
    // Another window size for the draws to come.
    void SetWindow(int width, int height);

private:
    // The quads drawn from call first on with a texture that passes the test.
    template <typename Test>
    std::vector<PixelBox> QuadsWith(const RecordingGL& gl, size_t first, Test test) const;
    PixelBox Project(const std::vector<float>& transform, float x, float y, float z) const;

    struct Sheet {
        std::vector<unsigned char> pixels;
        int width = 0;
        int height = 0;
        int stride = 0;
    };
    std::map<int, Sheet> m_fonts;
    int m_width;
    int m_height;
};

} // namespace TovuTest
