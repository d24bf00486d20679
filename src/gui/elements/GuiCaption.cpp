#include "gui/elements/GuiCaption.h"

#include "core/files/File.h"
#include "gui/elements/GuiElement.h"
#include "gui/elements/GuiFileForm.h"
#include "render/text/Font.h"
#include "render/text/FontManager.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"

namespace Tovu
{

namespace
{

constexpr float GROWN_SCALE = 1.1f;
constexpr float PRESSED_SHIFT = 0.1f;
// Not 2, which would centre the caption exactly: captions sit a little right of the middle.
constexpr float CENTRING = 1.85f;
// The share of its element's width a caption may take.
constexpr float FITTING_SHARE = 0.85f;

} // namespace

bool GuiCaption::Load(File* file, const char* const missingText)
{
    std::string text;
    if (!ExpectLocalisedLine(file, &text, missingText)) {
        return false;
    }
    std::string face;
    if (!ExpectLine(file, &face, "No font face")) {
        return false;
    }
    Font* font = FontManager::Instance()->GetFont(face);
    if (!font) {
        file->ReportError("Bad font face: " + face);
        return false;
    }
    float size = 0.0f;
    if (!ExpectFloat(file, &size, "Expected font size")) {
        return false;
    }
    m_font = font;
    m_fontSize = size;
    SetText(text);
    return true;
}

void GuiCaption::SetText(const std::string& text)
{
    m_text = text;
    const Font* font = GetFont();
    m_textWidth = font ? font->GetTextWidth(text) : 0.0f;
}

Font* GuiCaption::GetFont() const
{
    return m_font ? m_font : Engine::Instance()->GetTextWriter()->GetFont();
}

void GuiCaption::Draw(const GuiElement& element, const float covered) const
{
    Font* font = GetFont();
    if (!font) {
        return;
    }
    static const float heightMult = Engine::Instance()->GetConfigFloat("text-button-h-fontsize-mult");
    static const float heightOffset = Engine::Instance()->GetConfigFloat("text-button-h-offset");

    const float oldSize = font->GetSize();
    // A caption wider than its element is drawn smaller, about the same middle, so that all of it
    // stays on the element (a label naming a long name); one of no width is centred on its place.
    const float columns = m_textWidth * m_fontSize * 4.0f;
    const float room = element.GetWidth() * FITTING_SHARE;
    const float fit = room > 0.0f && columns > room ? room / columns : 1.0f;
    const float baseSize = oldSize * m_fontSize * fit;
    const bool effects = element.HasHoverEffects();
    const bool grown = effects && (element.IsHovered() || element.IsPressed());
    const float shift = effects && element.IsPressed() ? PRESSED_SHIFT : 0.0f;
    const float scale = grown ? GROWN_SCALE : 1.0f;
    font->SetSize(scale * baseSize);

    float top = 0.0f;
    float left = 0.0f;
    element.GetAbsolutePos(top, left);
    // A grown caption grows about the same place, so that one which fits fits grown too.
    const float x = left + element.GetWidth() * 0.5f - m_textWidth * m_fontSize * fit * scale * CENTRING;
    // Text at row y and size s fills the rows y + 1 - s to y + 1: a smaller one keeps the middle.
    const float y = top + covered - heightMult / m_fontSize + (element.GetHeight() - covered) * 0.5f + heightOffset -
                    0.5f * oldSize * m_fontSize * (1.0f - fit);

    Engine* engine = Engine::Instance();
    engine->PushColour(m_colour.r, m_colour.g, m_colour.b, m_colour.a);
    font->Print(x + shift, y + shift, m_text.c_str());
    engine->PopColour();
    font->SetSize(oldSize);
}

} // namespace Tovu
