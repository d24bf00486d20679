/*
 * Steps an index through a list of colours once a letter and puts each part of that letter under a
 * decorator of the colour at the index; ColourizePart called by itself does not step, so it
 * repeats the current colour.
 */
#include "scene/text3d/TextColourizerColourList.h"

#include "scene/solids/AttribDecorator.h"
#include "scene/attribs/ColourAttribs.h"

namespace Tovu
{

RCPtr<SolidComponent> TextColourizerColourList::Colourize(const RCPtr<SolidComponent>& letter)
{
    // With three colours, the index runs 1, 2, 0, 1 and so on.
    if (!m_colours.empty() && ++m_current == static_cast<int>(m_colours.size())) {
        m_current = 0;
    }
    return TextColourizer::Colourize(letter);
}

RCPtr<SolidComponent> TextColourizerColourList::ColourizePart(const RCPtr<SolidComponent>& part)
{
    const Colour colour = m_colours.empty() ? Colour() : m_colours[m_current];
    const RCPtr<ColourAttrib> attrib = new ColourAttrib;
    attrib->SetColour(colour.r, colour.g, colour.b, colour.a);
    const RCPtr<AttribDecorator> decorator = new AttribDecorator;
    decorator->SetAttrib(attrib);
    decorator->AddChild(part);
    return decorator;
}

} // namespace Tovu
