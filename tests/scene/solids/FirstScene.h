#pragma once

// The shipped first scene, in a data root of its own: the scene files as they stand in data/,
// and the textures, models and character list the build's generators wrote. The character list
// is loaded, since the scene's characters come from it.

#include "core/files/File.h"
#include "render/models/CharacterManager.h"
#include "runtime/DefaultSettings.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace TovuTest
{

constexpr const char* FIRST_ROOM = "first-room.comp";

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
        const fs::path built = TOVU_BUILD_DATA_DIR;
        EXPECT_TRUE(fs::exists(built / "grass.bmp")) << built << " holds what the data build writes";
        for (const auto& entry : fs::directory_iterator(built)) {
            const fs::path name = entry.path().filename();
            if (name.extension() == ".bmp" || name.extension() == ".md2" || name == "charlist.txt") {
                fs::copy_file(entry.path(), m_dir.Path() / name);
            }
        }
        Tovu::File::SetRoot(m_dir.Path().string(), "/");
        Tovu::RegisterDefaultSettings();
        Tovu::RegisterSceneComponentTypes();
        EXPECT_TRUE(Tovu::CharacterManager::Instance()->Load("charlist.txt"));
    }
    ~FirstSceneRoot() { Tovu::File::SetRoot("", "/"); }

private:
    TempDir m_dir;
};

} // namespace TovuTest
