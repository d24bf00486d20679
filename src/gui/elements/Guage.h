#pragma once

#include "core/base/Shareable.h"
#include "render/textures/TexturedQuad.h"

namespace Tovu
{

class File;

// A progress gauge: a background and a foreground picture and a value from 0 to 1, which its
// screen sets before each draw.
//
// Gauge file form, one value a data line: the background and the foreground, each a textured
// quad reference (texture file name, alpha flag 0 or 1, the alpha file name when 1); the
// background rectangle as four floats top, left, bottom, right, in cells.
class Guage : public Shareable
{
public:
    ~Guage() override = default;

    // Draws the gauge at its value.
    virtual void Draw() = 0;
    // Once a frame before the draw; the base does nothing.
    virtual void Update();
    // The gauge file form; a missing field is reported through the file.
    virtual bool Load(File* file);

    void SetValue(float value) { m_value = value; }
    float GetValue() const { return m_value; }

protected:
    // Reads four floats top, left, bottom, right; message when any is missing.
    static bool LoadRectangle(File* file, float rectangle[4], const char* message);

    TexturedQuad m_background;
    TexturedQuad m_foreground;
    float m_value = 0.0f;
    // top, left, bottom, right
    float m_backgroundRect[4] = {};
};

} // namespace Tovu
