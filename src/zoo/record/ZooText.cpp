#include "zoo/record/ZooText.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelWorkerAddCharacters.h"

namespace Tovu
{

namespace
{

// The avatar of player 0 is the first character of an "add-pet-player" worker.
bool GivesTheAvatar(const LevelWorker& worker)
{
    const auto* characters = dynamic_cast<const LevelWorkerAddCharacters*>(&worker);
    return characters && std::string(worker.GetTypeName()) == "add-pet-player" && !characters->GetNames().empty();
}

} // namespace

RCPtr<LevelFactorySimple> ReadZooText(const std::string& text, const char* memoryName, const int maxEntries)
{
    File file(true, File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(text);
    if (!file.OpenRead(memoryName)) {
        return nullptr;
    }
    const RCPtr<LevelFactorySimple> factory = new LevelFactorySimple;
    int answer;
    do {
        answer = factory->LoadStep(&file);
        // The count comes first: a zoo declaring too many is refused before they are read.
        if (factory->GetNumWorkers() > maxEntries) {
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

} // namespace Tovu
