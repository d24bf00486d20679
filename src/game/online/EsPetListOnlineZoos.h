#pragma once

#include "core/base/RCPtr.h"
#include "gui/screens/EngineStateText.h"
#include "gui/elements/GuiComposite.h"
#include "gui/menus/GuiMenu.h"
#include "gui/menus/GuiSendable.h"
#include "net/XmlNode.h"
#include "zoo/view/PetCommand.h"

#include <string>
#include <vector>

namespace Tovu
{

// One zoo of the server's list, as shown.
struct OnlineZoo
{
    int id = 0;
    std::string label;
};

// The zoos of a list reply, at most MAX_ZOOS: entries lacking a text, or whose id is not a
// whole number from 1 to 2147483647, are skipped; labels lose their control bytes and are cut
// to MAX_LABEL_BYTES (at a character's start). Empty when the reply has no "zoos" node.
std::vector<OnlineZoo> ReadZooList(const XmlNode& document);
// The reply has the "zoos" node where a list reply holds it.
bool HoldsZooList(const XmlNode& document);

// "pet-list-zoos": the zoos the online server lists, as a column of buttons four at a time,
// with buttons for the previous and next four at the screen's edges (each shown only while
// there are zoos its way) and a back button to the main menu in its middle. A click on
// a zoo downloads it; the download is played only while this screen is current and waits for
// it, so a late reply cannot throw away a game started meanwhile.
//
// Its files: "pool-options-back-button.txt", "more1.txt", "more2.txt" (a file that does not
// load leaves its button and the ones after it out) and "pool-player-button.txt" for each zoo.
// A list request that failed is told in a line of its own (text 35) until a list arrives; a
// list of no zoos says so (text 36), a reply that is no list (text 112), a download that
// failed (text 111) and a downloaded zoo the game refuses (text 110) too.
class EsPetListOnlineZoos : public EngineStateText
{
public:
    static constexpr int PAGE = 4;
    static constexpr int MAX_ZOOS = 400;
    static constexpr int MAX_LABEL_BYTES = 32;

    // Nothing to load before the screen is entered; true.
    bool Load() override;
    // Entered: the three buttons, the list request, the first page, no failure told. Left: no
    // download waits.
    void SetActive(bool active) override;
    // The screen style.
    void Draw() override;
    // The online replies.
    void Update() override;
    // The style's overlay, the buttons and the message.
    void Draw2d() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton(bool down, MouseModifiers modifiers) override;

    // A list reply (whether or not the screen is current): the buttons are built anew, the
    // page stays where it was, and no failure is told any more.
    void SetZooList(const XmlNode& document);
    // A list request that failed: the screen says so.
    void OnZooListFailed();
    // The line under the buttons: what failed, or that the list is empty, else "".
    const std::string& GetMessage() const { return m_message; }
    void PageUp();
    void PageDown();
    // A click on a zoo: its download is asked for, unless one waits already.
    void RequestDownload(int zooId);
    bool IsDownloadPending() const { return m_downloadPending; }
    // The download's reply (null text: it failed or had no level): nothing waits any more, and
    // a level text is played when it checks and builds; else the screen and the error log say
    // that the zoo could not be played.
    void OnDownloadReply(const std::string* levelText);

    int GetFirst() const { return m_first; }
    GuiComposite* GetGui() const { return m_gui.GetPtr(); }
    int GetNumZoos() const { return static_cast<int>(m_entries.size()); }
    GuiSendable* GetEntry(int i) const;

private:
    void BuildGui();
    void BuildZooList();
    void SlidePage(int oldFirst, int oldLast, int newFirst, int newLast, float distance);
    // The previous and next page buttons shown only while there is a page their way.
    void ShowPageButtons();

    RCPtr<GuiComposite> m_gui;
    RCPtr<GuiMenu> m_zooMenu;
    std::vector<RCPtr<GuiSendable>> m_entries;
    XmlNode m_document;
    std::string m_message;
    int m_first = 0;
    int m_last = PAGE;
    bool m_downloadPending = false;
    // The label of the zoo whose download waits.
    std::string m_downloadLabel;
};

// A zoo button's action: the download of its zoo.
class DownloadCommand : public PetCommand
{
public:
    explicit DownloadCommand(int zooId) : m_zooId(zooId) {}
    // Asks the list screen for the download; false, so the history drops it.
    bool Do() override;

private:
    int m_zooId;
};

// The screen as registered, or null.
EsPetListOnlineZoos* GetZooListScreen();

} // namespace Tovu
