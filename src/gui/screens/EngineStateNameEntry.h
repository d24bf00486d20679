#pragma once

#include "gui/screens/EngineStateEnterText.h"

#include <string>

namespace Tovu
{

// What the two screens that type a player's name share: the space bar types a blank, a key
// press clicks and clears the error line, a refused character says why on it, the line lies at
// the depth "hi_score_text_z2", and the finished text becomes a name trimmed at both ends.
class EngineStateNameEntry : public EngineStateEnterText
{
public:
    // The text entry's load, then the depth and the click sound.
    bool Load() override;
    // Activated: the style and an empty error line.
    void SetActive(bool active) override;
    // A blank, without the click.
    void OnRedButton(bool down) override;
    // A press plays "gui_element_click_wav" and clears the error line; then the text entry.
    void OnKey(int keyCode, bool down) override;
    // The error line says that the name is as long as a name can be.
    void OnTextFull() override;
    // The error line says which characters a name keeps.
    void OnCharNotKept() override;

    const std::string& GetErrorText() const { return m_errorText; }

protected:
    // The text trimmed at both ends, as it shows; false, with the localised empty text as the
    // error line, when nothing is left.
    bool ReadName(std::string* name, const char* emptyText);
    void SetErrorText(const std::string& text) { m_errorText = text; }
    float GetLineDepth() const { return m_lineDepth; }

private:
    std::string m_errorText;
    std::string m_clickWav;
    float m_lineDepth = 0.0f;
};

} // namespace Tovu
