#pragma once

// The data folder of the fuzz targets that read items, made once per run: a small leaf
// "crate.leaf", the composites "crate.comp" and "cam.comp" (the camera's own look) of it, a gate
// "gate.comp" whose hinge "gate-hinge.comp" turns the crate as its door, the save folder, the
// scene types.
#include "core/files/File.h"
#include "scene/solids/SingleCompositeFactory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace TovuFuzz
{

inline void MakeCrateDataFolder()
{
    static const bool made = [] {
        // Every failed load appends to the error log in the save folder, and each append is
        // synced: on a disk that was most of an input's time, in memory it costs nothing.
        std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        pattern += "/tovu-fuzz-XXXXXX";
        const char* folder = mkdtemp(pattern.data());
        const std::filesystem::path path = folder ? folder : "/tmp";
        std::ofstream(path / "crate.leaf") << "// File version\n12\n4\n2\n1\n0\n0\n0\n0\n0\n1\n1\n0\n0\n1\n1\n";
        for (const char* name : {"crate.comp", "cam.comp"}) {
            std::ofstream(path / name) << "// File version\n1\n1\ncrate.leaf\n0\n0\n0\n0\n0\n0\n";
        }
        std::ofstream(path / "gate-hinge.comp") << "// File version\n1\n1\ncrate.leaf\n0.5\n0\n0\n0\n0\n0\n";
        std::ofstream(path / "gate.comp") << "// File version\n1\n1\ngate-hinge.comp\n-0.5\n0\n0\n0\n0\n0\n";
        setenv("TOVU_SAVE_DIR", (path.string() + "/").c_str(), 1);
        Tovu::File::SetRoot(path.string(), "/");
        Tovu::RegisterSceneComponentTypes();
        return true;
    }();
    (void)made;
}

} // namespace TovuFuzz
