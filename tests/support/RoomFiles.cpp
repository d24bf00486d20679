/*
 * Builds room and level files as text, and drives the level server with them. A level's text is
 * made of entries, each a worker's name line and then its body; the body functions feed
 * GameObjectEntry, whose result can go into a whole level file or, through AddEntryToLevelInPlay,
 * into the level already loaded.
 */
#include "support/RoomFiles.h"

#include "support/TempDir.h"
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "world/levels/LevelWorker.h"
#include "world/levels/SingleLevelWorkerFactory.h"

using namespace Tovu;

namespace TovuTest
{

std::string WriteAvatarRoom(const TempDir& folder)
{
    folder.Write("empty.comp", EmptyScene());
    folder.Write("room.lite", LightingFile());
    folder.Write("out.room", "1\nroom.lite\nempty.comp\n1\n0\n");
    // The 2 counts the entries that follow: add_room with one room file, then add-pet-player.
    return "// File version\n11\n2\nadd_room\n1\nout.room\nadd-pet-player\n1\nplayer\n";
}

bool AddEntryToLevelInPlay(const std::string& entry)
{
    auto* factory = dynamic_cast<Tovu::LevelFactorySimple*>(Tovu::LevelServer::Instance()->GetLevelFactory().GetPtr());
    // Splits at the first line break: "game_objects\n10\n..." gives the worker name "game_objects"
    // and a body starting at "10". An entry with no line break is refused.
    const std::size_t end = entry.find('\n');
    if (!factory || end == std::string::npos) {
        return false;
    }
    const Tovu::RCPtr<Tovu::LevelWorker> worker = Tovu::SingleLevelWorkerFactory::Instance()->Create(entry.substr(0, end));
    Tovu::File file(false, Tovu::File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(entry.substr(end + 1));
    // The order matters: each step runs only if the one before succeeded, so a worker that was not
    // created or did not load never reaches the factory.
    return worker && file.OpenRead("entry.txt") && worker->Load(&file) && factory->AddWorker(worker, true);
}

std::string GameObjectEntry(const int id, const std::string& type, const int room, const std::string& body)
{
    // "end" is appended directly, so a body must finish with its own line break.
    return "game_objects\n" + std::to_string(id) + "\n" + type + "\n" + std::to_string(room) + "\n" + body + "end\n";
}

std::string PortalBody(const float x, const float z, const float r, const int destination)
{
    return "// Portal b. sphere\n" + std::to_string(x) + "\n0\n" + std::to_string(z) + "\n" + std::to_string(r) +
           "\n// Portal destination ID\n" + std::to_string(destination) + "\n";
}

std::string DestinationBody(const float x, const float z, const float yRot)
{
    return std::to_string(x) + "\n0\n" + std::to_string(z) + "\n0\n" + std::to_string(yRot) + "\n0\n";
}

RCPtr<Level> LoadThreePortalRooms(const TempDir& folder, const std::string& name, const int toRoom2)
{
    folder.Write("empty.comp", EmptyScene());
    folder.Write("room.lite", LightingFile());
    folder.Write("out.room", "1\nroom.lite\nempty.comp\n1\n0\n");
    // The 5 counts one add_room and four game_objects entries. Only portal 10's target varies: a
    // toRoom2 of 99 names a destination that none of these entries defines.
    const std::string text = "// File version\n11\n5\nadd_room\n3\nout.room\nout.room\nout.room\n" +
                             GameObjectEntry(10, "portal", 0, PortalBody(0, -10, 1.5f, toRoom2)) +
                             GameObjectEntry(22, "portaldest", 2, DestinationBody(5, 3, 180)) +
                             GameObjectEntry(12, "portal", 2, PortalBody(0, 10, 1.5f, 20)) +
                             GameObjectEntry(20, "portaldest", 0, DestinationBody(0, -6, 0));
    const std::string file = name + ".lvl";
    folder.Write(file, text);
    LevelServer::Instance()->ResetFactory();
    LevelServer::Instance()->ClearCache();
    int answer = 2;
    // An answer of 2 means more loading steps remain; 1 means done, and anything else ends in
    // null.
    while (answer == 2) {
        answer = LevelServer::Instance()->LoadLevel(file, false, 4, false);
    }
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (answer != 1 || !level) {
        return nullptr;
    }
    level->SetCurrentRoom(0);
    return level;
}

} // namespace TovuTest
