/*
 * Adds an error line, a key click and name trimming to the plain text entry. The error line is the
 * shared state: activation and key presses clear it, while refused characters and failed checks
 * fill it, so it describes the latest attempt.
 */
#include "gui/screens/EngineStateNameEntry.h"

#include "core/files/Localise.h"
#include "core/base/StringUtils.h"
#include "gui/elements/ScreenStyle.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"

namespace Tovu
{

bool EngineStateNameEntry::Load()
{
    if (!EngineStateEnterText::Load()) {
        return false;
    }
    Engine* engine = Engine::Instance();
    m_lineDepth = engine->GetConfigFloat("hi_score_text_z2");
    m_clickWav = engine->GetConfigValue("gui_element_click_wav");
    return true;
}

void EngineStateNameEntry::SetActive(const bool active)
{
    EngineStateEnterText::SetActive(active);
    if (active) {
        ActivateScreenStyle();
        m_errorText.clear();
    }
}

// Calls the base version by name and so passes by this class's OnKey, which means that the error
// line is not cleared either.
void EngineStateNameEntry::OnRedButton(const bool down) { EngineStateEnterText::OnKey(' ', down); }

void EngineStateNameEntry::OnKey(const int keyCode, const bool down)
{
    if (down) {
        Engine::Instance()->PlayWav(m_clickWav, 1.0f);
        // Cleared before the key is handled, because handling it may call OnTextFull or
        // OnCharNotKept, whose message has to survive.
        m_errorText.clear();
    }
    EngineStateEnterText::OnKey(keyCode, down);
}

bool EngineStateNameEntry::ReadName(std::string* name, const char* emptyText)
{
    m_errorText.clear();
    // Works on a copy: "  ann " yields "ann" while the line on screen keeps its blanks. The
    // caller's name is written only on success.
    std::string text = GetEntry().GetText();
    Trim(&text);
    if (text.empty()) {
        m_errorText = Localise(emptyText);
        return false;
    }
    *name = text;
    return true;
}

void EngineStateNameEntry::OnTextFull()
{
    m_errorText = FillFormat(Localise("$$$38"), ToString(GetEntry().GetCapacity()));
}

void EngineStateNameEntry::OnCharNotKept() { m_errorText = Localise("$$$39"); }

} // namespace Tovu
