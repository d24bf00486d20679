// The player settings ("gs.cfg") and the player-name list ("playernames.cfg") saved again and
// again by a child that is killed at a random moment: each file is always the old one or the
// new one, whole, and the next load reads it without finding damage.
#include "core/state/GameState.h"
#include "core/files/SaveDir.h"
#include "runtime/PlayerNames.h"
#include "support/ProcessSaveFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Tovu;

namespace
{

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One file's two versions, and the save that writes version 0 or 1.
struct SavedFile {
    const char* name;
    void (*save)(int version);
};

void SaveSettings(const int version)
{
    GameState state;
    state.SetFileName("gs.cfg");
    state.SetValue("music", version == 0 ? "0.250000" : "0.750000", false);
    state.SetValue("server", version == 0 ? "http://zoo.test/a/" : "http://zoo.test/bb/", false);
    state.Save();
}

void SaveNames(const int version)
{
    PlayerNames* names = PlayerNames::Instance();
    while (names->GetNumNames() > 0) {
        names->RemoveLastName();
    }
    names->AddName("ann");
    names->AddName(version == 0 ? "bob" : "carla");
    names->Save();
}

const SavedFile FILES[] = {{"gs.cfg", &SaveSettings}, {"playernames.cfg", &SaveNames}};

class SettingsSaveKill : public testing::TestWithParam<SavedFile>
{
};

} // namespace

TEST_P(SettingsSaveKill, LeavesTheOldOrTheNewFileWhole)
{
    const SavedFile& file = GetParam();
    // Named first: the folder must be set before the save folder is looked up, whatever order
    // a compiler evaluates the two sides in.
    const std::string folder = TovuTest::ProcessSaveFolder().Path().string() + "/";
    ASSERT_EQ(GetSaveDir(), folder);
    const std::string path = GetSaveDir() + file.name;
    std::string versions[2];
    for (int v = 0; v < 2; ++v) {
        file.save(v);
        versions[v] = ReadAll(path);
    }
    ASSERT_NE(versions[0], versions[1]);

    const auto start = std::chrono::steady_clock::now();
    file.save(0);
    const long long microseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    std::mt19937 random(47);
    std::uniform_int_distribution<long long> moment(0, 3 * microseconds + 500);
    for (int kill = 0; kill < 100; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::fclose(stdout);
            for (int save = 1;; ++save) {
                file.save(save % 2);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string now = ReadAll(path);
        ASSERT_TRUE(now == versions[0] || now == versions[1]) << "kill " << kill << ":\n" << now;
    }
    // What the last kill left loads whole: nothing is kept aside as damaged.
    if (file.save == &SaveSettings) {
        GameState state;
        state.SetFileName("gs.cfg");
        EXPECT_TRUE(state.Load());
        EXPECT_FALSE(std::filesystem::exists(GetSaveDir() + "gs.cfg.bad"));
    } else {
        PlayerNames::Instance()->Load();
        ASSERT_EQ(PlayerNames::Instance()->GetNumNames(), 2);
        EXPECT_EQ(PlayerNames::Instance()->GetName(0), "ann");
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerFiles, SettingsSaveKill, testing::ValuesIn(FILES),
                         [](const testing::TestParamInfo<SavedFile>& info) {
                             return std::string(info.param.name == std::string("gs.cfg") ? "Settings" : "PlayerNames");
                         });
