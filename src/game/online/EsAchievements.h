#pragma once

#include "core/base/RCPtr.h"
#include "gui/screens/EngineStateText.h"
#include "gui/elements/GuiLayout.h"

namespace Tovu
{

// "achievements": the statistics page rising up the screen like closing credits, each label with
// its value below it at twice its size, over the screen style, with the OK button of
// "achievements-gui.txt". It goes on to its next state at once by OK, or with a fade once the
// whole page has passed row 5. The opener sets that state first (SetNextStateName).
class EsAchievements : public EngineStateText
{
public:
    // The layout and its "ok-button"; "Failed to load achievements GUI" and false without them.
    bool Load() override;
    // Entered: the page built anew, its first label at row 10.
    void SetActive(bool active) override;
    // The screen style around the text view.
    void Draw() override;
    // The online replies, then the page moved by "ach-vel" cells a second.
    void Update() override;
    // The pairs from the scroll position down to "ach-max-y", in "cheri-1.0", then the layout;
    // the fade to the next state once the page has passed row 5.
    void Draw2d() override;
    void OnMouseButton(bool left, MouseModifiers modifiers) override;

    float GetScrollPosition() const { return m_scrollPosition; }
    int GetCount() const { return m_count; }
    GuiLayout* GetLayout() const { return m_layout.GetPtr(); }

private:
    RCPtr<GuiLayout> m_layout;
    // The row of the first label.
    float m_scrollPosition = 10.0f;
    int m_count = 0;
};

// OK: the next state of the current one, at once.
void AchievementsOk();

} // namespace Tovu
