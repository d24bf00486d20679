/*
 * Provides the shared behaviour of screens where a line of text is typed. Keys and pastes go to
 * the TextEntry, which edits the line and reports back what happened; this class turns those
 * reports into calls of the virtual Finish, OnTextFull and OnCharNotKept. Drawing puts the line
 * under the text camera between the style's background and foreground.
 */
#include "gui/screens/EngineStateEnterText.h"

#include "gui/elements/ScreenStyle.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/SpecialEvent.h"

namespace Tovu
{

namespace
{

// How much of the typed letters' own light is kept.
constexpr float LETTER_SHADE = 0.5f;

} // namespace

bool EngineStateEnterText::Load()
{
    if (!m_entry.Load()) {
        return false;
    }
    return Background().SetTexture(Engine::Instance()->GetConfigValue("file_bg"), "");
}

void EngineStateEnterText::SetActive(const bool active)
{
    EngineStateText::SetActive(active);
    if (active) {
        m_entry.SetText("", 0);
    }
}

// The view is applied before the shift, so z counts along the camera's own axis. Matrix and colour
// are both restored before the foreground is drawn; otherwise it would be moved and darkened along
// with the letters.
void EngineStateEnterText::DrawScreen(const float z, const int layout)
{
    DrawScreenStyleBackground();
    TovuGL::PushMatrix();
    ApplyView();
    TovuGL::Translate(0.0f, 0.0f, z);
    // The letters' light colours darkened, so that they read on the pale sky and its clouds.
    Engine* engine = Engine::Instance();
    engine->PushColour(LETTER_SHADE, LETTER_SHADE, LETTER_SHADE, 1.0f);
    if (layout == LINE_FIXED_DEPTH) {
        m_entry.DrawLine(0.0f, -4.0f, 0.5f);
    } else {
        m_entry.DrawText();
    }
    engine->PopColour();
    TovuGL::PopMatrix();
    DrawScreenStyleForeground();
}

void EngineStateEnterText::Draw() { DrawScreen(0.0f, LINE_BY_WIDTH); }

void EngineStateEnterText::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    DrawScreenStyleOverlayForeground();
}

void EngineStateEnterText::OnLeftKey(const bool down) { m_entry.OnLeftKey(down); }

void EngineStateEnterText::OnRightKey(const bool down) { m_entry.OnRightKey(down); }

void EngineStateEnterText::OnKey(const int keyCode, const bool down)
{
    // Only results that need the subclass are handled; ordinary typing and deleting is already
    // complete inside the entry.
    switch (m_entry.OnKey(keyCode, down)) {
    case TextEntry::KEY_FINISH: Finish(); break;
    case TextEntry::KEY_FULL: OnTextFull(); break;
    case TextEntry::KEY_NOT_KEPT: OnCharNotKept(); break;
    default: break;
    }
}

void EngineStateEnterText::OnSpecialEvent(SpecialEvent* event)
{
    // Events of other kinds give a null cast and are ignored.
    const auto* paste = dynamic_cast<SpecialEventPaste*>(event);
    if (!paste) {
        return;
    }
    const TextEntry::Refused refused = m_entry.Paste(paste->GetText());
    // One call per refused character, with those lacking room reported first. If 2 found no room
    // and 1 is not kept, OnTextFull runs twice and then OnCharNotKept once, so a subclass that
    // shows a single message ends with the latter.
    for (int i = 0; i < refused.full; ++i) {
        OnTextFull();
    }
    for (int i = 0; i < refused.notKept; ++i) {
        OnCharNotKept();
    }
}

} // namespace Tovu
