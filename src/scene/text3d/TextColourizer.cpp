/*
 * Rebuilds a letter as a new composite whose children are the letter's parts, each passed through
 * the subclass's ColourizePart.
 */
#include "scene/text3d/TextColourizer.h"

#include "scene/solids/SolidComposite.h"

namespace Tovu
{

RCPtr<SolidComponent> TextColourizer::Colourize(const RCPtr<SolidComponent>& letter)
{
    RCPtr<SolidComposite> coloured = new SolidComposite;
    coloured->GetOrientation() = letter->GetOrientation();
    // Only one level is opened: a composite inside the letter is wrapped as a single part.
    if (const auto* composite = dynamic_cast<const SolidComposite*>(letter.GetPtr())) {
        for (int i = 0; i < composite->GetNumChildren(); ++i) {
            coloured->AddChild(ColourizePart(composite->GetChild(i)));
        }
    } else {
        coloured->AddChild(ColourizePart(letter));
    }
    return coloured;
}

} // namespace Tovu
