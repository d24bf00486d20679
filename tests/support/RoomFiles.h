#pragma once

// Room and level files for tests that load levels through the level server.

#include "core/base/RCPtr.h"

#include <string>

namespace Tovu
{
class Level;
}

namespace TovuTest
{

class TempDir;

// An empty composite scene: rooms load without any mesh.
inline const char* EmptyScene() { return "// File version\n1\n0\n"; }

inline std::string LightingFile() { return "1\n1\n1\n1\n1\n0\n1\n0\n0.1\n0.2\n0.3\n1\n0.4\n0.5\n0.6\n1\n0.7\n0.8\n0.9\n1\n"; }

// Writes the one empty room "out.room" (with "room.lite" and "empty.comp") into the folder, and
// returns the text of a level of that room with the player's avatar.
std::string WriteAvatarRoom(const TempDir& folder);

// A "game_objects" entry of a level file.
std::string GameObjectEntry(int id, const std::string& type, int room, const std::string& body);
// A level file's entry (its worker's name line, then its body) added to the level in play now,
// through the level server's simple factory; false when it is refused.
bool AddEntryToLevelInPlay(const std::string& entry);
// A portal's body: a sphere at (x, 0, z) of radius r, and the destination's id.
std::string PortalBody(float x, float z, float r, int destination);
// A portal destination's body: at (x, 0, z), turned yRot about y.
std::string DestinationBody(float x, float z, float yRot);

// Writes and loads "<name>.lvl" from the folder (which must be the file root) as the level
// server's current level: three empty rooms, room 0 current. Portal 10 in room 0 at (0, 0, -10),
// radius 1.5, leads to destination toRoom2 (22 unless given: in room 2 at (5, 0, 3), turned
// 180); portal 12 in room 2 at (0, 0, 10) back to destination 20 in room 0 at (0, 0, -6).
// The portal types must be registered. Null when the level does not load.
Tovu::RCPtr<Tovu::Level> LoadThreePortalRooms(const TempDir& folder, const std::string& name, int toRoom2 = 22);

} // namespace TovuTest
