#pragma once

#include "core/base/RCPtr.h"
#include "scene/solids/SolidComposite.h"
#include "scene/text3d/TextColourizer.h"

#include <string>
#include <vector>

namespace Tovu
{

class LetterPlacement;

// Makes a line of 3-D letters from a string. Letter c is the component file "_c_.comp" (c in
// lower case, so one file serves both cases; a space is "_space_.comp"); characters that are
// neither letters, digits, space, "!", "-" nor "." only advance. A letter is as wide as its solid
// geometry along x; the letters stand up by a rotation of 90 about x.
class Text3dMaker
{
public:
    // Created on first use, destroyed at exit.
    static Text3dMaker* Instance();

    // The three default colour lists; the default is list 2, plain white.
    void Init();
    // The colourizer of the default index; null before Init.
    TextColourizer* GetDefaultColourizer() const;
    // The colour list of the index, null outside the lists.
    TextColourizer* GetColourizer(int index) const;
    // One composite of coloured letters; a letter that fails to load is reported and skipped
    // with the advance of a missing letter (0.5 for a space, else 1). Centred, the line's middle
    // lies at x = 0; spacing multiplies every advance.
    RCPtr<SolidComposite> MakeText(const std::string& text, TextColourizer* colourizer, bool centre,
                                   float spacing = 1.0f, const LetterPlacement* placement = nullptr) const;

private:
    template <class T> friend class Singleton;
    Text3dMaker() = default;

    std::vector<RCPtr<TextColourizer>> m_colourizers;
    int m_defaultIndex = 0;
};

} // namespace Tovu
