/*
 * Builds a zoo in play around the shared Engine: states, one player record, strings and models are
 * set up before a test loads its pets. Frames then alternates a zoo frame with delivery of the due
 * messages, and the other helpers read the outcome from the hint box, statistics, camera, workers
 * or a save. The tear-down undoes the Engine's registrations, because the Engine outlives the
 * test.
 */
#include "support/LifeFixture.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/state/GameState.h"
#include "core/base/Random.h"
#include "core/files/StringTable.h"
#include "game/play/EsPetMain.h"
#include "runtime/Engine.h"
#include "runtime/EngineState.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/view/PetCamera.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Tovu;

namespace TovuTest
{

void LifeZooTest::SetUp()
{
    PetZooTest::SetUp();
    play = new EsPetMain;
    gameOver = new EngineState;
    running = new EngineState;
    UsePetSettings("pet-nif-update-time 0\n");
    Engine* const engine = Engine::Instance();
    engine->AddState("pet-main", play.GetPtr());
    engine->AddState("pet-game-over", gameOver.GetPtr());
    engine->ChangeStateTo(running, Engine::CHANGE_NOW);
    // Old records are cleared first, so the new one is the only player's record.
    engine->GetGameState()->ClearPlayerInfos();
    engine->GetGameState()->AddPlayerInfo(new PetPlayerInfo(0, "keeper", false, false));
    Write("english.txt", "11\n1\n58=%d%n %s laid an egg\n");
    Write("grave1.comp", CompFile({{"crate.leaf", {0, 0, 0, 0, 0, 0}}}));
    Write("grave2.comp", CompFile({{"crate.leaf", {0, 0, 0, 0, 0, 0}}}));
    ASSERT_TRUE(StringTable::Load("english.txt"));
    // A fixed seed gives each test the same start in the random sequence.
    SeedRand(1);
}

void LifeZooTest::TearDown()
{
    Engine* const engine = Engine::Instance();
    // A game over's fade runs out (to the game-over state), or no state could be switched to now.
    while (engine->IsInTransition()) {
        Step(1.0);
        engine->UpdateFade();
        engine->PopColour();
    }
    engine->SwitchState(nullptr);
    // Registering null under both names replaces this test's states there.
    engine->AddState("pet-main", nullptr);
    engine->AddState("pet-game-over", nullptr);
    engine->GetGameState()->ClearPlayerInfos();
    // Messages still queued are dropped, so they are not delivered during a later test.
    engine->ClearMessageQueue();
    TutorialBox::Instance()->Unlock();
    PetZooTest::TearDown();
}

void LifeZooTest::LoadLife(const std::vector<PetSpec>& pets, const std::string& entries)
{
    std::string all;
    for (const PetSpec& pet : pets) {
        all += PetEntryText(pet);
    }
    testing::internal::CaptureStdout();
    // The crate's entry comes last, after the pets and extra entries. Only the load's output is
    // captured; the new game starts after the zoo exists.
    LoadZoo(all + entries + BlockEntry(100, 0, 0, -5));
    loadConsole = testing::internal::GetCapturedStdout();
    play->OnNewGame();
}

void LifeZooTest::Frames(const int n, const double dt)
{
    for (int i = 0; i < n; ++i) {
        Frame(dt);
        Engine::Instance()->DeliverDueMessages();
    }
}

GameObject* LifeZooTest::Crate() { return Engine::Instance()->GetGameObjectAs<GameObject>(100).GetPtr(); }

std::string LifeZooTest::AsShown(std::string text)
{
    // Without an "@" the text is a single page and its end is used. "Hi*@Bye" has its "@" at 3 and
    // "*" at 2, giving "Hi@Bye"; a "*" elsewhere stays.
    const size_t end = std::min(text.find('@'), text.size());
    if (end > 0 && text[end - 1] == '*') {
        text.erase(end - 1, 1);
    }
    return text;
}

void LifeZooTest::PassSoundRests()
{
    Step(1.0e4);
}

std::string LifeZooTest::BoxText()
{
    std::string text;
    for (const TutorialBox::Page& page : TutorialBox::Instance()->GetPages()) {
        // The separator goes before each page once there is text: pages {"Feed", "it"} and
        // {"Done"} give "Feed it@Done". An empty first page therefore adds no "@".
        text += text.empty() ? "" : "@";
        std::string shown;
        for (const std::string& line : page) {
            shown += (shown.empty() ? "" : " ") + line;
        }
        text += shown;
    }
    return text;
}

int LifeZooTest::Stat(const Statistic statistic) { return GetPetPlayerInfo(0)->GetStat(statistic); }

size_t LifeZooTest::NumWorkers()
{
    return dynamic_cast<LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr())->GetWorkers().size();
}

std::string LifeZooTest::SavedZoo()
{
    File file(false, File::IMPL_MEM);
    // A failed open or save is recorded as a test failure, but the buffer is still returned.
    EXPECT_TRUE(file.OpenWrite("zoo.txt", 11, false, true, true));
    EXPECT_TRUE(LevelServer::Instance()->SaveFactory(&file));
    return file.GetMemImpl()->GetBuffer();
}

int LifeZooTest::CameraTargetId()
{
    PetCamera* const camera = GetPetCamera(0);
    // A missing camera gives a null target, so it also ends as 0.
    const RCPtr<GameObject> target = camera ? camera->GetTarget() : nullptr;
    return target ? target->GetId() : 0;
}

} // namespace TovuTest
