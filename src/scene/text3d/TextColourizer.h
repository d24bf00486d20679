#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "scene/solids/SolidComponent.h"

namespace Tovu
{

// Dresses each letter of a 3-D text: the letter's parts are wrapped one by one, and the
// wrapped letter keeps the letter's placement. The parts themselves are shared, not copied.
class TextColourizer : public Shareable
{
public:
    ~TextColourizer() override = default;

    // A new composite at the letter's placement holding each part of a composite letter (or
    // the letter itself) wrapped by ColourizePart.
    virtual RCPtr<SolidComponent> Colourize(const RCPtr<SolidComponent>& letter);
    // The part wrapped for drawing.
    virtual RCPtr<SolidComponent> ColourizePart(const RCPtr<SolidComponent>& part) = 0;
};

} // namespace Tovu
