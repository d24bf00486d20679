/*
 * Loads room files into the level in list order. Each room takes the level's room count as its
 * number and becomes current, so workers that run later and use the current room work in the last
 * one added.
 */
#include "world/levels/LevelWorkerAddRoom.h"

#include "core/files/File.h"
#include "core/base/StringUtils.h"
#include "world/levels/Level.h"
#include "world/levels/Room.h"

#include <climits>
#include <iostream>

namespace Tovu
{

bool LevelWorkerAddRoom::Load(File* file)
{
    int count = 0;
    if (!file->GetInteger(&count, 0, INT_MAX)) {
        file->ReportError("Expected number of rooms.");
        return false;
    }
    m_names.clear();
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file->GetDataLine(&name)) {
            file->ReportError("Expected room file name.");
            return false;
        }
        m_names.push_back(name);
    }
    return true;
}

bool LevelWorkerAddRoom::Save(File* file)
{
    file->WriteInteger(static_cast<int>(m_names.size()));
    for (const std::string& name : m_names) {
        file->WriteString(StripPath(name));
    }
    return !file->HasError();
}

bool LevelWorkerAddRoom::AddToLevel(Level* level, PlacementGrid* /*grid*/)
{
    if (m_names.empty()) {
        std::cout << "Adding a room." << std::endl;
        // Taken before AddRoom, so numbers follow on from the rooms already there: 0 in a level
        // without rooms. The factory's check of room numbers relies on this counting from 0.
        const int id = level->GetRoomCount();
        RCPtr<Room> room = new Room(id);
        // An empty room is still a room to stand in, whatever its file holds.
        room->Load("empty.room");
        level->AddRoom(room);
        level->SetCurrentRoom(id);
        std::cout << "Empty room added. Level rooms (add feature): " << level->GetRoomCount()
                  << std::endl;
        return true;
    }
    for (const std::string& name : m_names) {
        // Asked again for each name, because the room added in the round before has changed the
        // count.
        const int id = level->GetRoomCount();
        RCPtr<Room> room = new Room(id);
        // Loaded before it is added, so a room whose file fails never enters the level or becomes
        // current.
        if (!room->Load(name)) {
            return false;
        }
        level->AddRoom(room);
        level->SetCurrentRoom(id);
    }
    return true;
}

} // namespace Tovu
