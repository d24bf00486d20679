#pragma once

// The fuzz folder of the targets that read data files by name: a fresh folder in memory
// (/dev/shm when there is one) that is the File root and the save folder, with every built data
// file (the "data" folder beside the program's folder) linked under its own name, so the
// shipped seeds load whole. Made once per run, removed at exit.
#include "core/files/File.h"
#include "runtime/DefaultSettings.h"
#include "scene/solids/SingleCompositeFactory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace TovuFuzz
{

inline std::string& LinkedDataFolderPath()
{
    static std::string folder;
    return folder;
}

// Makes the folder on the first call (argv0: the program's path); its path.
inline const std::string& LinkedDataFolder(const char* argv0)
{
    std::string& folder = LinkedDataFolderPath();
    if (!folder.empty()) {
        return folder;
    }
    // Every failed load appends to the error log in the save folder, and each append is synced:
    // in memory that costs nothing.
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    pattern += "/tovu-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::abort();
    }
    folder = pattern;
    std::atexit([] { std::filesystem::remove_all(LinkedDataFolderPath()); });
    setenv("TOVU_SAVE_DIR", (folder + "/").c_str(), 1);
    Tovu::File::SetRoot(folder, "/");
    const std::filesystem::path data = std::filesystem::absolute(argv0).parent_path().parent_path() / "data";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(data, error)) {
        if (entry.is_regular_file()) {
            std::filesystem::create_symlink(entry.path(), folder + "/" + entry.path().filename().string(), error);
        }
    }
    return folder;
}

// The folder, the engine's built-in settings and the scene types: what the targets that load
// scenes start from.
inline void LinkSceneData(const char* argv0)
{
    LinkedDataFolder(argv0);
    Tovu::RegisterDefaultSettings();
    Tovu::RegisterSceneComponentTypes();
}

// Writes the bytes as the file name in the folder, replacing a link to a data file instead of
// writing through it.
inline void WriteFuzzFile(const std::string& name, const std::string& bytes)
{
    const std::string path = LinkedDataFolderPath() + "/" + name;
    std::error_code error;
    std::filesystem::remove(path, error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace TovuFuzz
