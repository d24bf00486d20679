#include "game/play/PetPlayerNameEditDelete.h"

#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"
#include "core/files/SaveDir.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/SaveBackups.h"
#include "runtime/PlayerNames.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace Tovu
{

namespace
{

// Where a delete keeps a profile's files until the delete's record is done.
std::string DeletingFolder() { return GetSaveDir() + "deleting"; }

// The profile's files and their places aside, the backups folder last.
std::vector<std::pair<std::string, std::string>> PlacesAside(const std::string& name)
{
    std::vector<std::pair<std::string, std::string>> places;
    const std::string aside = DeletingFolder() + "/" + name + "/";
    for (const std::string& file : PetPlayerNameEditDelete::GetFileNames(name)) {
        places.emplace_back(file, aside + StripPath(file));
    }
    // Backups through a link would take files from outside the save folder, and put them back there.
    if (!places.empty() && !IsBackupsFolderRefused()) {
        std::string backups = GetBackupFolder(name);
        backups.pop_back();
        places.emplace_back(backups, aside + "backups");
    }
    return places;
}

} // namespace

std::vector<std::string> PetPlayerNameEditDelete::GetFileNames(const std::string& name)
{
    if (!CheckPlayerName(name)) {
        return {};
    }
    const PetPlayerInfo record(0, name);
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
    PetPlayerInfo(0, oldName).FinishInterruptedSave();
    for (size_t i = 0; i < from.size(); ++i) {
        MoveFileNoReplace(from[i], to[i]);
    }
    // The earlier saves go with the zoo they are of.
    MoveBackups(oldName, newName);
}

void PetPlayerNameEditDelete::OnDelete(const std::string& name)
{
    const std::vector<std::string> files = GetFileNames(name);
    if (files.empty()) {
        return;
    }
    // Finished first, so that no part of a cut-off save is left for a later profile of the name.
    PetPlayerInfo(0, name).FinishInterruptedSave();
    MakeDir(DeletingFolder());
    MakeDir(DeletingFolder() + "/" + name);
    // Never moved through a link the game did not make: the files would leave the save folder.
    for (const std::string& folder : {DeletingFolder(), DeletingFolder() + "/" + name}) {
        std::error_code error;
        if (std::filesystem::symlink_status(folder, error).type() != std::filesystem::file_type::directory) {
            ReportError(folder + " is not a folder: the files of the profile \"" + name + "\" stay where they are");
            return;
        }
    }
    for (const auto& [file, aside] : PlacesAside(name)) {
        // What lies aside under the name already is of an earlier delete whose record is done;
        // this delete's own earlier steps moved their files, which are then no longer in place.
        if (PathExists(file)) {
            std::error_code error;
            std::filesystem::remove_all(aside, error);
            RenameOver(file, aside);
        }
    }
    SyncFolderOf(files.front());
}

void PetPlayerNameEditDelete::RemoveDeleted()
{
    std::error_code error;
    std::filesystem::remove_all(DeletingFolder(), error);
}

void PetPlayerNameEditDelete::RestoreDeleted()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(DeletingFolder(), error)) {
        const std::string name = entry.path().filename().string();
        if (!IsValidPlayerName(name)) {
            continue;
        }
        for (const auto& [file, aside] : PlacesAside(name)) {
            MoveFileNoReplace(aside, file);
        }
    }
    SyncFolderOf(GetSaveDir());
    // Only what is empty goes: what could not go back stays for the next load to remove.
    for (const auto& entry : std::filesystem::directory_iterator(DeletingFolder(), error)) {
        std::filesystem::remove(entry.path(), error);
    }
    std::filesystem::remove(DeletingFolder(), error);
}

bool PetPlayerNameEditDelete::HasFiles(const std::string& name)
{
    // The backups alone are no profile.
    const std::vector<std::string> files = GetFileNames(name);
    const std::string aside = DeletingFolder() + "/" + name + "/";
    return std::any_of(files.begin(), files.end(), [&](const std::string& file) {
        return PathExists(file) || PathExists(aside + StripPath(file));
    });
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
