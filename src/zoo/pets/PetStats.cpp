/*
 * Keeps a pet's hunger, time counters, meals and likings, and moves them to and from a zoo file.
 * Load and Save must agree on the order of the four floats and the two counted lists, because the
 * values are told apart by position alone.
 */
#include "zoo/pets/PetStats.h"

#include "core/files/File.h"

#include <climits>

namespace Tovu
{

bool PetStats::Load(File* const file)
{
    // The order of these pointers is the file's order and has to match the list of values in Save.
    float* const values[] = {&m_hunger, &m_firstTime, &m_secondTime, &m_mealsSinceEgg};
    for (float* const value : values) {
        if (!file->GetFloat(value)) {
            file->ReportError("Expected pet stats");
            return false;
        }
    }
    // Counts come from the file: the loops end at the first missing pair, never past the data.
    int count = 0;
    if (!file->GetInteger(&count, 0, INT_MAX)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::string name;
        float liking = 0.0f;
        // Name and number are both read before the map is touched, so a half pair leaves no entry
        // behind.
        if (!file->GetDataLine(&name) || !file->GetFloat(&liking)) {
            return false;
        }
        m_likingsByType[name] = liking;
    }
    if (!file->GetInteger(&count, 0, INT_MAX)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        int id = 0;
        float liking = 0.0f;
        if (!file->GetInteger(&id) || !file->GetFloat(&liking)) {
            return false;
        }
        m_likingsById[id] = liking;
    }
    return true;
}

// Goes on writing after a failure and remembers it, so the answer covers the whole block.
bool PetStats::Save(File* const file) const
{
    bool written = file->WriteComment("// Pet stats");
    for (const float value : {m_hunger, m_firstTime, m_secondTime, m_mealsSinceEgg}) {
        written = file->WriteFloat(value) && written;
    }
    written = file->WriteInteger(static_cast<int>(m_likingsByType.size())) && written;
    for (const auto& [name, liking] : m_likingsByType) {
        written = file->WriteString(name) && written;
        written = file->WriteFloat(liking) && written;
    }
    written = file->WriteInteger(static_cast<int>(m_likingsById.size())) && written;
    for (const auto& [id, liking] : m_likingsById) {
        written = file->WriteInteger(id) && written;
        written = file->WriteFloat(liking) && written;
    }
    return written;
}

float PetStats::GetLikingForType(const std::string& typeName) const
{
    // Looked up with find because indexing the map would add an entry of 0.0 for each question,
    // and Save would then write it.
    const auto it = m_likingsByType.find(typeName);
    return it == m_likingsByType.end() ? 0.0f : it->second;
}

float PetStats::GetLikingForId(const int id) const
{
    const auto it = m_likingsById.find(id);
    return it == m_likingsById.end() ? 0.0f : it->second;
}

// Indexing creates a missing id at 0.0 before adding: a first delta of 0.5 and then -0.2 leave
// 0.3.
void PetStats::AddLikingForId(const int id, const float delta) { m_likingsById[id] += delta; }

// A meal sets hunger back through SetHunger; the other two counters have no setter and go on
// growing.
void PetStats::AddTime(const float dt)
{
    m_hunger += dt;
    m_firstTime += dt;
    m_secondTime += dt;
}

} // namespace Tovu
