// The autosave as the play loop runs it, from the program's start on the build's data and the
// recording renderer: a save every "autosave-minutes" of play time (the frames are not paced, so
// the wall clock tells nothing), the count started afresh at each save, one save on entering the
// pause menu and none while it stays open, none in a downloaded zoo; and a game killed at any
// moment between two autosaves starts again from the last of them.
#include "support/ProgramJourney.h"

#include "game/online/ZooDownload.h"
#include "runtime/Engine.h"
#include "support/GameRunInput.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/record/PetPlayerInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// 3 s of play between saves.
constexpr float kInterval = 3.0f;
constexpr float kStep = 1.0f / 30.0f;

class AutosaveJourney : public ProgramJourney
{
protected:
    AutosaveJourney() { extraSettings = "autosave-minutes 0.05\n"; }

    std::string ZooFile() const { return save.File("EVE.tovu2"); }

    // Which file the path is now: each save puts a new one in place of the last.
    static std::string Stamp(const std::string& path)
    {
        struct stat info = {};
        if (::stat(path.c_str(), &info) != 0) {
            return "";
        }
        return std::to_string(info.st_ino) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
               std::to_string(info.st_mtim.tv_nsec);
    }

    // Every file of the save folder with its stamp.
    std::map<std::string, std::string> Stamps() const
    {
        std::map<std::string, std::string> stamps;
        for (const std::string& file : Saved()) {
            stamps[file] = Stamp(save.File(file));
        }
        return stamps;
    }

    static float PlayTime() { return GetPetPlayerInfo(0) ? GetPetPlayerInfo(0)->GetPlayTime() : -1.0f; }

    // Frames of play: the play time at each frame that put a new zoo file in place.
    std::vector<float> PlayNotingSaves(const int frames)
    {
        std::vector<float> saves;
        std::string last = Stamp(ZooFile());
        for (int i = 0; i < frames; ++i) {
            Frame();
            const std::string stamp = Stamp(ZooFile());
            if (stamp != last) {
                saves.push_back(PlayTime());
                last = stamp;
            }
        }
        return saves;
    }

    // The play time of the saved progress, as the next start reads it; -1 without one.
    static float SavedPlayTime()
    {
        PetPlayerInfo reader(0, "EVE", false, false);
        return reader.LoadProgress() ? reader.GetPlayTime() : -1.0f;
    }
};

TEST_F(AutosaveJourney, SavesEveryIntervalOfPlayNotWhilePausedNorInADownloadedZooAndAKillResumesFromTheLast)
{
    StartNewGame("eve");
    ASSERT_EQ(CurrentStateName(), "pet-main") << console;

    // Saves at each interval of play from the start of play, each a whole interval (to the
    // frame) after the one before; the run ends half an interval after the last.
    const std::vector<float> saves = PlayNotingSaves(static_cast<int>((4.5f * kInterval - PlayTime()) / kStep));
    ASSERT_EQ(saves.size(), 4u);
    float previous = 0.0f;
    for (const float at : saves) {
        EXPECT_GE(at - previous, kInterval - 0.5f * kStep) << "saved at play time " << at;
        EXPECT_LE(at - previous, kInterval + 1.5f * kStep) << "saved at play time " << at;
        previous = at;
    }
    EXPECT_NEAR(SavedPlayTime(), saves.back(), kStep);

    // The pause menu saves on entering and not again while it stays open, however long; its
    // save starts the count again.
    const std::string played = Stamp(ZooFile());
    Type("\x1b");
    ASSERT_EQ(CurrentStateName(), "pet-paused");
    EXPECT_NE(Stamp(ZooFile()), played) << "saved on entering the pause menu";
    const float pausedAt = PlayTime();
    EXPECT_NEAR(SavedPlayTime(), pausedAt, kStep);
    const std::string paused = Stamp(ZooFile());
    Frames(static_cast<int>(3.0f * kInterval / kStep));
    EXPECT_EQ(Stamp(ZooFile()), paused) << "saved while paused";
    EXPECT_NEAR(PlayTime(), pausedAt, kStep) << "played while paused";
    Click(PAUSE_COLUMN, PauseItemRow(BACK));
    RunUntil("pet-main");
    ASSERT_EQ(CurrentStateName(), "pet-main");
    const std::vector<float> afterPause = PlayNotingSaves(static_cast<int>(1.2f * kInterval / kStep));
    ASSERT_EQ(afterPause.size(), 1u);
    EXPECT_GE(afterPause[0] - pausedAt, kInterval - 0.5f * kStep) << "a whole interval after the pause menu's save";
    EXPECT_LE(afterPause[0] - pausedAt, kInterval + 1.5f * kStep) << "a whole interval after the pause menu's save";

    // Killed at moments between and during autosaves: the next start reads the last save the
    // child made, a whole interval of play at most before the kill.
    struct Shared
    {
        float playTime;
        int saves;
        float savedAt[256];
    };
    // Each kill once the child has made that many saves and a few milliseconds more, so that it
    // lands at other moments of the interval whatever the machine's speed.
    const struct
    {
        int saves;
        int moreMs;
    } kills[] = {{1, 0}, {1, 9}, {2, 23}, {3, 41}};
    for (const auto& when : kills) {
        SCOPED_TRACE("killed " + std::to_string(when.moreMs) + " ms after save " + std::to_string(when.saves));
        const float before = SavedPlayTime();
        auto* shared = static_cast<Shared*>(::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(shared, MAP_FAILED);
        shared->playTime = PlayTime();
        shared->saves = 0;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string last = Stamp(ZooFile());
            for (;;) {
                Frame();
                shared->playTime = PlayTime();
                const std::string stamp = Stamp(ZooFile());
                if (stamp != last && shared->saves < 256) {
                    shared->savedAt[shared->saves++] = PlayTime();
                    last = stamp;
                }
            }
        }
        const auto started = std::chrono::steady_clock::now();
        while (shared->saves < when.saves && std::chrono::steady_clock::now() - started < std::chrono::seconds(20)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(when.moreMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const Shared seen = *shared;
        ::munmap(shared, sizeof(Shared));
        const float resumed = SavedPlayTime();
        ASSERT_GT(seen.saves, 0) << "the child played past an autosave";
        EXPECT_LE(seen.playTime - resumed, kInterval + 2.0f * kStep) << "resumed from " << resumed << ", killed at " << seen.playTime;
        // One of the saves: the last the child finished, or the one the kill cut short once its
        // progress was whole, in the frame after the last it told.
        bool aSave = std::abs(resumed - before) < 1e-4f || std::abs(resumed - seen.playTime) <= 1.5f * kStep;
        for (int i = 0; i < seen.saves; ++i) {
            aSave = aSave || std::abs(resumed - seen.savedAt[i]) <= kStep;
        }
        EXPECT_TRUE(aSave) << "resumed from " << resumed;
        EXPECT_GE(resumed, seen.saves > 1 ? seen.savedAt[seen.saves - 2] : before);
    }

    // A downloaded zoo is played under a record that is never saved: nothing in the save folder
    // changes, neither by playing nor on entering the pause menu.
    std::ifstream in(ZooFile(), std::ios::binary);
    const std::string zoo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    testing::internal::CaptureStdout();
    const bool downloaded = PlayDownloadedZoo(zoo);
    console += testing::internal::GetCapturedStdout();
    ASSERT_TRUE(downloaded) << console;
    Frames(2);
    ASSERT_EQ(CurrentStateName(), "pet-main");
    const std::map<std::string, std::string> before = Stamps();
    Frames(static_cast<int>(2.5f * kInterval / kStep));
    EXPECT_GT(PlayTime(), 2.0f * kInterval) << "the downloaded zoo was played";
    Type("\x1b");
    EXPECT_EQ(Stamps(), before);
}

} // namespace
