#include "zoo/TutorialBox.h"

namespace Tovu
{

TutorialBox* TutorialBox::Instance()
{
    static TutorialBox box;
    return &box;
}

bool TutorialBox::PressClose()
{
    const bool wasShowing = m_showing;
    m_showing = false;
    return wasShowing;
}

void ShowTutorialOnce(const std::string& /*text*/, int /*hintId*/, int /*player*/) {}

} // namespace Tovu
