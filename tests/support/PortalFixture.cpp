/*
 * Prepares the engine for portal tests and undoes it again, with the base fixture set up first and
 * torn down last.
 */
#include "support/PortalFixture.h"

#include "runtime/Engine.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "world/levels/Portal.h"
#include "world/objects/PortalDestination.h"

using namespace Tovu;

namespace TovuTest
{

void PortalFixture::SetUp()
{
    EngineTest::SetUp();
    RegisterSceneComponentTypes();
    Portal::Register();
    PortalDestination::Register();
    sound = new RecordingSoundPlayer;
    Engine::Instance()->SetSoundPlayer(sound);
    Engine::Instance()->ClearGameObjects();
}

void PortalFixture::TearDown()
{
    // The recorder is detached before the objects are cleared, so clearing them cannot add sounds
    // to it.
    Engine::Instance()->SetSoundPlayer(nullptr);
    Engine::Instance()->ClearGameObjects();
    EngineTest::TearDown();
}

} // namespace TovuTest
