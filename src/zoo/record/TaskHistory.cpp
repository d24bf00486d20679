/*
 * Reads and writes the list of completed tasks as a count, then a time and a setter id for each
 * entry, so two entries make five integers. Load and Save must keep the same order and ranges, or
 * saved lists no longer load.
 */
#include "zoo/record/TaskHistory.h"

#include "core/files/File.h"

#include <climits>

namespace Tovu
{

bool TaskHistory::Load(File* file)
{
    m_entries.clear();
    int count = 0;
    if (!file->GetInteger(&count, 0, INT_MAX)) {
        file->ReportError("Expected num tasks");
        return false;
    }
    // A count larger than the file stops at the first missing entry, not after count tries.
    for (int i = 0; i < count; ++i) {
        Entry entry{0, -1};
        if (!file->GetInteger(&entry.time, 0, INT_MAX)) {
            file->ReportError("Expected task time");
            file->ReportError("Failed to load task");
            return false;
        }
        if (!file->GetInteger(&entry.setterId, -1, INT_MAX)) {
            file->ReportError("Expected setter ID");
            file->ReportError("Failed to load task");
            return false;
        }
        // Added only once both values are read, so a broken file never leaves a half-filled entry
        // in the list.
        m_entries.push_back(entry);
    }
    return true;
}

bool TaskHistory::Save(File* file) const
{
    if (!file->WriteInteger(static_cast<int>(m_entries.size()))) {
        return false;
    }
    for (const Entry& entry : m_entries) {
        // The first failed write ends the save, leaving the count already written larger than the
        // entries after it.
        if (!file->WriteInteger(entry.time) || !file->WriteInteger(entry.setterId)) {
            file->ReportError("Failed to save task");
            return false;
        }
    }
    return true;
}

} // namespace Tovu
