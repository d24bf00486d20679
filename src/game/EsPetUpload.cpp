/*
 * Starts the uploads of player 0's zoo and first picture on entry, then shows one message until
 * the player presses and releases a button or key. The uploads are not waited for: Update only
 * gives the online link its call each frame.
 */
#include "game/EsPetUpload.h"

#include "core/Localise.h"
#include "game/OnlineManager.h"
#include "render/TextWriter.h"
#include "runtime/Engine.h"
#include "zoo/PetPlayerInfo.h"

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
    // Cleared for the same reason: a key still held from the screen before must be pressed again
    // here.
    m_keyDown = false;
    PetPlayerInfo* player = GetPetPlayerInfo(0);
    OnlineManager::Instance()->UploadZoo(player);
    OnlineManager::Instance()->UploadPicture(player, 0);
    m_message = Localise("$$$18");
}

void EsPetUpload::Draw() {}

void EsPetUpload::Update() { OnlineManager::Instance()->Update(); }

void EsPetUpload::Draw2d() { Engine::Instance()->GetTextWriter()->PrintCentre(10.0f, m_message.c_str()); }

void EsPetUpload::OnMouseButton(const bool down, const bool, const bool)
{
    if (down) {
        m_pressed = true;
    } else if (m_pressed) {
        // A release counts only after a press seen since entry.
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

void EsPetUpload::BackToPause() { Engine::Instance()->ChangeState("pet-paused", Engine::CHANGE_NOW); }

} // namespace Tovu
