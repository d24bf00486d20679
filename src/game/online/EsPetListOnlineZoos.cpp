/*
 * Shows the server's zoos as pages of buttons and starts the download of the one clicked. Entering
 * the screen builds the fixed buttons and asks OnlineManager for the list; the reply comes back
 * through SetZooList, which keeps the document and rebuilds the buttons from it. A click runs a
 * DownloadCommand, which leads to RequestDownload, and the reply ends in OnDownloadReply. The
 * window from m_first to m_last says which entries are on the page, and m_downloadPending decides
 * whether a download's reply still counts.
 */
#include "game/online/EsPetListOnlineZoos.h"

#include "core/files/Localise.h"
#include "core/base/StringUtils.h"
#include "game/online/OnlineManager.h"
#include "game/online/ZooDownload.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/ScreenStyle.h"
#include "net/OnlineTasks.h"
#include "render/text/FontManager.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"

#include <algorithm>

namespace Tovu
{

namespace
{

constexpr const char* kFont = "cheri-1.0";
constexpr float kOffPage = 20.0f;
constexpr float kButtonWidth = 4.0f;
constexpr float kSlideSeconds = 0.2f;

// Control bytes go first, so they do not use up the 32 bytes. With a two-byte character at bytes
// 31 and 32, label[32] is a continuation byte, the cut moves back to 31, and the label keeps 31
// bytes.
std::string CleanLabel(const std::string& text)
{
    std::string label;
    for (const char c : text) {
        if (!IsControlByte(c)) {
            label += c;
        }
    }
    if (label.size() > EsPetListOnlineZoos::MAX_LABEL_BYTES) {
        std::size_t cut = EsPetListOnlineZoos::MAX_LABEL_BYTES;
        // Back to the start of a UTF-8 character, so no character is cut in two.
        while (cut > 0 && (static_cast<unsigned char>(label[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        label.resize(cut);
    }
    return label;
}

void BackToMainMenu() { Engine::Instance()->ChangeState("pet-main-menu", Engine::CHANGE_NOW); }

void PreviousPage()
{
    if (EsPetListOnlineZoos* screen = GetZooListScreen()) {
        screen->PageUp();
    }
}

void NextPage()
{
    if (EsPetListOnlineZoos* screen = GetZooListScreen()) {
        screen->PageDown();
    }
}

} // namespace

// Children count from 0, so this is the second child of the document's second child; ReadZooList
// reads its entries from the same place.
bool HoldsZooList(const XmlNode& document)
{
    return StringsEqual(document.GetChild(1).GetChild(1).GetName(), OnlineProtocol::ZOOS);
}

std::vector<OnlineZoo> ReadZooList(const XmlNode& document)
{
    std::vector<OnlineZoo> zoos;
    if (!HoldsZooList(document)) {
        return zoos;
    }
    const XmlNode node = document.GetChild(1).GetChild(1);
    // The limit counts the zoos accepted, not the entries looked at, so skipped entries take no
    // room from good ones.
    for (int i = 0; i < node.GetChildCount() && static_cast<int>(zoos.size()) < EsPetListOnlineZoos::MAX_ZOOS; ++i) {
        const XmlNode entry = node.GetChild(i);
        const std::string* id = entry.GetChild(0).GetText(0);
        const std::string* label = entry.GetChild(1).GetText(0);
        // A missing id gives the same -1 as one that does not parse, so a single test below covers
        // both.
        const int zooId = id ? ParseOnlineId(*id) : -1;
        if (zooId == -1 || !label) {
            continue;
        }
        zoos.push_back(OnlineZoo{zooId, CleanLabel(*label)});
    }
    return zoos;
}

bool DownloadCommand::Do()
{
    PetCommand::Do();
    if (EsPetListOnlineZoos* screen = GetZooListScreen()) {
        screen->RequestDownload(m_zooId);
    }
    return false;
}

// Null also when the state registered under that name is of another type, so callers test the
// result before use.
EsPetListOnlineZoos* GetZooListScreen()
{
    return dynamic_cast<EsPetListOnlineZoos*>(Engine::Instance()->GetState("pet-list-zoos").GetPtr());
}

bool EsPetListOnlineZoos::Load() { return true; }

void EsPetListOnlineZoos::SetActive(const bool active)
{
    EngineStateText::SetActive(active);
    if (!active) {
        // The request itself is not cancelled here. Its reply finds the flag down and is dropped,
        // and until it has ended RequestDownload starts no other.
        m_downloadPending = false;
        return;
    }
    // The page goes back to the start before BuildGui, because ShowPageButtons reads m_first
    // there. With no entries yet, neither arrow is shown until a list arrives.
    m_first = 0;
    m_last = PAGE;
    BuildGui();
    m_message.clear();
    OnlineManager::Instance()->RequestZooList();
}

void EsPetListOnlineZoos::BuildGui()
{
    m_gui = new GuiComposite;
    // The menu and the entries belong to the composite just replaced; they are dropped with it, so
    // GetNumZoos is 0 until BuildZooList fills them again.
    m_zooMenu = nullptr;
    m_entries.clear();
    struct Button
    {
        const char* file;
        float left;
        GuiCallback action;
    };
    // Back in the middle of the screen's 24 columns, the page arrows at its two edges.
    const Button buttons[] = {
        {"pool-options-back-button.txt", 12.0f - 0.5f * kButtonWidth, &BackToMainMenu},
        {"more1.txt", 0.0f, &PreviousPage},
        {"more2.txt", 24.0f - kButtonWidth, &NextPage},
    };
    Font* font = FontManager::Instance()->GetFont(kFont);
    for (const Button& b : buttons) {
        const RCPtr<GuiTextButton> button = LoadTextButton(b.file, font);
        if (!button) {
            return;
        }
        button->SetSize(kButtonWidth, 2.0f);
        // SetPos takes the row before the column: all three stand on row 12, Back over columns 10
        // to 14 and the arrows over 0 to 4 and 20 to 24.
        button->SetPos(12.0f, b.left);
        button->SetCallback(b.action);
        m_gui->AddChild(button);
    }
    ShowPageButtons();
}

void EsPetListOnlineZoos::SetZooList(const XmlNode& document)
{
    // The document is kept after the buttons are built, since RequestDownload looks up the clicked
    // zoo's label in it.
    m_document = document;
    // Cleared before the build, which may put up a message of its own about this reply.
    m_message.clear();
    BuildZooList();
}

void EsPetListOnlineZoos::OnZooListFailed() { m_message = Localise("$$$35"); }

void EsPetListOnlineZoos::BuildZooList()
{
    BuildGui();
    // BuildGui has already emptied the entries, so no zoos of an earlier list stay beside this
    // message.
    if (!HoldsZooList(m_document)) {
        m_message = Localise("$$$112");
        return;
    }
    Font* font = FontManager::Instance()->GetFont(kFont);
    m_zooMenu = new GuiMenu;
    m_zooMenu->SetFont(font);
    int onPage = 0;
    const std::vector<OnlineZoo> zoos = ReadZooList(m_document);
    if (zoos.empty()) {
        m_message = Localise("$$$36");
    }
    for (int i = 0; i < static_cast<int>(zoos.size()); ++i) {
        const RCPtr<GuiTextButton> button = LoadTextButton("pool-player-button.txt", font);
        if (!button) {
            break;
        }
        button->SetSize(10.0f, 2.0f);
        button->SetText(zoos[static_cast<std::size_t>(i)].label);
        button->SetCommand(new DownloadCommand(zoos[static_cast<std::size_t>(i)].id));
        // The button sits in a holder because SlidePage moves entries with SendTo, which is called
        // on the GuiSendable.
        const RCPtr<GuiSendable> holder = new GuiSendable;
        holder->AddChild(button);
        // With m_first at 4, zoos 4 to 7 take rows 0, 2, 4 and 6 of the menu, since onPage counts
        // only those shown. The others wait at row 20 until SlidePage places them.
        if (i >= m_first && i < m_last) {
            holder->SetPos(2.0f * static_cast<float>(onPage++), 0.0f);
        } else {
            holder->SetPos(kOffPage, 0.0f);
        }
        m_zooMenu->AddChild(holder);
        // Menu and vector share the holder. Entry i is zoo i of the list, which the paging relies
        // on.
        m_entries.push_back(holder);
    }
    m_zooMenu->SetPos(3.0f, 7.5f);
    m_gui->AddChild(m_zooMenu);
    ShowPageButtons();
}

// With 6 zoos and m_first at 0, the next button shows, as 0 + 4 < 6, and the previous one does
// not. On the second page, m_first is 4 and it is the other way round.
void EsPetListOnlineZoos::ShowPageButtons()
{
    // Built in the order back, previous, next; a file that did not load leaves the rest out.
    if (m_gui && m_gui->GetNumChildren() > 1) {
        m_gui->GetChild(1)->SetVisible(m_first > 0);
    }
    if (m_gui && m_gui->GetNumChildren() > 2) {
        m_gui->GetChild(2)->SetVisible(m_first + PAGE < GetNumZoos());
    }
}

GuiSendable* EsPetListOnlineZoos::GetEntry(const int i) const
{
    return i >= 0 && i < GetNumZoos() ? m_entries[static_cast<std::size_t>(i)].GetPtr() : nullptr;
}

// The old window is noted before m_first and m_last change, as SlidePage needs both. The old page
// leaves to the right and the earlier one comes in from the left.
void EsPetListOnlineZoos::PageUp()
{
    if (GetNumZoos() <= PAGE || m_first == 0) {
        return;
    }
    const int oldFirst = m_first;
    const int oldLast = m_last;
    m_first = std::max(m_first - PAGE, 0);
    m_last = m_first + PAGE;
    SlidePage(oldFirst, oldLast, m_first, m_last, kOffPage);
    ShowPageButtons();
}

void EsPetListOnlineZoos::PageDown()
{
    if (GetNumZoos() <= PAGE || m_first + PAGE >= GetNumZoos()) {
        return;
    }
    const int oldFirst = m_first;
    const int oldLast = m_last;
    // m_last may pass the number of zoos: with 10 of them the third page runs from 8 to 12, and
    // SlidePage stops at entry 9.
    m_first += PAGE;
    m_last += PAGE;
    SlidePage(oldFirst, oldLast, m_first, m_last, -kOffPage);
    ShowPageButtons();
}

// The distance is the column the old page is sent to; the new page starts at its opposite. The
// menu stands at column 7.5, so 20 puts a button at 27.5, past the 24 columns, and -20 puts it at
// -12.5, which with its width of 10 ends left of column 0.
void EsPetListOnlineZoos::SlidePage(const int oldFirst, const int oldLast, const int newFirst,
                                    const int newLast, const float distance)
{
    // The old page leaves from its page places, not from where a slide still under way has
    // them: a quick second press would otherwise leave it on the screen.
    for (int i = oldFirst, k = 0; i < oldLast && i < GetNumZoos(); ++i, ++k) {
        m_entries[static_cast<std::size_t>(i)]->SendTo(distance, 2.0f * static_cast<float>(k), kSlideSeconds);
    }
    for (int i = newFirst, k = 0; i < newLast && i < GetNumZoos(); ++i, ++k) {
        GuiSendable* entry = m_entries[static_cast<std::size_t>(i)].GetPtr();
        // Set first, because the entry may be at its waiting row or wherever an earlier slide left
        // it. SetPos takes row then column, while SendTo takes column then row.
        entry->SetPos(2.0f * static_cast<float>(k), -distance);
        entry->SendTo(0.0f, 2.0f * static_cast<float>(k), kSlideSeconds);
    }
}

void EsPetListOnlineZoos::RequestDownload(const int zooId)
{
    // One download at a time; one still on its way from an earlier visit must end first, or
    // its zoo would be played in place of this one.
    if (m_downloadPending || OnlineManager::Instance()->CountRequests(OnlineManager::DOWNLOAD) > 0) {
        return;
    }
    m_downloadPending = true;
    m_downloadLabel.clear();
    for (const OnlineZoo& zoo : ReadZooList(m_document)) {
        // Labels are found by id in the kept list. Should an id appear twice, the last label wins;
        // an id that is not listed leaves the label empty.
        m_downloadLabel = zoo.id == zooId ? zoo.label : m_downloadLabel;
    }
    OnlineManager::Instance()->RequestZooDownload(zooId);
}

void EsPetListOnlineZoos::OnDownloadReply(const std::string* levelText)
{
    // Lowered whatever the outcome, so after a failure another zoo can be clicked.
    m_downloadPending = false;
    if (!levelText) {
        m_message = Localise("$$$111");
    } else if (!PlayDownloadedZoo(*levelText, m_downloadLabel)) {
        m_message = Localise("$$$110");
        Engine::Instance()->ReportError("The downloaded zoo was refused: it is not one the game loads, so it was not played");
    }
}

void EsPetListOnlineZoos::Draw()
{
    DrawScreenStyleBackground();
    DrawScreenStyleForeground();
}

// Polling the replies can lead back into this object, through SetZooList, OnZooListFailed or
// OnDownloadReply.
void EsPetListOnlineZoos::Update() { OnlineManager::Instance()->Update(); }

void EsPetListOnlineZoos::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    if (m_gui) {
        m_gui->DrawAndUpdate();
    }
    if (!m_message.empty()) {
        // Where the first zoos would stand, or above them when they stand there.
        Engine::Instance()->GetTextWriter()->PrintCentre(GetNumZoos() > 0 ? 2.0f : 5.0f, m_message.c_str());
    }
    DrawScreenStyleOverlayForeground();
}

void EsPetListOnlineZoos::OnMouseMove(const int x, const int y)
{
    if (m_gui) {
        m_gui->OnMouseMove(x, y);
    }
}

void EsPetListOnlineZoos::OnMouseButton(const bool down, const bool ctrl, const bool shift)
{
    if (m_gui) {
        m_gui->OnMouseButton(down, ctrl, shift);
    }
}

} // namespace Tovu
