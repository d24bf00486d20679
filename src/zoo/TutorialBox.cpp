/*
 * Shows hint texts page by page in a box, the letters appearing one after another. AddText cuts a
 * text into pages, or queues it while another is up; Update counts the letters shown and Draw
 * prints that many. Clicks, the close button and the automatic advance lead to Next, which
 * completes the page, then turns it, then starts the next queued text or hides the box. The reveal
 * time drives the growing box, the letters and the automatic advance, so it starts from 0 with
 * each page.
 */
#include "zoo/TutorialBox.h"

#include "core/ReportError.h"
#include "core/Singleton.h"
#include "core/StringUtils.h"
#include "render/Font.h"
#include "render/TextWriter.h"
#include "runtime/Engine.h"
#include "zoo/PetPlayerInfo.h"

namespace Tovu
{

namespace
{

constexpr float kAutoAdvanceDelay = 5.0f;
constexpr float kGrowTime = 0.1f;
constexpr float kLineSpacing = 0.65f;
// Room kept free between the box's edge and its text.
constexpr float kPageMargin = 0.5f;
// A click in the first characters of a page is taken for the click that opened it.
constexpr int kCharsBeforeClose = 10;

// Counts the characters of the lines alone, with nothing for line breaks, which matches how Draw
// uses up its count line by line.
int PageLength(const TutorialBox::Page& page)
{
    int length = 0;
    for (const std::string& line : page) {
        length += static_cast<int>(line.size());
    }
    return length;
}

} // namespace

TutorialBox* TutorialBox::Instance() { return Singleton<TutorialBox>::Instance(); }

TutorialBox::TutorialBox() : m_boxColour(1.0f, 1.0f, 1.0f, 0.8f)
{
    Engine* engine = Engine::Instance();
    m_top = engine->GetConfigFloat("tutorial-top");
    m_left = engine->GetConfigFloat("tutorial-left");
    m_bottom = engine->GetConfigFloat("tutorial-bottom");
    m_right = engine->GetConfigFloat("tutorial-right");
}

bool TutorialBox::Load()
{
    const RCPtr<GuiTextButton> close = new GuiTextButton;
    if (!close->OpenAndLoad("close-tutorial-button.txt")) {
        ReportError("Failed to load close help button.");
        return false;
    }
    close->SetCallback(&TutorialBoxNext);
    // Kept only after it has loaded, so a button that failed is never drawn or clicked; the other
    // methods test for null.
    m_closeButton = close;
    if (!m_boxImage.SetTexture("gui-button-3.bmp", "gui-button-1.bmp")) {
        ReportError("Failed to load tutorial box");
        return false;
    }
    return true;
}

void TutorialBox::AddText(const std::string& text)
{
    // A locked box drops the text altogether; it is not queued for later.
    if (m_locked) {
        return;
    }
    // Pages present mean a text is still up, so this one waits until Next hands it back to this
    // method.
    if (!m_pages.empty()) {
        m_queue.push_back(text);
        return;
    }
    const float width = (m_right - m_left - 1.5f) * 0.25f;
    const Font* font = Engine::Instance()->GetTextWriter()->GetFont();
    const size_t mostLines = static_cast<size_t>(GetLinesPerPage());
    // An '@' starts a new page and a '$' a new line: "a$b@c" gives a page with the lines a and b,
    // then a page with c. Each line is then wrapped to the box's width.
    for (const std::string& pageText : Split(text, '@')) {
        Page page;
        for (const std::string& line : Split(pageText, '$')) {
            for (const std::string& wrapped : WordWrapText(font, line.c_str(), width)) {
                // A page longer than the box holds goes on over the next pages.
                if (page.size() == mostLines) {
                    m_pages.push_back(page);
                    page.clear();
                }
                page.push_back(wrapped);
            }
        }
        m_pages.push_back(page);
    }
    m_pageIndex = 0;
    m_visible = true;
    m_revealTime = 0.0f;
    m_charsShown = 0;
    StartPage();
}

int TutorialBox::GetLinesPerPage() const
{
    // Each line's band is one row high, the lines kLineSpacing apart, with a margin of kPageMargin
    // round the block.
    const float room = m_bottom - m_top - 1.0f - 2.0f * kPageMargin;
    // A box 4.6 high leaves a room of 2.6, which is 4 spacings and so 5 lines. The 0.001 saves a
    // line when the division lands just under a whole number, and a box too small still gets one
    // line.
    return room > 0.0f ? 1 + static_cast<int>(room / kLineSpacing + 0.001f) : 1;
}

const TutorialBox::Page* TutorialBox::CurrentPage() const
{
    if (m_pageIndex < 0 || m_pageIndex >= static_cast<int>(m_pages.size())) {
        return nullptr;
    }
    return &m_pages[static_cast<size_t>(m_pageIndex)];
}

void TutorialBox::StartPage()
{
    m_autoAdvanceDelay = kAutoAdvanceDelay;
    m_autoAdvance = false;
    if (m_pageIndex < 0 || m_pageIndex >= static_cast<int>(m_pages.size())) {
        return;
    }
    Page& page = m_pages[static_cast<size_t>(m_pageIndex)];
    // A '*' at the very end of a page makes it advance by itself. It is cut from the stored page
    // so that it is neither printed nor counted, which means a second call for the same page would
    // no longer find it. The empty tests must come first, as back() needs an element.
    if (!page.empty() && !page.back().empty() && page.back().back() == '*') {
        m_autoAdvance = true;
        page.back().pop_back();
    }
}

void TutorialBox::Update()
{
    m_revealTime += Engine::Instance()->GetDeltaTime();
    if (!m_visible) {
        return;
    }
    static const float timePerChar = Engine::Instance()->GetConfigFloat("time-per-char");
    // At most one letter is added per update: at 0.05 per letter the first shows once the time
    // passes 0.05, the second past 0.1. The count is not capped at the page's length, because Next
    // waits for 10 even on a page of 4 letters.
    if (static_cast<float>(m_charsShown + 1) * timePerChar < m_revealTime) {
        ++m_charsShown;
    }
    // If letters are still missing, this call only completes the page and the one in the next
    // update turns it.
    if (m_autoAdvance && m_revealTime > m_autoAdvanceDelay) {
        Next();
    }
}

void TutorialBox::Next()
{
    if (m_charsShown < kCharsBeforeClose) {
        return;
    }
    const Page* page = CurrentPage();
    // The first press on a half-shown page shows the rest of it; only a further one moves on.
    if (page && m_charsShown < PageLength(*page)) {
        m_charsShown = PageLength(*page);
        return;
    }
    if (page && m_pageIndex + 1 < static_cast<int>(m_pages.size())) {
        m_revealTime = 0.0f;
        m_charsShown = 0;
        ++m_pageIndex;
        StartPage();
        return;
    }
    // The pages must be empty before AddText is called, or it would put the text straight back
    // into the queue.
    m_pages.clear();
    if (!m_queue.empty()) {
        // A copy, since pop_front destroys the string in the queue.
        const std::string text = m_queue.front();
        m_queue.pop_front();
        AddText(text);
    }
    // Also when the locked box dropped the queued text: no page is left to show.
    if (m_pages.empty()) {
        m_visible = false;
    }
}

// Scales the box about its centre: with edges at 2 and 10, a scale of 0.5 draws it from 4 to 8.
void TutorialBox::DrawBox(const float scale)
{
    const float cx = (m_left + m_right) * 0.5f;
    const float cy = (m_top + m_bottom) * 0.5f;
    const float hw = (m_right - m_left) * 0.5f;
    const float hh = (m_bottom - m_top) * 0.5f;
    Engine* engine = Engine::Instance();
    engine->PushColour(m_boxColour.r, m_boxColour.g, m_boxColour.b, m_boxColour.a);
    m_boxImage.Draw(cy - hh * scale, cx - hw * scale, cy + hh * scale, cx + hw * scale);
    engine->PopColour();
}

void TutorialBox::Draw()
{
    Font* font = Engine::Instance()->GetTextWriter()->GetFont();
    // The font belongs to the text writer and is used elsewhere too, so its size is put back at
    // the end.
    const float savedSize = font ? font->GetSize() : 0.0f;
    const float t = m_revealTime;
    if (m_visible && t < kGrowTime) {
        // The box grows to full size first, half size at a time of 0.05, and its text and button
        // wait until it is done.
        DrawBox(t / kGrowTime);
    } else if (m_visible) {
        DrawBox(1.0f);
        static const float yAdjust = Engine::Instance()->GetConfigFloat("tut-y-adjust");
        const Page* page = CurrentPage();
        if (page && font) {
            const float cy = (m_top + m_bottom) * 0.5f;
            // Centres the block of lines on the box: 4 lines begin 1.3 above the middle, before
            // the configured adjustment.
            const float top = yAdjust + cy - static_cast<float>(page->size()) * kLineSpacing * 0.5f;
            int before = 0;
            for (size_t i = 0; i < page->size() && before < m_charsShown; ++i) {
                const std::string& line = (*page)[i];
                const size_t shown = static_cast<size_t>(m_charsShown - before);
                // With lines of 5 and 8 letters and 7 to show, the first prints whole, as substr
                // stops at the line's end, and the second prints 2.
                font->Print(m_left + 1.0f, top + static_cast<float>(i) * kLineSpacing, line.substr(0, shown).c_str());
                before += static_cast<int>(line.size());
            }
        }
        if (m_closeButton) {
            m_closeButton->DrawAndUpdate();
        }
    } else if (t < kGrowTime) {
        DrawBox(1.0f - t / kGrowTime);
    }
    if (font) {
        font->SetSize(savedSize);
    }
}

void TutorialBox::OnMouseButton(const bool down)
{
    if (!m_visible) {
        return;
    }
    // The button gets both press and release; anywhere else only the release counts, so one click
    // does not advance twice.
    if (m_closeButton && m_closeButton->IsMouseOver()) {
        m_closeButton->OnMouseButton(down, false, false);
    } else if (!down) {
        TutorialBoxNext();
    }
}

bool TutorialBox::PressClose()
{
    if (!m_visible) {
        return false;
    }
    if (m_closeButton) {
        m_closeButton->Click();
    } else {
        Next();
    }
    // True whenever the box was up, even if the press only completed a page or came too early for
    // Next.
    return true;
}

void TutorialBox::Clear()
{
    if (m_locked) {
        return;
    }
    m_pages.clear();
    m_queue.clear();
    m_pageIndex = 0;
    m_visible = false;
    // Past the shrink, so no closing box is drawn.
    m_revealTime = 10.0f;
    m_charsShown = 0;
}

void TutorialBoxNext() { TutorialBox::Instance()->Next(); }

bool ShowTutorialOnce(const std::string& text, const int hintId, const int player)
{
    PetPlayerInfo* record = GetPetPlayerInfo(player);
    if (!record || record->GetTutorialFlag(hintId)) {
        return false;
    }
    // The flag is set whatever the box does with the text, so a hint that is queued, or dropped by
    // a locked box, is not offered again.
    record->SetTutorialFlag(hintId);
    TutorialBox::Instance()->AddText(text);
    return true;
}

} // namespace Tovu
