#pragma once

#include "core/maths/Colour.h"
#include "core/base/RCPtr.h"
#include "gui/elements/GuiTextButton.h"
#include "render/textures/TexturedQuad.h"

#include <deque>
#include <string>
#include <vector>

namespace Tovu
{

class Font;

// The box in the middle of the play view through which the game speaks to the player. A text
// is typed out a character a frame; '@' separates its pages and '$' its lines, and each line is
// wrapped to the box, beside the close button where the line would run under it. A page that
// another follows ends in a sign of more once it is fully shown. A page whose last line ends in
// '*' turns by itself once it has been fully shown for as long as a slow young reader takes to
// read it (ReadingTime).
// Texts that arrive while one shows wait their turn; a text that tells the player a step to do
// goes away, shown or waiting, once the step is done (Withdraw). While the box shows, a click on
// it (or its close button) shows the whole page, then turns it, then closes the box or starts
// the next text; a click elsewhere, meant for the zoo behind, is taken and does nothing.
// Locked, nothing is added or cleared.
class TutorialBox
{
public:
    using Page = std::vector<std::string>;

    static TutorialBox* Instance();

    TutorialBox();

    // The close button ("close-tutorial-button.txt") and the box picture; false after a report.
    bool Load();
    // Shows the text, or queues it while one shows; nothing while locked. A text of a step the
    // player is to do names the step (any number but kNoStep), for Withdraw.
    static constexpr int kNoStep = 0;
    void AddText(const std::string& text, int step = kNoStep);
    // The step is done: its text goes, the next one showing in its place if it showed.
    void Withdraw(int step);
    // How long a page of the text stays fully shown before it turns by itself, in seconds.
    static float ReadingTime(const std::string& text);
    // The close action: the whole page, else the next page, else the next text, else hidden.
    // Nothing while fewer than 10 characters are shown.
    void Next();
    // Once a frame: the reveal time, one more character when it is due, the page's own turn.
    void Update();
    // The growing, open or shrinking box with the page's shown characters and the close button.
    void Draw();
    // While the box shows: the close button under the mouse gets the button, else a release
    // on the box is the close action; one within half a second of the box turning by itself
    // does nothing. True when the box takes the click, press and release alike: a press on the
    // box or its Close while it shows, and one just after it closed by itself where it was. A
    // press elsewhere is the zoo's, and leaves the page as it is.
    bool OnMouseButton(bool down);
    // While the box shows, clicks the close button and answers true.
    bool PressClose();
    bool IsVisible() const { return m_visible; }
    bool IsOpen() const { return m_visible; }
    // Drops every page and queued text and hides at once; nothing while locked.
    void Clear();
    void Lock() { m_locked = true; }
    void Unlock() { m_locked = false; }
    bool IsLocked() const { return m_locked; }

    const std::vector<Page>& GetPages() const { return m_pages; }
    // The lines a page shows at most (4 in the box of the shipped settings); a longer page of a
    // text goes on over the next pages.
    int GetLinesPerPage() const;
    int GetPageIndex() const { return m_pageIndex; }
    // The page is followed by another, of the same text.
    bool HasMorePages() const;
    int GetCharsShown() const { return m_charsShown; }
    float GetRevealTime() const { return m_revealTime; }
    bool IsAutoAdvance() const { return m_autoAdvance; }
    size_t GetQueueLength() const { return m_queue.size(); }
    GuiTextButton* GetCloseButton() const { return m_closeButton.GetPtr(); }

private:
    void StartPage();
    // The text's lines, split in '$', become its pages; the last says whether another follows.
    void LayOutPages(std::vector<std::string> lines, bool pageFollows);
    // Where line <index> of a page of <count> lines is printed, in screen rows.
    float LineTop(int index, int count) const;
    // The width, in the font's units, line <index> of <count> may take: short of the close
    // button beside it, and of the sign of more when it ends a page that another follows.
    float LineWidth(int index, int count, bool withMoreSign, const Font* font) const;
    // Once the whole page shows, its time to be read begins.
    void NoteFullyShown();
    // The text showing is done with: the next one waiting shows, else the box hides.
    void ShowNextText();
    void Hide();
    bool IsUnderMouse() const;
    bool IsJustClosedUnderMouse() const;
    bool IsJustTurned() const;
    void DrawBox(float scale);
    // Null when no page shows.
    const Page* CurrentPage() const;

    std::vector<Page> m_pages;
    // For each page: another page follows it.
    std::vector<bool> m_morePages;
    int m_pageIndex = 0;
    bool m_visible = false;
    float m_revealTime = 0.0f;
    int m_charsShown = 0;
    bool m_autoAdvance = false;
    float m_autoAdvanceDelay = 5.0f;
    // The reveal time when the page was first fully shown; negative before.
    float m_fullyShownTime = -1.0f;
    // The engine's time when the box last closed by itself.
    double m_closedByItselfTime = -1.0e9;
    // The engine's time when the box last turned to a new page or text by itself.
    double m_turnedByItselfTime = -1.0e9;
    bool m_pressTaken = false;
    // The press came just after the box turned by itself: its click leaves the new page be.
    bool m_pressBlind = false;
    struct Waiting
    {
        std::string text;
        int step;
    };
    std::deque<Waiting> m_queue;
    // The step of the text showing.
    int m_step = kNoStep;
    bool m_locked = false;
    RCPtr<GuiTextButton> m_closeButton;
    TexturedQuad m_boxImage;
    Colour m_boxColour;
    float m_top;
    float m_left;
    float m_bottom;
    float m_right;
};

// The close button's click: Next on the box.
void TutorialBoxNext();
// Shows the text only the first time for the player: false when the player's hint flag is set
// already or the player has no record; otherwise sets the flag, even when the locked box drops
// the text, adds the text and answers true.
bool ShowTutorialOnce(const std::string& text, int hintId, int player);

} // namespace Tovu
