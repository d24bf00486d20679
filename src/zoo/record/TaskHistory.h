#pragma once

#include <vector>

namespace Tovu
{

class File;

// The player's completed tasks in the order they were completed: when, and which pet set each
// (-1 for a task no pet set). The progress file holds it as a count and two int lines an entry.
class TaskHistory
{
public:
    struct Entry
    {
        int time;      // wall-clock seconds of the completion
        int setterId;  // the pet that set the task, -1 for none
        bool operator==(const Entry& other) const = default;
    };

    // Empties the list first; a missing count or value is reported and answers false, with the
    // entries read before it kept.
    bool Load(File* file);
    // False, after a report, when a write fails.
    bool Save(File* file) const;

    const std::vector<Entry>& GetEntries() const { return m_entries; }
    void Clear() { m_entries.clear(); }
    void AddEntry(const Entry& entry) { m_entries.push_back(entry); }

    bool operator==(const TaskHistory& other) const = default;

private:
    std::vector<Entry> m_entries;
};

} // namespace Tovu
