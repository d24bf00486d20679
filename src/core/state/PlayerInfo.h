#pragma once

#include "core/base/Shareable.h"

#include <string>

namespace Tovu
{

class File;

// The two flags a new player record starts with; their meaning belongs to the game.
struct PlayerFlags {
    bool first = false;
    bool second = false;
};

// One player record: the base of the game's progress record, whose Load and Save call these
// first.
class PlayerInfo : public Shareable
{
public:
    PlayerInfo(int id, const std::string& name, PlayerFlags flags = {});
    ~PlayerInfo() override = default;

    // Reads id, first flag and second flag (each flag keeps the low 8 bits); false at the first
    // missing one.
    virtual bool Load(File* file);
    // Writes id, first flag and second flag; false when a write fails.
    virtual bool Save(File* file);

    std::string GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    unsigned char GetFirstFlag() const { return m_firstFlag; }
    unsigned char GetSecondFlag() const { return m_secondFlag; }

private:
    int m_id;
    std::string m_name;
    unsigned char m_firstFlag;
    unsigned char m_secondFlag;
};

} // namespace Tovu
