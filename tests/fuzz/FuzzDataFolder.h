#pragma once

// The fuzz targets' data folder, made once a run: a small leaf "crate.leaf" and the composites
// "crate.comp" and "cam.comp" (the camera's own look) of it; the File root and the save folder.

#include "core/File.h"
#include "scene/SingleCompositeFactory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

inline void FuzzDataFolder()
{
    static const bool made = [] {
        char pattern[] = "/tmp/tovu-fuzz-XXXXXX";
        const char* folder = mkdtemp(pattern);
        const std::filesystem::path path = folder ? folder : "/tmp";
        std::ofstream(path / "crate.leaf") << "// File version\n12\n4\n2\n1\n0\n0\n0\n0\n0\n1\n1\n0\n0\n1\n1\n";
        for (const char* name : {"crate.comp", "cam.comp"}) {
            std::ofstream(path / name) << "// File version\n1\n1\ncrate.leaf\n0\n0\n0\n0\n0\n0\n";
        }
        setenv("TOVU_SAVE_DIR", (path.string() + "/").c_str(), 1);
        Tovu::File::SetRoot(path.string(), "/");
        Tovu::RegisterSceneComponentTypes();
        return true;
    }();
    (void)made;
}
