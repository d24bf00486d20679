#include "game/online/ZooDownload.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/state/GameState.h"
#include "core/base/ReportError.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "world/levels/LevelWorkerAddCharacters.h"
#include "zoo/items/BoxMap.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/record/ZooSession.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/TutorialBox.h"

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

// The avatar of player 0 is the first character of an "add-pet-player" worker.
bool GivesTheAvatar(const LevelWorker& worker)
{
    const auto* characters = dynamic_cast<const LevelWorkerAddCharacters*>(&worker);
    return characters && std::string(worker.GetTypeName()) == "add-pet-player" &&
           !characters->GetNames().empty();
}

} // namespace

RCPtr<LevelFactorySimple> ReadDownloadedZoo(const std::string& levelText)
{
    const UntrustedNames guard(kRefusal);
    File file(true, File::IMPL_MEM);
    if (!OpenLevelText(&file, levelText)) {
        return nullptr;
    }
    const RCPtr<LevelFactorySimple> factory = new LevelFactorySimple;
    int answer;
    do {
        answer = factory->LoadStep(&file);
        // The count comes first: a zoo declaring too many is refused before they are read.
        if (factory->GetNumWorkers() > kMaxDownloadedWorkers) {
            return nullptr;
        }
    } while (answer == LevelFactory::STEP_MORE);
    if (answer != LevelFactory::STEP_DONE) {
        return nullptr;
    }
    bool room = false;
    bool avatar = false;
    for (const RCPtr<LevelWorker>& worker : factory->GetWorkers()) {
        room = room || std::string(worker->GetTypeName()) == "add_room";
        avatar = avatar || GivesTheAvatar(*worker);
    }
    return room && avatar ? factory : nullptr;
}

bool CheckDownloadedZoo(const std::string& levelText) { return static_cast<bool>(ReadDownloadedZoo(levelText)); }

bool PlayDownloadedZoo(const std::string& levelText, const std::string& label)
{
    if (!CheckDownloadedZoo(levelText)) {
        ReportError("Failed to load level.");
        return false;
    }
    const UntrustedNames guard(kRefusal);
    File file(true, File::IMPL_MEM);
    OpenLevelText(&file, levelText);
    GetZooSession().Start();
    GetZooSession().visiting = true;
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
    if (!label.empty()) {
        // The label comes from the server: the box's page, line and turn marks are not its own.
        std::string whose = label;
        std::erase_if(whose, [](const char c) { return c == '@' || c == '$' || c == '*'; });
        TutorialBox::Instance()->AddText(whose);
    }
    engine->ChangeState("pet-main", Engine::CHANGE_NOW);
    return true;
}

} // namespace Tovu
