/*
 * Builds a composite of 3-D letters from a string: each character is mapped to a component file,
 * loaded, wrapped by a colourizer and placed at a running advance that grows by the letter's
 * measured width. Init has to run before there is a default colourizer; until then, letters given
 * no colourizer are placed as they were loaded.
 */
#include "scene/text3d/Text3dMaker.h"

#include "core/maths/BoundingBox.h"
#include "core/maths/Colour.h"
#include "core/maths/Matrix.h"
#include "core/base/Singleton.h"
#include "scene/text3d/LetterPlacement.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SolidBounds.h"
#include "scene/text3d/TextColourizerColourList.h"

namespace Tovu
{

namespace
{

// The C locale's letters and digits, whatever locale the program runs in; bytes of UTF-8
// sequences are none of them.
bool IsLetterOrDigit(const unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool HasLetterFile(const unsigned char c)
{
    return IsLetterOrDigit(c) || c == ' ' || c == '!' || c == '-' || c == '.';
}

std::string LetterFileName(const unsigned char c)
{
    if (c == ' ') {
        return "_space_.comp";
    }
    // "A" becomes "a" and so "_a_.comp"; digits and punctuation pass through unchanged.
    const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return std::string("_") + lower + "_.comp";
}

RCPtr<TextColourizer> ColourList(const std::vector<Colour>& colours)
{
    RCPtr<TextColourizerColourList> list = new TextColourizerColourList;
    for (const Colour& colour : colours) {
        list->AddColour(colour);
    }
    return list;
}

} // namespace

Text3dMaker* Text3dMaker::Instance() { return Singleton<Text3dMaker>::Instance(); }

void Text3dMaker::Init()
{
    // Cleared first, so that a second Init replaces the lists and index 2 stays the white one.
    m_colourizers.clear();
    m_colourizers.push_back(ColourList({{0, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}}));
    m_colourizers.push_back(ColourList(
        {{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0.5f, 0, 1}, {1, 0.5f, 1, 1}}));
    m_colourizers.push_back(ColourList({{1, 1, 1, 1}}));
    m_defaultIndex = 2;
}

TextColourizer* Text3dMaker::GetDefaultColourizer() const { return GetColourizer(m_defaultIndex); }

TextColourizer* Text3dMaker::GetColourizer(const int index) const
{
    if (index < 0 || index >= static_cast<int>(m_colourizers.size())) {
        return nullptr;
    }
    return m_colourizers[index].GetPtr();
}

RCPtr<SolidComposite> Text3dMaker::MakeText(const std::string& text, TextColourizer* colourizer, const bool centre,
                                            const float spacing, const LetterPlacement* placement) const
{
    // Still null when Init has not run; the loop checks for that before colouring.
    if (!colourizer) {
        colourizer = GetDefaultColourizer();
    }
    Matrix identity;
    identity.SetIdentity();
    RCPtr<SolidComposite> result = new SolidComposite;
    float advance = 0.0f;
    for (const char character : text) {
        const auto c = static_cast<unsigned char>(character);
        // Each byte is taken by itself, so a UTF-8 character of two bytes advances the line twice.
        if (!HasLetterFile(c)) {
            advance += spacing * 1.0f;
            continue;
        }
        const RCPtr<SolidComponent> letter = LoadSolidComponent(LetterFileName(c));
        if (!letter) {
            advance += spacing * (c == ' ' ? 0.5f : 1.0f);
            continue;
        }
        const RCPtr<SolidComponent> coloured = colourizer ? colourizer->Colourize(letter) : letter;
        float x = advance;
        float z = 0.0f;
        float turn = 0.0f;
        if (placement) {
            placement->Place(advance, &x, &z, &turn);
        }
        // With a colourizer this is the wrapper's orientation, so the letter measured below keeps
        // the one it was loaded with. Y is not set here and stays as loaded.
        Orientation& o = coloured->GetOrientation();
        o.SetX(x);
        o.SetZ(z);
        o.SetYRot(turn);
        o.SetXRot(90.0f);
        result->AddChild(coloured);
        // The identity keeps the measured width in the letter's own scale.
        letter->ApplyTransform(identity);
        BoundingBox box;
        AddSolid(&box, *letter);
        const float width = box.GetXMax() - box.GetXMin();
        // With spacing 2, a letter 0.6 wide moves the line on by 1.2, and a "1" of that width by
        // 1.5.
        advance += spacing * (c == '1' ? width * 1.25f : width);
    }
    // The line's length is known only after the last letter, so centring takes a second pass: with
    // a final advance of 6, each letter moves 3 towards negative x. The z and turn of a placement
    // stay as they are.
    if (centre) {
        for (int i = 0; i < result->GetNumChildren(); ++i) {
            Orientation& o = result->GetChild(i)->GetOrientation();
            o.SetX(o.GetX() - advance * 0.5f);
        }
    }
    return result;
}

} // namespace Tovu
