#include "zoo/TutorialBox.h"

namespace Tovu
{

TutorialBox* TutorialBox::Instance()
{
    static TutorialBox box;
    return &box;
}

void TutorialBox::AddText(const std::string& text)
{
    m_texts.push_back(text);
    m_showing = true;
}

bool TutorialBox::PressClose()
{
    const bool wasShowing = m_showing;
    m_showing = false;
    m_texts.clear();
    return wasShowing;
}

void ShowTutorialOnce(const std::string& /*text*/, int /*hintId*/, int /*player*/) {}

} // namespace Tovu
