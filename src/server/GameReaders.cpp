#include "server/GameReaders.h"

#include "core/files/File.h"
#include "core/files/StringTable.h"
#include "game/play/GameTypes.h"
#include "game/online/ZooDownload.h"
#include "runtime/DataArchive.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "server/UploadChecks.h"
#include "server/ZooCheckers.h"
#include "world/levels/LevelFactorySimple.h"
#include "zoo/pets/LevelWorkerAddPet.h"

#include <cstdio>
#include <mutex>

namespace Tovu
{

namespace
{

std::mutex& ReaderMutex()
{
    static std::mutex readerMutex;
    return readerMutex;
}

// The kind a pet's meshes name: "rabbit-body-1" is a rabbit. A pet at its first stage has not
// hatched: the game shows and counts it as an egg.
std::string KindOf(const PetEntry& entry)
{
    if (entry.stageNames.empty() || entry.stageNames.back().empty() || entry.GetStartStage() == 0) {
        return "egg";
    }
    const std::string& mesh = entry.stageNames.back().front();
    return mesh.substr(0, mesh.find('-'));
}

} // namespace

bool PrepareGameReaders(const std::string& gameData)
{
    File::SetRoot(gameData + "/", "/");
    RegisterDefaultSettings();
    RegisterSceneComponentTypes();
    RegisterGameTypes();
    Engine* engine = Engine::Instance();
    // Fonts load without a renderer: their textures go nowhere.
    if (!engine->LoadConfig("game.cfg") || !OpenConfiguredDataArchive() || !StringTable::Load("english.txt") ||
        !engine->LoadFonts()) {
        std::fprintf(stderr, "The game's data folder %s lacks the game's settings, strings or fonts\n", gameData.c_str());
        return false;
    }
    return true;
}

ZooVerdict IsZooTheGameLoads(const std::string& level)
{
    if (level.empty() || level.size() > kMaxZooBytes) {
        return ZOO_REFUSED;
    }
    return CheckInZooChecker(level);
}

std::vector<ZooPet> ReadZooPets(const std::string& level)
{
    std::vector<ZooPet> pets;
    const std::lock_guard<std::mutex> lock(ReaderMutex());
    const RCPtr<LevelFactorySimple> factory = ReadDownloadedZoo(level);
    if (!factory) {
        return pets;
    }
    for (const RCPtr<LevelWorker>& worker : factory->GetWorkers()) {
        const auto* pet = dynamic_cast<const LevelWorkerAddPet*>(worker.GetPtr());
        // Dead and eaten pets stay in the zoo's file but not in the zoo.
        if (pet && pet->GetEntry().MakesPet()) {
            const PetEntry& entry = pet->GetEntry();
            pets.push_back(ZooPet{entry.hasName != 0 ? entry.name : std::string(), KindOf(entry)});
        }
    }
    return pets;
}

} // namespace Tovu
