#include "game/OnlineManager.h"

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

} // namespace Tovu
