#include "zoo/view/Hints.h"

#include "core/files/StringTable.h"
#include "zoo/view/TutorialBox.h"

namespace Tovu
{

namespace
{

const HintRow& RowOf(const Hint hint)
{
    for (const HintRow& row : HINTS) {
        if (row.hint == hint) {
            return row;
        }
    }
    // Every hint has its row; the hint test holds the table to it.
    return HINTS[0];
}

} // namespace

int HintFlag(const Hint hint) { return RowOf(hint).flag; }

std::string HintText(const Hint hint) { return GetLocalString(RowOf(hint).text); }

bool ShowHint(const Hint hint) { return ShowTutorialOnce(HintText(hint), HintFlag(hint), 0); }

} // namespace Tovu
