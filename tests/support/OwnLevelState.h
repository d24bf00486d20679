#pragma once

#include "core/base/RCPtr.h"
#include "world/play/EngineRunningBase.h"
#include "world/levels/Level.h"

namespace TovuTest
{

// The running state over a level made by the test rather than one of the level server.
class OwnLevelState : public Tovu::EngineRunningBase
{
public:
    // The level becomes this state's, its current room is entered (each object gets the level
    // and OnEnterRoom) and platforms are found, as StartLevel does.
    void Use(const Tovu::RCPtr<Tovu::Level>& level)
    {
        m_level = level;
        SetRoom(level->GetCurrentRoomId());
        FindPlatforms();
    }
};

} // namespace TovuTest
