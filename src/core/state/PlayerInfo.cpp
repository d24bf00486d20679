/*
 * Keeps a player record and moves its id and two flags to and from a file, in the same order both
 * ways. The name is not part of the stored data, so Load leaves it as it was.
 */
#include "core/state/PlayerInfo.h"

#include "core/files/File.h"

namespace Tovu
{

PlayerInfo::PlayerInfo(int id, const std::string& name, const PlayerFlags flags)
    : m_id(id), m_name(name), m_firstFlag(flags.first ? 1 : 0), m_secondFlag(flags.second ? 1 : 0)
{
}

// Each value is stored once it is read, so a failure leaves the earlier fields replaced and the
// later ones old.
bool PlayerInfo::Load(File* file)
{
    int id = 0;
    int first = 0;
    int second = 0;
    if (!file->GetInteger(&id)) {
        return false;
    }
    m_id = id;
    if (!file->GetInteger(&first)) {
        return false;
    }
    // Only the low byte survives: 257 becomes 1, and 256 becomes 0.
    m_firstFlag = static_cast<unsigned char>(first & 0xff);
    if (!file->GetInteger(&second)) {
        return false;
    }
    m_secondFlag = static_cast<unsigned char>(second & 0xff);
    return true;
}

bool PlayerInfo::Save(File* file)
{
    return file->WriteInteger(m_id) && file->WriteInteger(m_firstFlag) &&
           file->WriteInteger(m_secondFlag);
}

} // namespace Tovu
