#include "game/PetPlayerNameEditDelete.h"

#include "core/files/SaveDir.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/SaveBackups.h"
#include "runtime/PlayerNames.h"

#include <filesystem>
#include <set>

namespace Tovu
{

std::vector<std::string> PetPlayerNameEditDelete::GetFileNames(const std::string& name)
{
    if (!CheckPlayerName(name)) {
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
    // A save of the old name that was cut off is finished first, so that its files move whole.
    PetPlayerInfo(0, oldName, false, false).FinishInterruptedSave();
    for (size_t i = 0; i < from.size(); ++i) {
        MoveFileNoReplace(from[i], to[i]);
    }
    // The earlier saves go with the zoo they are of.
    std::string oldBackups = GetBackupFolder(oldName);
    std::string newBackups = GetBackupFolder(newName);
    oldBackups.pop_back();
    newBackups.pop_back();
    MoveFileNoReplace(oldBackups, newBackups);
}

void PetPlayerNameEditDelete::OnDelete(const std::string& name)
{
    const std::vector<std::string> files = GetFileNames(name);
    if (files.empty()) {
        return;
    }
    // Finished first, so that no part of a cut-off save is left for a later profile of the name.
    PetPlayerInfo(0, name, false, false).FinishInterruptedSave();
    for (const std::string& file : files) {
        RemoveFile(file);
    }
    std::error_code error;
    std::filesystem::remove_all(GetBackupFolder(name), error);
}

bool PetPlayerNameEditDelete::HasFiles(const std::string& name)
{
    for (const std::string& file : GetFileNames(name)) {
        if (PathExists(file)) {
            return true;
        }
    }
    return false;
}


std::vector<std::string> PetPlayerNameEditDelete::FindProfiles()
{
    // The suffixes GetFileNames puts after a name.
    static const std::string kSuffixes[] = {".tovu2", ".tovu2b", "-prog.txt"};
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(GetSaveDir(), error)) {
        const std::string file = entry.path().filename().string();
        for (const std::string& suffix : kSuffixes) {
            if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                entry.is_regular_file(error)) {
                const std::string name = file.substr(0, file.size() - suffix.size());
                if (IsValidPlayerName(name)) {
                    names.insert(name);
                }
            }
        }
    }
    return {names.begin(), names.end()};
}

} // namespace Tovu
