#include "game/online/EsAchievements.h"

#include "core/base/ReportError.h"
#include "game/online/OnlineManager.h"
#include "game/online/StatsPage.h"
#include "gui/elements/ScreenStyle.h"
#include "render/text/Font.h"
#include "render/text/FontManager.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"

namespace Tovu
{

namespace
{

constexpr float FIRST_ROW = 10.0f;
// A value sits this far below its label, and the next label this far below the value.
constexpr float LABEL_TO_VALUE = 2.2f;
constexpr float VALUE_TO_LABEL = 1.7f;
// Once the row after the page is above this one, the page has passed.
constexpr float PASSED_ROW = 5.0f;

} // namespace

void AchievementsOk()
{
    Engine* engine = Engine::Instance();
    engine->ChangeState(engine->GetCurrentState()->GetNextStateName(), StateChange::NOW);
}

bool EsAchievements::Load()
{
    // The button is looked up by name: a layout without it fails as a broken one.
    m_layout = GuiLayout::LoadWithAction("achievements-gui.txt", "ok-button", &AchievementsOk);
    if (!m_layout) {
        ReportError("Failed to load achievements GUI");
        return false;
    }
    return true;
}

void EsAchievements::SetActive(const bool active)
{
    EngineStateText::SetActive(active);
    if (active) {
        m_count = StatsPage::Instance()->Build();
        m_scrollPosition = FIRST_ROW;
    }
}

void EsAchievements::Draw()
{
    DrawScreenStyleBackground();
    EngineStateText::Draw();
    DrawScreenStyleForeground();
}

void EsAchievements::Update()
{
    EngineState::Update();
    OnlineManager::Instance()->Update();
    static const float speed = Engine::Instance()->GetConfigFloat("ach-vel");
    m_scrollPosition += speed * Engine::Instance()->GetDeltaTime();
}

void EsAchievements::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    Engine* engine = Engine::Instance();
    static const float lowest = engine->GetConfigFloat("ach-max-y");
    Font* font = FontManager::Instance()->GetFont("cheri-1.0");
    const float size = font ? font->GetSize() : 1.0f;
    const TextWriter* writer = engine->GetTextWriter();
    const StatsPage* page = StatsPage::Instance();
    // A statistic shows once its value, twice the size and filling the rows up to a row below
    // its own, has risen clear of the OK button: none passes under it.
    float okTop = 0.0f;
    float okLeft = 0.0f;
    const RCPtr<GuiElement> ok = m_layout ? m_layout->GetElement("ok-button") : nullptr;
    if (ok) {
        ok->GetAbsolutePos(okTop, okLeft);
    }
    float y = m_scrollPosition;
    for (int i = 0; i < m_count && y <= lowest; ++i) {
        if (font) {
            font->SetSize(2.0f * size);
        }
        // Centred on column 12, as PrintCentre centres.
        const float halfValue = font ? 2.0f * font->GetTextWidth(page->GetValue(i)) : 0.0f;
        if (ok && y + LABEL_TO_VALUE + 1.0f > okTop && 12.0f - halfValue < okLeft + ok->GetWidth() &&
            12.0f + halfValue > okLeft) {
            break;
        }
        if (font) {
            font->SetSize(size);
        }
        writer->PrintCentre(y, page->GetLabel(i).c_str(), font);
        y += LABEL_TO_VALUE;
        if (font) {
            font->SetSize(2.0f * size);
        }
        writer->PrintCentre(y, page->GetValue(i).c_str(), font);
        y += VALUE_TO_LABEL;
    }
    if (font) {
        font->SetSize(size);
    }
    if (m_layout) {
        m_layout->DrawAndUpdate();
    }
    // The engine lets a fade that runs go on: asking again each frame starts nothing new.
    if (y < PASSED_ROW) {
        engine->ChangeState(GetNextStateName(), StateChange::FADE_OUT);
    }
    DrawScreenStyleOverlayForeground();
}

void EsAchievements::OnMouseButton(const bool left, const MouseModifiers /*modifiers*/)
{
    if (m_layout) {
        m_layout->OnMouseButton(left, MouseModifiers{});
    }
}

} // namespace Tovu
