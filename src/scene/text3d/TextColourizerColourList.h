#pragma once

#include "core/maths/Colour.h"
#include "scene/text3d/TextColourizer.h"

#include <vector>

namespace Tovu
{

// Gives each letter the next colour of a list, in a cycle that goes on across texts: every part
// of one letter gets the same colour. A fresh list starts at its second colour (its first when
// it has one); a list without colours draws white.
class TextColourizerColourList : public TextColourizer
{
public:
    // Moves to the next colour, then wraps the letter's parts.
    RCPtr<SolidComponent> Colourize(const RCPtr<SolidComponent>& letter) override;
    // The part under a colour decorator of the current colour.
    RCPtr<SolidComponent> ColourizePart(const RCPtr<SolidComponent>& part) override;

    void AddColour(const Colour& colour) { m_colours.push_back(colour); }

private:
    std::vector<Colour> m_colours;
    int m_current = 0;
};

} // namespace Tovu
