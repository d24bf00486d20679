#include "zoo/view/TutorialBox.h"

#include "core/base/ReportError.h"
#include "core/base/Singleton.h"
#include "core/base/StringUtils.h"
#include "render/text/Font.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "zoo/record/PetPlayerInfo.h"

#include <algorithm>
#include <list>

namespace Tovu
{

namespace
{

// The least time a page that turns by itself stays fully shown.
constexpr float kAutoAdvanceDelay = 5.0f;
// A slow young reader: a child of six or seven, reading aloud, manages about 60 words a minute.
constexpr float kWordsPerSecond = 1.0f;
constexpr float kGrowTime = 0.1f;
constexpr float kLineSpacing = 0.75f;
// The box's picture has its gloss over the top 28% and its rim round the bottom 7%: the text is
// read in between.
constexpr float kGlossShare = 0.28f;
constexpr float kRimShare = 0.07f;
// A click in the first characters of a page is taken for the click that opened it.
constexpr int kCharsBeforeClose = 10;

// Room kept between the text and the close button beside it.
constexpr float kButtonGap = 0.25f;
// A column of the screen is a quarter of the font's unit of width.
constexpr float kColumnsPerWidth = 4.0f;
// Shown after the last line of a page that another page follows.
constexpr const char* kMoreSign = " >>";
// A click this soon after the box turned a page or closed by itself was aimed at what it showed
// before: where the box was, it is the box's; on the box, it leaves the new page unread.
constexpr double kClickAfterTurnTime = 0.5;

int PageLength(const TutorialBox::Page& page)
{
    int length = 0;
    for (const std::string& line : page) {
        length += static_cast<int>(line.size());
    }
    return length;
}

// The first line of the text wrapped to the width, and the text after it, as WordWrap wraps.
std::string TakeLine(std::string& text, const float width, const Font* font)
{
    const std::list<std::string> lines = WordWrap(text, width, font);
    const std::string line = lines.empty() ? std::string() : lines.front();
    text.erase(0, line.size());
    if (!text.empty() && text[0] == ' ') {
        text.erase(0, 1);
    }
    return line;
}

float YAdjust()
{
    static const float adjust = Engine::Instance()->GetConfigFloat("tut-y-adjust");
    return adjust;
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
    m_closeButton = close;
    if (!m_boxImage.SetTexture("gui-button-3.bmp", "gui-button-1.bmp")) {
        ReportError("Failed to load tutorial box");
        return false;
    }
    return true;
}

float TutorialBox::ReadingTime(const std::string& text)
{
    int words = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '$' || c == '@';
        words += !blank && !inWord ? 1 : 0;
        inWord = !blank;
    }
    return std::max(kAutoAdvanceDelay, static_cast<float>(words) / kWordsPerSecond);
}

void TutorialBox::AddText(const std::string& text, const int step)
{
    if (m_locked) {
        return;
    }
    if (!m_pages.empty()) {
        m_queue.push_back(Waiting{text, step});
        return;
    }
    m_step = step;
    const std::vector<std::string> pageTexts = Split(text, '@');
    for (size_t i = 0; i < pageTexts.size(); ++i) {
        LayOutPages(Split(pageTexts[i], '$'), i + 1 < pageTexts.size());
    }
    m_pageIndex = 0;
    m_visible = true;
    m_revealTime = 0.0f;
    m_charsShown = 0;
    StartPage();
}

void TutorialBox::LayOutPages(std::vector<std::string> lines, const bool pageFollows)
{
    const Font* font = Engine::Instance()->GetTextWriter()->GetFont();
    const int mostLines = GetLinesPerPage();
    // Lines are centred on the box, so where each one falls, and how wide it may be beside the
    // close button, depends on how many the page has: the fewest that hold the text are used.
    for (;;) {
        for (int count = 1; count <= mostLines; ++count) {
            std::vector<std::string> rest;
            size_t paragraph = 0;
            Page page;
            // The page's lines, the last one leaving room for the sign when it ends in it.
            const auto fill = [&](const bool sign) {
                rest = lines;
                paragraph = 0;
                page.clear();
                while (static_cast<int>(page.size()) < count && paragraph < rest.size()) {
                    if (rest[paragraph].empty()) {
                        ++paragraph;
                        continue;
                    }
                    const int index = static_cast<int>(page.size());
                    const bool lastWithSign = sign && index + 1 == count;
                    page.push_back(TakeLine(rest[paragraph], LineWidth(index, count, lastWithSign, font), font));
                }
                while (paragraph < rest.size() && rest[paragraph].empty()) {
                    ++paragraph;
                }
                return paragraph == rest.size();
            };
            const bool done = fill(pageFollows);
            // A full page that the text goes on over the next ends in the sign; one that holds
            // the rest of the text needs no room for it, so that its last word is not left to a
            // page of its own.
            if (!done && count == mostLines && !pageFollows) {
                fill(true);
            }
            if (!done && count < mostLines) {
                continue;
            }
            // Too short for the block it was wrapped for: blank lines keep the block's place.
            while (done && static_cast<int>(page.size()) < count && count > 1) {
                page.push_back(std::string());
            }
            if (done) {
                m_morePages.push_back(pageFollows);
                m_pages.push_back(page);
                return;
            }
            // A page longer than the box holds goes on over the next pages.
            m_morePages.push_back(true);
            m_pages.push_back(page);
            lines.assign(rest.begin() + static_cast<std::ptrdiff_t>(paragraph), rest.end());
            break;
        }
    }
}

float TutorialBox::LineTop(const int index, const int count) const
{
    const float height = m_bottom - m_top;
    const float cy = (m_top + height * kGlossShare + m_bottom - height * kRimShare) * 0.5f;
    return YAdjust() + cy - static_cast<float>(count) * kLineSpacing * 0.5f + static_cast<float>(index) * kLineSpacing;
}

float TutorialBox::LineWidth(const int index, const int count, const bool withMoreSign, const Font* font) const
{
    const float textLeft = m_left + 1.0f;
    float right = m_right - 0.5f;
    float top = 0.0f;
    float left = 0.0f;
    if (m_closeButton) {
        m_closeButton->GetAbsolutePos(top, left);
        const float lineTop = LineTop(index, count);
        // Each line's band is one row high.
        if (lineTop < top + m_closeButton->GetHeight() && top < lineTop + 1.0f && left > textLeft) {
            right = std::min(right, left - kButtonGap);
        }
    }
    float width = (right - textLeft) / kColumnsPerWidth;
    if (withMoreSign && font) {
        width -= font->GetTextWidth(kMoreSign);
    }
    return width;
}

int TutorialBox::GetLinesPerPage() const
{
    // Each line's band is one row high, the lines kLineSpacing apart, between the gloss and the
    // rim.
    const float room = (m_bottom - m_top) * (1.0f - kGlossShare - kRimShare) - 1.0f;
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
    m_fullyShownTime = -1.0f;
    Page& page = m_pages[static_cast<size_t>(m_pageIndex)];
    std::string words;
    for (const std::string& line : page) {
        words += line + ' ';
    }
    m_autoAdvanceDelay = ReadingTime(words);
    // Past the blank lines that keep a short page's place.
    auto last = page.rbegin();
    while (last != page.rend() && last->empty()) {
        ++last;
    }
    if (last != page.rend() && last->back() == '*') {
        m_autoAdvance = true;
        last->pop_back();
    }
}

bool TutorialBox::HasMorePages() const
{
    const size_t index = static_cast<size_t>(m_pageIndex);
    return m_pageIndex >= 0 && index < m_morePages.size() && m_morePages[index];
}

void TutorialBox::NoteFullyShown()
{
    const Page* page = CurrentPage();
    if (m_fullyShownTime < 0.0f && page && m_charsShown >= PageLength(*page)) {
        m_fullyShownTime = m_revealTime;
    }
}

void TutorialBox::Hide()
{
    m_visible = false;
    m_morePages.clear();
}

void TutorialBox::Update()
{
    m_revealTime += Engine::Instance()->GetDeltaTime();
    if (!m_visible) {
        return;
    }
    static const float timePerChar = Engine::Instance()->GetConfigFloat("time-per-char");
    if (static_cast<float>(m_charsShown + 1) * timePerChar < m_revealTime) {
        ++m_charsShown;
    }
    NoteFullyShown();
    // The page's time to be read runs from when its last character shows.
    if (m_autoAdvance && m_fullyShownTime >= 0.0f && m_revealTime - m_fullyShownTime > m_autoAdvanceDelay) {
        Next();
        const double now = Engine::Instance()->GetTime();
        if (m_visible) {
            m_turnedByItselfTime = now;
        } else {
            m_closedByItselfTime = now;
        }
    }
}

void TutorialBox::Next()
{
    if (m_charsShown < kCharsBeforeClose) {
        return;
    }
    const Page* page = CurrentPage();
    if (page && m_charsShown < PageLength(*page)) {
        m_charsShown = PageLength(*page);
        NoteFullyShown();
        return;
    }
    if (page && m_pageIndex + 1 < static_cast<int>(m_pages.size())) {
        m_revealTime = 0.0f;
        m_charsShown = 0;
        ++m_pageIndex;
        StartPage();
        return;
    }
    ShowNextText();
}

void TutorialBox::ShowNextText()
{
    m_pages.clear();
    m_morePages.clear();
    m_step = kNoStep;
    if (!m_queue.empty()) {
        const Waiting next = m_queue.front();
        m_queue.pop_front();
        AddText(next.text, next.step);
    }
    // Also when the locked box dropped the queued text: no page is left to show.
    if (m_pages.empty()) {
        Hide();
    }
}

void TutorialBox::Withdraw(const int step)
{
    if (m_locked || step == kNoStep) {
        return;
    }
    std::erase_if(m_queue, [step](const Waiting& waiting) { return waiting.step == step; });
    if (!m_pages.empty() && m_step == step) {
        ShowNextText();
    }
}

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
    const float savedSize = font ? font->GetSize() : 0.0f;
    const float t = m_revealTime;
    if (m_visible && t < kGrowTime) {
        DrawBox(t / kGrowTime);
    } else if (m_visible) {
        DrawBox(1.0f);
        const Page* page = CurrentPage();
        if (page && font) {
            const int count = static_cast<int>(page->size());
            int before = 0;
            int lastText = -1;
            for (int i = 0; i < count && before < m_charsShown; ++i) {
                const std::string& line = (*page)[static_cast<size_t>(i)];
                const size_t shown = static_cast<size_t>(m_charsShown - before);
                font->Print(m_left + 1.0f, LineTop(i, count), line.substr(0, shown).c_str());
                before += static_cast<int>(line.size());
                lastText = line.empty() ? lastText : i;
            }
            if (HasMorePages() && m_charsShown >= PageLength(*page) && lastText >= 0) {
                const std::string& line = (*page)[static_cast<size_t>(lastText)];
                font->Print(m_left + 1.0f + font->GetTextWidth(line) * kColumnsPerWidth, LineTop(lastText, count),
                            kMoreSign);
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

bool TutorialBox::OnMouseButton(const bool down)
{
    // Only a press on the box (or its Close) is the box's: one on the zoo around it walks there,
    // as the welcome asks, and leaves the page as it is.
    const bool onBox = m_visible && (IsUnderMouse() || (m_closeButton && m_closeButton->IsMouseOver()));
    if (down) {
        m_pressTaken = onBox || IsJustClosedUnderMouse();
        m_pressBlind = IsJustTurned();
    }
    const bool taken = m_pressTaken || onBox;
    const bool blind = m_pressBlind || IsJustTurned();
    if (!down) {
        m_pressTaken = false;
        m_pressBlind = false;
    }
    if (!m_visible || !taken) {
        return taken;
    }
    if (blind) {
        return true;
    }
    if (m_closeButton && m_closeButton->IsMouseOver()) {
        m_closeButton->OnMouseButton(down, MouseModifiers{});
    } else if (!down && IsUnderMouse()) {
        TutorialBoxNext();
    }
    return true;
}

bool TutorialBox::IsUnderMouse() const
{
    return IsInCells(GetMouseX(), GetMouseY(), m_top, m_left, m_right - m_left, m_bottom - m_top);
}

bool TutorialBox::IsJustClosedUnderMouse() const
{
    const double since = Engine::Instance()->GetTime() - m_closedByItselfTime;
    return since >= 0.0 && since <= kClickAfterTurnTime && IsUnderMouse();
}

bool TutorialBox::IsJustTurned() const
{
    const double since = Engine::Instance()->GetTime() - m_turnedByItselfTime;
    return m_visible && since >= 0.0 && since <= kClickAfterTurnTime;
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
    return true;
}

void TutorialBox::Clear()
{
    if (m_locked) {
        return;
    }
    m_pages.clear();
    m_queue.clear();
    m_step = kNoStep;
    m_pageIndex = 0;
    Hide();
    m_closedByItselfTime = -1.0e9;
    m_turnedByItselfTime = -1.0e9;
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
    record->SetTutorialFlag(hintId);
    TutorialBox::Instance()->AddText(text);
    return true;
}

} // namespace Tovu
