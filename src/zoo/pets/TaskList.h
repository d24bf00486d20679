#pragma once

#include "core/base/Shareable.h"

#include <string>
#include <vector>

namespace Tovu
{

class File;

// The task files one pet hands out in turn: after the last file the list starts again at the
// loop position. Shared by the pet and its "add-pet" entry, so the position goes on in the next
// game.
//
// The block: "// Tasklist: size, filenames", the count, the names a line each, "// Tasklist loop
// pos", the loop position, "// Tasklist current pos", the current position.
class TaskList : public Shareable
{
public:
    // Appends to the list (it is not emptied first). Each missing value is reported
    // ("Expected tasklist size", "... string", "... loop pos", "... current pos") and false. A
    // position that names no file of the list loads as 0.
    bool Load(File* file);
    // False when a write failed.
    bool Save(File* file) const;

    bool IsEmpty() const { return m_names.empty(); }
    // The file at the current position, which moves on (to the loop position after the last);
    // "" for an empty list.
    const std::string& GetNext();

    const std::vector<std::string>& GetNames() const { return m_names; }

private:
    // 0 for a position outside the list.
    int InList(int position) const;

    std::vector<std::string> m_names;
    int m_loopPos = 0;
    int m_currentPos = 0;
};

} // namespace Tovu
