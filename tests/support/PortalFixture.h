#pragma once

#include "support/EngineTesting.h"
#include "support/RecordingSoundPlayer.h"

namespace TovuTest
{

// An engine test with the scene types and the two portal types registered, no game objects,
// and a sound player that records what portals play.
class PortalFixture : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    Tovu::RCPtr<RecordingSoundPlayer> sound;
};

} // namespace TovuTest
