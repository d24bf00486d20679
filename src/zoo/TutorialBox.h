#pragma once

#include <string>
#include <vector>

namespace Tovu
{

// The hint box over the play view. It stands in for the drawn box with its texts: it only knows
// whether it is showing, and nothing in the game shows it yet.
class TutorialBox
{
public:
    // The one box of the game, made on first use.
    static TutorialBox* Instance();

    void Show() { m_showing = true; }
    // Queues a text and shows the box; the texts wait for the drawn box.
    void AddText(const std::string& text);
    const std::vector<std::string>& GetTexts() const { return m_texts; }
    bool IsShowing() const { return m_showing; }
    // The action button's press: true when the box was showing (it closes, its texts gone),
    // else false.
    bool PressClose();

private:
    bool m_showing = false;
    std::vector<std::string> m_texts;
};

// A hint for a player, shown the first time its id comes up; the box does not show hints yet.
void ShowTutorialOnce(const std::string& text, int hintId, int player);

} // namespace Tovu
