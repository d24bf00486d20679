/*
 * Starts the upload of player 0's zoo and picture on entry and shows how each is going.
 * OnlineManager holds the outcomes; this screen polls it each update and turns them into text
 * lines, which Draw2d prints. Input leaves only after a press and a release that both happened
 * here.
 */
#include "game/online/EsPetUpload.h"

#include "core/files/Localise.h"
#include "game/online/OnlineManager.h"
#include "gui/elements/ScreenStyle.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "zoo/record/GameScreens.h"
#include "zoo/record/PetPlayerInfo.h"

namespace Tovu
{

bool EsPetUpload::Load() { return true; }

void EsPetUpload::SetActive(const bool active)
{
    if (!active) {
        return;
    }
    // Only what is pressed here counts: the release of the click that opened the screen does
    // not take the player straight back.
    m_pressed = false;
    m_keyDown = false;
    PetPlayerInfo* player = GetPetPlayerInfo(0);
    OnlineManager::Instance()->UploadZoo(player);
    OnlineManager::Instance()->UploadPicture(player, 0);
    // Told once here, so the lines are filled before the first update.
    TellOutcomes();
}

void EsPetUpload::Draw()
{
    DrawScreenStyleBackground();
    DrawScreenStyleForeground();
}

void EsPetUpload::Update()
{
    OnlineManager::Instance()->Update();
    TellOutcomes();
}

void EsPetUpload::TellOutcomes()
{
    const OnlineManager* online = OnlineManager::Instance();
    // The zoo: sending, sent or failed; the picture the same, or none to send.
    static const char* const ZOO_TEXTS[] = {"$$$20", "$$$18", "$$$19", "$$$20"};
    // Both tables are indexed by the outcome's value, so their order must follow the enumerators
    // of OnlineManager's upload outcomes.
    static const char* const PICTURE_TEXTS[] = {"$$$33", "$$$30", "$$$31", "$$$32"};
    m_lines[0] = Localise(ZOO_TEXTS[online->GetUploadOutcome(OnlineManager::ZOO_UPLOAD)]);
    m_lines[1] = Localise(PICTURE_TEXTS[online->GetUploadOutcome(OnlineManager::PICTURE_UPLOAD)]);
    m_lines[2] = Localise("$$$34");
    // The same lines as one string, for GetMessage; Draw2d prints them singly to leave a free row
    // before the last.
    m_message = m_lines[0] + "\n" + m_lines[1] + "\n" + m_lines[2];
}

void EsPetUpload::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    TextWriter* writer = Engine::Instance()->GetTextWriter();
    writer->PrintCentre(8.0f, m_lines[0].c_str());
    writer->PrintCentre(9.0f, m_lines[1].c_str());
    writer->PrintCentre(11.0f, m_lines[2].c_str());
    DrawScreenStyleOverlayForeground();
}

// Both halves of the click are needed: a release with no press since entry does nothing. OnKey
// keeps the same rule with a flag of its own, so a key's release does not complete a mouse press.
void EsPetUpload::OnMouseButton(const bool down, const MouseModifiers /*modifiers*/)
{
    if (down) {
        m_pressed = true;
    } else if (m_pressed) {
        BackToPause();
    }
}

void EsPetUpload::OnKey(const int, const bool down)
{
    if (down) {
        m_keyDown = true;
    } else if (m_keyDown) {
        BackToPause();
    }
}

void EsPetUpload::BackToPause() { Engine::Instance()->ChangeState(GameScreen::PET_PAUSED, StateChange::NOW); }

} // namespace Tovu
