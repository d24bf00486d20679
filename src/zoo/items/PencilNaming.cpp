#include "zoo/items/PencilNaming.h"

#include "core/files/Localise.h"
#include "core/base/StringUtils.h"
#include "render/text/Font.h"
#include "render/text/TextWriter.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "world/objects/FindGameObject.h"
#include "zoo/items/PetTakeable.h"

namespace Tovu
{

namespace
{

// Screen cells of the entry: its box, the prompt's, the line's and the notice's rows, and the
// letters' size (a 3-D letter is a unit high).
constexpr float BOX_TOP = 8.4f;
constexpr float BOX_LEFT = 3.0f;
// Below the keys' line, which fills its row, by the picture's rim.
constexpr float BOX_BOTTOM = 14.6f;
constexpr float BOX_RIGHT = 21.8f;
constexpr float PROMPT_ROW = 9.2f;
// The letters hang below their row.
constexpr float LINE_ROW = 10.9f;
constexpr float NOTICE_ROW = 12.2f;
constexpr float KEYS_ROW = 13.0f;
constexpr float LETTER_SCALE = 0.3f;
// How much of the box picture's light is kept.
constexpr float BOX_SHADE = 0.45f;
// Where cell (x, y) lies in front of the camera.
constexpr float CELL_SIZE = 0.25f;
constexpr float CELL_TOP = 1.8f;
constexpr float CELL_DEPTH = -5.0f;

// A line centred on the box, drawn smaller when it is wider than the box's inside.
void PrintInBox(const TextWriter& writer, const float row, const std::string& text)
{
    Font* font = writer.GetFont();
    const float size = font ? font->GetSize() : 1.0f;
    const float columns = font ? font->GetTextWidth(text) * 4.0f : 0.0f;
    // Centred on column 12, left of the box's middle: a column and a half kept free each side.
    const float room = BOX_RIGHT - BOX_LEFT - 3.0f;
    if (font && columns > room) {
        font->SetSize(size * room / columns);
    }
    writer.PrintCentre(row, text.c_str());
    if (font) {
        font->SetSize(size);
    }
}

} // namespace

bool PencilNaming::Open(const PetTakeable& target)
{
    if (!m_loaded) {
        m_loaded = m_entry.Load();
        if (!m_loaded) {
            return false;
        }
        // Without its picture the entry still works, on the play view itself.
        m_boxLoaded = m_box.SetTexture("gui-button-3.bmp", "gui-button-1.bmp");
    }
    const std::string& name = target.GetName();
    m_entry.SetText(name, static_cast<int>(name.size()));
    m_targetId = target.GetId();
    m_prompt = Localise("A name for ") + target.GetCalledName() + ":";
    m_notice.clear();
    return true;
}

void PencilNaming::OnKey(const int keyCode, const bool down)
{
    if (!IsOpen()) {
        return;
    }
    if (keyCode == KEY_ESCAPE) {
        if (!down) {
            Close();
        }
        return;
    }
    if (down) {
        m_notice.clear();
    }
    switch (keyCode) {
    case KEY_LEFT: m_entry.OnLeftKey(down); return;
    case KEY_RIGHT: m_entry.OnRightKey(down); return;
    default: break;
    }
    switch (m_entry.OnKey(keyCode, down)) {
    case TextEntry::KEY_FINISH: Finish(); break;
    case TextEntry::KEY_FULL: m_notice = FillFormat(Localise("$$$38"), ToString(m_entry.GetCapacity())); break;
    case TextEntry::KEY_NOT_KEPT: m_notice = Localise("$$$39"); break;
    default: break;
    }
}

void PencilNaming::Finish()
{
    std::string name = m_entry.GetText();
    Trim(&name);
    // Eaten or sold while the name was typed: there is nobody left to name.
    if (PetTakeable* target = FindGameObject<PetTakeable>(m_targetId); target && !target->IsGone()) {
        target->SetName(name);
    }
    Close();
}

void PencilNaming::Draw2d()
{
    if (!IsOpen()) {
        return;
    }
    Engine* engine = Engine::Instance();
    if (m_boxLoaded) {
        // The picture darkened, so that the typed name's yellow letters and the white lines
        // stand out from it.
        engine->PushColour(BOX_SHADE, BOX_SHADE, BOX_SHADE, 0.9f);
        m_box.Draw(BOX_TOP, BOX_LEFT, BOX_BOTTOM, BOX_RIGHT);
        engine->PopColour();
    }
    const TextWriter* writer = engine->GetTextWriter();
    if (writer) {
        PrintInBox(*writer, PROMPT_ROW, m_prompt);
        PrintInBox(*writer, KEYS_ROW, Localise("Enter keeps it, Esc leaves it as it was."));
        if (!m_notice.empty()) {
            PrintInBox(*writer, NOTICE_ROW, m_notice);
        }
    }
    TovuGL::PushMatrix();
    TovuGL::Translate(0.0f, CELL_TOP - LINE_ROW * CELL_SIZE, CELL_DEPTH);
    TovuGL::Scale(LETTER_SCALE, LETTER_SCALE, LETTER_SCALE);
    m_entry.DrawLine(0.25f, 0.0f, 0.25f);
    TovuGL::PopMatrix();
}

} // namespace Tovu
