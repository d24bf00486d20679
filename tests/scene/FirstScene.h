#pragma once

// The shipped first scene, in a data root of its own: the scene files as they stand in data/
// and the textures the build's generators wrote.

#include "core/File.h"
#include "scene/SingleCompositeFactory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace TovuTest
{

constexpr const char* FIRST_ROOM = "room1.comp";

class FirstSceneRoot
{
public:
    FirstSceneRoot()
    {
        namespace fs = std::filesystem;
        const fs::path scene = fs::path(TOVU_TEST_DATA_DIR).parent_path().parent_path() / "data" / "scene";
        for (const auto& entry : fs::directory_iterator(scene)) {
            fs::copy_file(entry.path(), m_dir.Path() / entry.path().filename());
        }
        for (const char* texture : {"grass.bmp", "wood.bmp", "water.bmp", "flower.bmp", "sign.bmp", "chrome.bmp", "wh8.bmp"}) {
            const fs::path built = fs::path(TOVU_BUILD_DATA_DIR) / texture;
            EXPECT_TRUE(fs::exists(built)) << built << " is written by the data build";
            if (fs::exists(built)) {
                fs::copy_file(built, m_dir.Path() / texture);
            }
        }
        Tovu::File::SetRoot(m_dir.Path().string(), "/");
        Tovu::RegisterSceneComponentTypes();
    }
    ~FirstSceneRoot() { Tovu::File::SetRoot("", "/"); }

private:
    TempDir m_dir;
};

} // namespace TovuTest
