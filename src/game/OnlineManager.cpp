/*
 * Counts the requests made of the online link and keeps the last id and picture number; the player
 * records passed in are not read.
 */
#include "game/OnlineManager.h"

#include "zoo/Screenshot.h"

namespace Tovu
{

OnlineManager* OnlineManager::Instance()
{
    static OnlineManager manager;
    return &manager;
}

void OnlineManager::Update() { ++m_calls.update; }

void OnlineManager::RequestPlayerId(PetPlayerInfo* /*player*/) { ++m_calls.requestPlayerId; }

void OnlineManager::SetOnlineId(const int id)
{
    ++m_calls.setOnlineId;
    m_calls.lastOnlineId = id;
}

void OnlineManager::SendStats(PetPlayerInfo* /*player*/) { ++m_calls.sendStats; }

void OnlineManager::UploadPicture(PetPlayerInfo* /*player*/, const int n)
{
    ++m_calls.uploadPicture;
    m_calls.lastPicture = n;
}

// Passes a finished picture on to the manager, where it counts as an upload.
void OnPictureTaken(PetPlayerInfo* record, const int n) { OnlineManager::Instance()->UploadPicture(record, n); }

} // namespace Tovu
