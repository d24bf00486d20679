#include "game/online/ZooDownload.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/state/GameState.h"
#include "core/base/ReportError.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "zoo/items/BoxMap.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/record/ZooSession.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/ZooText.h"

namespace Tovu
{

namespace
{

constexpr const char* kRefusal = "Refused file name in downloaded zoo: ";
constexpr const char* kMemoryName = "downloaded data";

bool OpenLevelText(File* file, const std::string& levelText)
{
    file->GetMemImpl()->SetBuffer(levelText);
    return file->OpenRead(kMemoryName, false, true);
}

} // namespace

RCPtr<LevelFactorySimple> ReadDownloadedZoo(const std::string& levelText)
{
    const UntrustedNames guard(kRefusal);
    return ReadZooText(levelText, kMemoryName, kMaxDownloadedWorkers);
}

bool CheckDownloadedZoo(const std::string& levelText) { return static_cast<bool>(ReadDownloadedZoo(levelText)); }

bool PlayDownloadedZoo(const std::string& levelText)
{
    if (!CheckDownloadedZoo(levelText)) {
        ReportError("Failed to load level.");
        return false;
    }
    const UntrustedNames guard(kRefusal);
    File file(true, File::IMPL_MEM);
    OpenLevelText(&file, levelText);
    GetZooSession().Start();
    LevelServer* server = LevelServer::Instance();
    server->ClearCache();
    server->ResetFactory();
    int answer;
    do {
        answer = server->LoadStep(&file, "downloaded-data", 0, false);
    } while (answer == LevelFactory::STEP_MORE);
    if (answer != LevelFactory::STEP_DONE || !GetPlayerObject(0)) {
        file.ReportError("Failed to load level.");
        return false;
    }
    // Only a zoo that built replaces the players: the loaders never read the records.
    Engine* engine = Engine::Instance();
    GameState* records = engine->GetGameState();
    records->ClearPlayerInfos();
    PetPlayerInfo* visitor = new PetPlayerInfo(0, "game over", false, false);
    visitor->SetNoSave(true);
    records->AddPlayerInfo(visitor);
    BuildCollisionMaps();
    engine->ResetGame(false);
    engine->ChangeState("pet-main", Engine::CHANGE_NOW);
    return true;
}

} // namespace Tovu
