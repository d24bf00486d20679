#pragma once

#include "core/maths/Colour.h"
#include "scene/attribs/Attrib.h"

namespace Tovu
{

// "colour": the subtree drawn in a colour multiplied onto the Engine's colour stack. Its body:
// r, g, b, a.
class ColourAttrib : public Attrib
{
public:
    void Apply() override;
    void Restore() override;
    bool Load(File* file) override;
    RCPtr<Attrib> Clone() const override { return new ColourAttrib(*this); }
    const char* GetTypeName() const override { return "colour"; }

    void SetColour(float r, float g, float b, float a) { m_colour = Colour(r, g, b, a); }
    const Colour& GetColour() const { return m_colour; }

private:
    Colour m_colour{1.0f, 1.0f, 1.0f, 1.0f};
};

// "colour-interp": a colour pulsing from the from colour to the to colour in one period and
// back in the next, then from the from colour again. A period of 0 or less stays at the from
// colour. Its body: the from colour, the to colour, the period in seconds.
class ColourInterpAttrib : public Attrib
{
public:
    void Apply() override;
    void Restore() override;
    bool Load(File* file) override;
    RCPtr<Attrib> Clone() const override { return new ColourInterpAttrib(*this); }
    const char* GetTypeName() const override { return "colour-interp"; }

private:
    Colour m_from{0.0f, 0.0f, 0.0f, 1.0f};
    Colour m_to{1.0f, 1.0f, 1.0f, 1.0f};
    float m_period = 1.0f;
    double m_elapsed = 0.0;
};

} // namespace Tovu
