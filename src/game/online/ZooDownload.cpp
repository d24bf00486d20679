#include "game/online/ZooDownload.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/state/GameState.h"
#include "core/base/ReportError.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "world/levels/LevelWorkerAddRoom.h"
#include "world/levels/Room.h"
#include "zoo/items/BoxMap.h"
#include "zoo/pets/LevelWorkerAddPet.h"
#include "zoo/pets/PetSettings.h"
#include "zoo/record/GameScreens.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/record/ZooSession.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/ZooText.h"
#include "zoo/view/TutorialBox.h"

#include <cmath>
#include <set>

namespace Tovu
{

namespace
{

constexpr const char* kRefusal = "Refused file name in downloaded zoo: ";
constexpr const char* kMemoryName = "downloaded data";

bool OpenLevelText(File* file, const std::string& levelText)
{
    file->GetMemImpl()->SetBuffer(levelText);
    return file->OpenRead(kMemoryName);
}

// The zoo travels as the text of an XML element: UTF-8, with no control byte but tab and the
// line ends.
bool IsXmlText(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') {
                return false;
            }
            ++i;
            continue;
        }
        // Two to four bytes, no shorter form of a smaller code, no surrogate, nothing past U+10FFFF.
        const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            return false;
        }
        const unsigned char second = static_cast<unsigned char>(text[i + 1]);
        const unsigned char least = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char most = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        if (second < least || second > most) {
            return false;
        }
        for (int k = 2; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// A pet as the game itself writes one: in one of its stages, of a size it can grow to.
bool IsPetTheGameWrites(const PetEntry& entry)
{
    const int stages = static_cast<int>(entry.stageNames.size());
    const bool stage = entry.currentStage >= 0 && entry.currentStage < stages;
    const bool size = std::isfinite(entry.size) && entry.size > 0.0f && entry.size <= GetPetSettings().maxSize;
    if (!stage || !size) {
        ReportError("Downloaded zoo: a pet of stage " + std::to_string(entry.currentStage) + " of " +
                    std::to_string(stages) + " or of size " + std::to_string(entry.size));
    }
    return stage && size;
}

// Every room file the worker names is one of the game's rooms, read whole: the build would fail
// on any other. A room read once under a data root is read again only under another: the data
// folder does not change while the program runs, and a zoo names the same few rooms.
bool AddsRoomsTheGameHas(const LevelWorkerAddRoom& worker)
{
    static std::set<std::string> roomsRead;
    for (const std::string& name : worker.GetNames()) {
        const std::string where = File::GetRoot() + "\n" + name;
        if (roomsRead.count(where) != 0) {
            continue;
        }
        const RCPtr<Room> room = new Room(0);
        if (!room->Load(name)) {
            return false;
        }
        roomsRead.insert(where);
    }
    return true;
}

// What a downloaded zoo holds beyond what its workers read, checked once they are read: every
// entry kept (none left out for a place or a room it cannot have), a version the game writes,
// rooms it has, pets it could have made.
bool HoldsWhatTheGameWrites(const LevelFactorySimple& factory)
{
    const int version = factory.GetFileVersion();
    if (factory.GetNumRefused() > 0 || version < 1 || version > LevelServer::FILE_VERSION) {
        ReportError("Downloaded zoo: version " + std::to_string(version) + ", " +
                    std::to_string(factory.GetNumRefused()) + " entries left out");
        return false;
    }
    for (const RCPtr<LevelWorker>& worker : factory.GetWorkers()) {
        const auto* rooms = dynamic_cast<const LevelWorkerAddRoom*>(worker.GetPtr());
        const auto* pet = dynamic_cast<const LevelWorkerAddPet*>(worker.GetPtr());
        if ((rooms && !AddsRoomsTheGameHas(*rooms)) || (pet && !IsPetTheGameWrites(pet->GetEntry()))) {
            return false;
        }
    }
    return true;
}

} // namespace

RCPtr<LevelFactorySimple> ReadDownloadedZoo(const std::string& levelText)
{
    const UntrustedNames guard(kRefusal);
    if (!IsXmlText(levelText)) {
        ReportError("Downloaded zoo: not UTF-8 text");
        return nullptr;
    }
    const RCPtr<LevelFactorySimple> factory = ReadZooText(levelText, kMemoryName, kMaxDownloadedWorkers);
    return factory && HoldsWhatTheGameWrites(*factory) ? factory : nullptr;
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
    PetPlayerInfo* visitor = new PetPlayerInfo(0, "game over");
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
    engine->ChangeState(GameScreen::PET_MAIN, StateChange::NOW);
    return true;
}

} // namespace Tovu
