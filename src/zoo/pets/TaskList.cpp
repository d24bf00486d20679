/*
 * Hands out the names of one list in turn and keeps the place from one save to the next load. Load
 * reads the names before the two positions, because InList checks a position against the names
 * already held. GetNext makes the same check, so a position outside the list counts as the first
 * name.
 */
#include "zoo/pets/TaskList.h"

#include "core/files/File.h"

#include <climits>

namespace Tovu
{

bool TaskList::Load(File* const file)
{
    int count = 0;
    if (!file->GetInteger(&count, 0, INT_MAX)) {
        file->ReportError("Expected tasklist size");
        return false;
    }
    // The count comes from the file: the loop ends at the first missing name.
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file->GetDataLine(&name)) {
            file->ReportError("Expected tasklist string");
            return false;
        }
        m_names.push_back(name);
    }
    int loopPos = 0;
    if (!file->GetInteger(&loopPos)) {
        file->ReportError("Expected tasklist loop pos");
        return false;
    }
    m_loopPos = InList(loopPos);
    int currentPos = 0;
    if (!file->GetInteger(&currentPos)) {
        file->ReportError("Expected tasklist current pos");
        return false;
    }
    m_currentPos = InList(currentPos);
    return true;
}

bool TaskList::Save(File* const file) const
{
    bool written = file->WriteComment("// Tasklist: size, filenames");
    // The write stands left of && so that it still runs after an earlier one has failed.
    written = file->WriteInteger(static_cast<int>(m_names.size())) && written;
    for (const std::string& name : m_names) {
        written = file->WriteString(name) && written;
    }
    written = file->WriteComment("// Tasklist loop pos") && written;
    written = file->WriteInteger(m_loopPos) && written;
    written = file->WriteComment("// Tasklist current pos") && written;
    written = file->WriteInteger(m_currentPos) && written;
    return written;
}

const std::string& TaskList::GetNext()
{
    // Static, because the caller gets a reference that outlives the call.
    static const std::string none;
    if (m_names.empty()) {
        return none;
    }
    const int at = InList(m_currentPos);
    // With three names and loop position 1 the calls return names 0, 1, 2, 1, 2: after 2 comes 3,
    // past the end, so the place goes to 1.
    m_currentPos = at + 1 < static_cast<int>(m_names.size()) ? at + 1 : InList(m_loopPos);
    return m_names[static_cast<size_t>(at)];
}

int TaskList::InList(const int position) const
{
    return position >= 0 && position < static_cast<int>(m_names.size()) ? position : 0;
}

} // namespace Tovu
