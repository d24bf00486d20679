// The processes that read uploaded zoos with the game's readers, as the server starts them, on
// the build's data: a zoo the game loads and zoos it refuses get their verdicts, a checker killed
// or frozen part way costs one upload its verdict and is replaced, and several threads asking
// at once are each answered.
#include "server/GameReaders.h"
#include "server/ZooCheckers.h"
#include "support/OnlineGalleryTesting.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int kCheckers = 2;
constexpr int kAnswerSeconds = 1;

// The processes the one made, as the system lists them.
std::vector<pid_t> ChildrenOf(const pid_t parent)
{
    std::vector<pid_t> children;
    std::ifstream list("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    for (pid_t child = 0; list >> child;) {
        children.push_back(child);
    }
    return children;
}

// The checkers now running: the children of this process's one child, the spawner.
std::vector<pid_t> Checkers()
{
    const std::vector<pid_t> spawner = ChildrenOf(getpid());
    return spawner.size() == 1 ? ChildrenOf(spawner.front()) : std::vector<pid_t>();
}

class ZooCheckersTest : public ::testing::Test
{
protected:
    // One pool for the program, as the server has, however often the suite is run: the
    // checkers are forked before any thread.
    static void SetUpTestSuite()
    {
        static const bool started = PrepareGameReaders(TOVU_BUILD_DATA_DIR) && StartZooCheckers(kCheckers, kAnswerSeconds);
        s_started = started;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_started);
        ASSERT_FALSE(ShippedZooText().empty());
    }

    static bool s_started;
};

bool ZooCheckersTest::s_started = false;

struct Verdict
{
    const char* what;
    std::string level;
    ZooVerdict verdict;
};

TEST_F(ZooCheckersTest, EachZooGetsTheVerdictOfTheGamesReader)
{
    const Verdict cases[] = {
        {"the shipped zoo", ShippedZooText(), ZOO_LOADS},
        {"a room above the data folder", ShippedZooChanged("room1.room", "../../../../etc/passwd"), ZOO_REFUSED},
        {"a room file the data lacks", ShippedZooChanged("room1.room", "nowhere.room"), ZOO_REFUSED},
        {"a file version from a later game", ShippedZooChanged("// File version\n11", "// File version\n99"), ZOO_REFUSED},
        {"the zoo cut in half", ShippedZooText().substr(0, ShippedZooText().size() / 2), ZOO_REFUSED},
        {"text that is no zoo", "hello\n", ZOO_REFUSED},
        {"bytes that are no text", std::string("\0\xff\x01\x80", 4), ZOO_REFUSED},
        {"nothing", "", ZOO_REFUSED},
        {"the shipped zoo after the refusals", ShippedZooText(), ZOO_LOADS},
    };
    for (const Verdict& one : cases) {
        SCOPED_TRACE(one.what);
        EXPECT_EQ(CheckInZooChecker(one.level), one.verdict);
    }
}

TEST_F(ZooCheckersTest, ACheckerThatDiesCostsOneUploadItsVerdictAndIsReplaced)
{
    const std::vector<pid_t> checkers = Checkers();
    ASSERT_EQ(checkers.size(), static_cast<std::size_t>(kCheckers));
    for (const pid_t checker : checkers) {
        ASSERT_EQ(kill(checker, SIGKILL), 0);
    }
    // Each dead one is found on its turn, answered as unchecked, and a new one takes its place.
    for (int i = 0; i < kCheckers; ++i) {
        EXPECT_EQ(CheckInZooChecker(ShippedZooText()), ZOO_UNCHECKED) << i;
    }
    for (int i = 0; i < 2 * kCheckers; ++i) {
        EXPECT_EQ(CheckInZooChecker(ShippedZooText()), ZOO_LOADS) << i;
    }
    EXPECT_EQ(Checkers().size(), static_cast<std::size_t>(kCheckers));
}

TEST_F(ZooCheckersTest, ACheckerThatStopsAnsweringIsGivenUpInTimeAndReplaced)
{
    const std::vector<pid_t> checkers = Checkers();
    ASSERT_EQ(checkers.size(), static_cast<std::size_t>(kCheckers));
    for (const pid_t checker : checkers) {
        ASSERT_EQ(kill(checker, SIGSTOP), 0);
    }
    for (int i = 0; i < kCheckers; ++i) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(CheckInZooChecker(ShippedZooText()), ZOO_UNCHECKED) << i;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(kAnswerSeconds + 2)) << i;
    }
    for (int i = 0; i < 2 * kCheckers; ++i) {
        EXPECT_EQ(CheckInZooChecker(ShippedZooText()), ZOO_LOADS) << i;
    }
    // The frozen ones were killed, not left behind.
    for (const pid_t checker : checkers) {
        for (int wait = 0; wait < 100 && kill(checker, 0) == 0; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_NE(kill(checker, 0), 0) << checker;
    }
}

TEST_F(ZooCheckersTest, ThreadsAskingAtOnceAreEachAnswered)
{
    const std::string good = ShippedZooText();
    const std::string bad = ShippedZooChanged("room1.room", "nowhere.room");
    constexpr int kThreads = 2 * kCheckers + 1;
    constexpr int kEach = 3;
    std::vector<std::vector<ZooVerdict>> verdicts(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                verdicts[t].push_back(CheckInZooChecker((t + i) % 2 == 0 ? good : bad));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kEach; ++i) {
            EXPECT_EQ(verdicts[t][i], (t + i) % 2 == 0 ? ZOO_LOADS : ZOO_REFUSED) << t << " " << i;
        }
    }
}

} // namespace
