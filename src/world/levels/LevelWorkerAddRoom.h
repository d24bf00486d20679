#pragma once

#include "world/levels/LevelWorker.h"

#include <string>
#include <vector>

namespace Tovu
{

// "add_room": room files loaded into the level in order, the last one current. Without names
// one room is made from "empty.room".
class LevelWorkerAddRoom : public LevelWorker
{
public:
    bool Load(File* file) override;
    // The names without their directories.
    bool Save(File* file) override;
    const char* GetTypeName() const override { return "add_room"; }
    // A room that fails to load fails the step; the rooms added before it stay.
    bool AddToLevel(Level* level, PlacementGrid* grid) override;
    int GetRoomsAdded() const override { return m_names.empty() ? 1 : static_cast<int>(m_names.size()); }

    void AddName(const std::string& name) { m_names.push_back(name); }
    const std::vector<std::string>& GetNames() const { return m_names; }

private:
    std::vector<std::string> m_names;
};

} // namespace Tovu
