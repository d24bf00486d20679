/*
 * Keeps one set of names in the game's session and moves it to and from the progress file, with
 * every function here reaching it through Types().
 */
#include "zoo/record/ActivatedTypes.h"

#include "core/files/File.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/record/ZooSession.h"

#include <climits>

namespace Tovu
{

namespace
{

std::set<std::string>& Types() { return GetZooSession().activatedTypes; }

} // namespace

void ClearActivatedTypes() { Types().clear(); }

void SetTypeActivated(const std::string& type) { Types().insert(type); }

bool IsTypeActivated(const std::string& type) { return IsDemoMode() || Types().count(type) != 0; }

const std::set<std::string>& GetActivatedTypes() { return Types(); }

bool LoadActivatedTypes(File* file)
{
    ClearActivatedTypes();
    int count = 0;
    if (!file->GetInteger(&count, 0, INT_MAX)) {
        file->ReportError("Expected number of activated types");
        return false;
    }
    // A name listed twice goes into the set once, so the next save can write a smaller count than
    // the one read here.
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file->GetDataLine(&name)) {
            file->ReportError("Expected activated type name");
            return false;
        }
        SetTypeActivated(name);
    }
    return true;
}

bool SaveActivatedTypes(File* file)
{
    const std::set<std::string>& types = Types();
    bool written = file->WriteInteger(static_cast<int>(types.size()));
    for (const std::string& type : types) {
        // The write stands left of the && so that it still runs after an earlier one has failed;
        // the answer is true only when all succeeded.
        written = file->WriteString(type) && written;
    }
    return written;
}

} // namespace Tovu
