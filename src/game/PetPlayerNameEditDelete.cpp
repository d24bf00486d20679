#include "game/PetPlayerNameEditDelete.h"

#include "core/ReportError.h"
#include "core/SaveDir.h"
#include "zoo/PetPlayerInfo.h"
#include "runtime/PlayerNames.h"

namespace Tovu
{

std::vector<std::string> PetPlayerNameEditDelete::GetFileNames(const std::string& name)
{
    if (!IsValidPlayerName(name)) {
        ReportError("Refused the player name \"" + name + "\", which is not a valid name.");
        return {};
    }
    const PetPlayerInfo record(0, name, false, false);
    const std::string zoo = record.GetLevelFileName();
    return {zoo, zoo + "b", record.GetProgressFileName()};
}

void PetPlayerNameEditDelete::OnRename(const std::string& oldName, const std::string& newName)
{
    const std::vector<std::string> from = GetFileNames(oldName);
    const std::vector<std::string> to = GetFileNames(newName);
    if (from.empty() || to.empty()) {
        return;
    }
    for (size_t i = 0; i < from.size(); ++i) {
        MoveFileNoReplace(from[i], to[i]);
    }
}

void PetPlayerNameEditDelete::OnDelete(const std::string& name)
{
    for (const std::string& file : GetFileNames(name)) {
        RemoveFile(file);
    }
}

bool PetPlayerNameEditDelete::HasFiles(const std::string& name)
{
    for (const std::string& file : GetFileNames(name)) {
        if (FileExists(file)) {
            return true;
        }
    }
    return false;
}

} // namespace Tovu
