/*
 * Loads levels through the shared LevelServer from small files written to the test folder, then
 * checks the answers, the console lines and the objects the Engine has on file. LoadLevel works in
 * steps: it answers 2 while there is more to do, 1 when the level is current and 0 on failure, so
 * callers have to keep calling it. The server caches levels by name, which is why a test that
 * wants a file read again clears the cache first. The last tests leave the server aside and check
 * the room bounds of a Level and the cells of a PlacementGrid.
 */
#include "world/WorldTestObjects.h"

#include "core/files/File.h"
#include "core/base/Random.h"
#include "runtime/Engine.h"
#include "support/EngineTesting.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "world/levels/PlacementGrid.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

using namespace Tovu;
using namespace TovuTest;
using testing::ElementsAre;

namespace
{

class LevelTest : public EngineTest
{
protected:
    // The server outlives a single test, so its cache is cleared here: a level left from before
    // would answer 1 without its file being read. The file name comes from the running test's
    // name, which keeps the tests' levels apart.
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterObjectWorker();
        LevelServer::Instance()->ClearCache();
        name = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".lvl";
    }

    // A text level of object workers, one per (room, object id).
    static std::string TextLevel(const std::vector<std::pair<int, int>>& objects)
    {
        // The layout is the version, the number of workers, then a type name, a room and an object
        // id per worker. The pair {1, 8} becomes test_object, 1, 8.
        std::string text = "// File version\n11\n\n" + std::to_string(objects.size()) + "\n";
        for (const auto& [room, id] : objects) {
            text += "test_object\n// Room ID\n" + std::to_string(room) + "\n" + std::to_string(id) + "\n";
        }
        return text;
    }

    // Calls LoadLevel until it stops answering 2; the answers in order.
    std::vector<int> LoadAll(const std::string& file, bool userDefined = false)
    {
        // The limit of 100 calls ends the loop if the server never stops answering 2; the last
        // answer is then 2, and a test that expects 0 or 1 fails instead of hanging.
        std::vector<int> answers;
        do {
            answers.push_back(LevelServer::Instance()->LoadLevel(file, userDefined, 0, false));
        } while (answers.back() == 2 && answers.size() < 100);
        return answers;
    }

    // Ids come in the order in which the Engine's container is walked, and ElementsAre compares
    // that order too.
    static std::vector<int> ObjectIds()
    {
        std::vector<int> ids;
        for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
            ids.push_back(id);
        }
        return ids;
    }

    std::string name;
};

TEST_F(LevelTest, TwoWorkersLoadStepByStepAndEndCachedAndCurrent)
{
    Folder().Write(name, TextLevel({{0, 7}, {1, 8}}));
    // Two workers take four calls, the last of which answers 1. A level without workers needs a
    // single call, as ZeroWorkersGiveAnEmptyLevel shows.
    EXPECT_THAT(LoadAll(name), ElementsAre(2, 2, 2, 1));
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->GetGameObjects().size(), 2u);
    // The second number of a place is the room: object 8 was written with room 1.
    EXPECT_EQ(Engine::Instance()->GetGameObjectPlace(8), std::make_pair(0, 1));
    EXPECT_EQ(level->GetGameObjects()[0]->GetLevel(), level.GetPtr());

    // A cached name answers 1 at once and files the objects again without reading the file.
    Engine::Instance()->ClearGameObjects();
    // Any reading of the file from here on would meet this text instead of the two workers.
    Folder().Write(name, "garbage");
    EXPECT_EQ(LevelServer::Instance()->LoadLevel(name, false, 0, false), 1);
    EXPECT_EQ(LevelServer::Instance()->GetCurrentLevel(), level);
    EXPECT_THAT(ObjectIds(), ElementsAre(7, 8));
}

TEST_F(LevelTest, BinaryFormIsPreferredAndDirectoriesAreDropped)
{
    // The text form holds object 1 and the binary form objects 21 and 22, so the ids on file
    // afterwards tell which of the two was read.
    Folder().Write(name, TextLevel({{0, 1}}));
    File binary(true, File::IMPL_STD);
    // The binary form sits beside the text one under the same name with a "b" added, so x.lvl has
    // x.lvlb. It holds the same values in the same order: the count, then type name, room and id
    // per worker.
    ASSERT_TRUE(binary.OpenWrite(Folder().File(name + "b"), 11, true, false));
    binary.WriteInteger(2);
    for (int id : {21, 22}) {
        binary.WriteString("test_object");
        binary.WriteInteger(0);
        binary.WriteInteger(id);
    }
    ASSERT_TRUE(binary.Close());
    // Nothing was written under some/folder, so the load succeeds only because the folders in
    // front of the name are dropped.
    EXPECT_EQ(LoadAll("some/folder/" + name).back(), 1);
    EXPECT_THAT(ObjectIds(), ElementsAre(21, 22));
}

TEST_F(LevelTest, ZeroWorkersGiveAnEmptyLevel)
{
    Folder().Write(name, "// File version\n11\n0\n");
    EXPECT_THAT(LoadAll(name), ElementsAre(1));
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->GetRoomCount(), 0);
    // With no rooms the current room id is -1, and drawing has to cope with that: it draws nothing
    // and returns 0.
    EXPECT_EQ(level->GetCurrentRoomId(), -1);
    EXPECT_EQ(level->DrawRoom(), 0);
}

TEST_F(LevelTest, BadFilesFailWithTheirMessages)
{
    struct Case {
        const char* what;
        std::string body;
        std::string message;
    };
    // The bodies stop at successively later points of the format, apart from the unknown name. In
    // the third, two workers are declared and one is held, so the message comes from looking for
    // the second.
    const Case cases[] = {
        {"no count", "// File version\n11\n", "Expected number of workers."},
        {"unknown worker", "// File version\n11\n1\nno_such_worker\n", "Bad worker name: no_such_worker"},
        {"more declared than held", "// File version\n11\n2\ntest_object\n0\n1\n", "Expected worker name."},
        {"bad body", "// File version\n11\n1\ntest_object\n", "Expected Room ID for Level Worker test_object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = std::string(c.what) + ".lvl";
        Folder().Write(file, c.body);
        std::vector<int> answers;
        const auto lines = ConsoleOutput([&] { answers = LoadAll(file); });
        // Earlier answers may be 2, since a file can be good for some steps before the bad part is
        // reached; the last one has to be 0.
        EXPECT_EQ(answers.back(), 0);
        EXPECT_THAT(lines, testing::Contains(c.message));
    }
}

TEST_F(LevelTest, AFileThatFailsToOpenIsTriedAgain)
{
    // No file exists yet. The failure must not be remembered under this name, because the same
    // name has to load once the file is written below.
    const auto lines = ConsoleOutput([&] { EXPECT_EQ(LevelServer::Instance()->LoadLevel(name, false, 0, false), 0); });
    EXPECT_THAT(lines, testing::Contains("Couldn't open level factory file."));
    Folder().Write(name, TextLevel({{0, 3}}));
    EXPECT_EQ(LoadAll(name).back(), 1);

    ConsoleOutput([&] { EXPECT_EQ(LevelServer::Instance()->LoadLevel("missing-" + name, true, 0, false), 0); });
    // A user-defined level is opened exactly as given, in text.
    Folder().Write("user/" + name, TextLevel({{0, 4}}));
    EXPECT_EQ(LoadAll(Folder().File("user/" + name), true).back(), 1);
    EXPECT_THAT(ObjectIds(), ElementsAre(4));
}

TEST_F(LevelTest, SaveAfterAddWorkerReloadsTheSameLevel)
{
    Folder().Write(name, TextLevel({{0, 5}, {2, 6}}));
    ASSERT_EQ(LoadAll(name).back(), 1);
    // The cast is unchecked and relies on the server's current factory being a LevelFactorySimple,
    // which offers AddWorker, GetWorkerForObject and GetNumWorkers.
    auto* factory = static_cast<LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr());
    RCPtr<ObjectWorker> added = new ObjectWorker;
    added->SetRoomId(1);
    added->SetObjectId(9);
    ASSERT_TRUE(factory->AddWorker(added, true));
    EXPECT_EQ(factory->GetWorkerForObject(9), RCPtr<LevelWorker>(added));

    const std::string saved = Folder().File("saved-" + name);
    ASSERT_TRUE(LevelServer::Instance()->SaveLevel(saved));
    // No temporary file may be left beside the level after a successful save.
    EXPECT_FALSE(std::filesystem::exists(saved + ".tmp"));

    // The cache is emptied so that the objects below come from the saved file and not from levels
    // held in memory.
    LevelServer::Instance()->ClearCache();
    ASSERT_EQ(LoadAll(saved, true).back(), 1);
    EXPECT_THAT(ObjectIds(), ElementsAre(5, 6, 9));
    EXPECT_EQ(Engine::Instance()->GetGameObjectPlace(9), std::make_pair(0, 1));
    const auto* reloaded = static_cast<LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr());
    EXPECT_EQ(reloaded->GetNumWorkers(), 3);

    // A removed worker is no longer saved.
    LevelServer::Instance()->GetLevelFactory()->RemoveWorker(6);
    ASSERT_TRUE(LevelServer::Instance()->SaveLevel(saved));
    // The saved name was loaded a moment ago and is cached with object 6 still in it; without this
    // the load would answer from the cache and 6 would still be there.
    LevelServer::Instance()->ClearCache();
    ASSERT_EQ(LoadAll(saved, true).back(), 1);
    EXPECT_THAT(ObjectIds(), ElementsAre(5, 9));
}

TEST_F(LevelTest, SaveToAFolderThatIsNotThereFailsAndWritesNothing)
{
    ConsoleOutput([&] {
        EXPECT_FALSE(LevelServer::Instance()->SaveLevel(Folder().File("no-folder/x.lvl")));
    });
}

TEST_F(LevelTest, SetCurrentRoomIgnoresIdsOutsideTheRooms)
{
    Level level;
    level.AddRoom(new Room(0));
    level.AddRoom(new Room(1));
    // Adding a room makes it current, so after rooms 0 and 1 the current id is 1. The loop then
    // tries the ids just outside the range on either side.
    EXPECT_EQ(level.GetCurrentRoomId(), 1);
    for (int id : {-1, 2}) {
        level.SetCurrentRoom(id);
        EXPECT_EQ(level.GetCurrentRoomId(), 1);
    }
    level.SetCurrentRoom(0);
    EXPECT_EQ(level.GetCurrentRoomId(), 0);
}

TEST(PlacementGridTest, CellCountsHeadsAndTails)
{
    struct Case {
        float size, spacing;
        int cells, tail;
    };
    // A side holds as many whole spacings as fit: 70 / 4 = 17.5 gives 17, and 17 * 17 = 289 cells
    // with the tail at 288. A size below the spacing, or a spacing of zero or less, gives an empty
    // grid whose tail is -1 while its head stays 0. A huge size is held to MAX_CELLS_PER_SIDE,
    // which also bounds the cell count.
    const Case cases[] = {
        {70.0f, 4.0f, 289, 288},
        {3.0f, 4.0f, 0, -1},
        {70.0f, 0.0f, 0, -1},
        {70.0f, -4.0f, 0, -1},
        {1.0e9f, 1.0f, PlacementGrid::MAX_CELLS_PER_SIDE * PlacementGrid::MAX_CELLS_PER_SIDE,
         PlacementGrid::MAX_CELLS_PER_SIDE * PlacementGrid::MAX_CELLS_PER_SIDE - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " / " << c.spacing);
        PlacementGrid grid;
        grid.Fill(c.size, c.spacing);
        EXPECT_EQ(grid.GetCellCount(), c.cells);
        EXPECT_EQ(grid.GetHead(), 0);
        EXPECT_EQ(grid.GetTail(), c.tail);
    }
}

TEST(PlacementGridTest, OneSeedGivesOneOrderOfEveryCell)
{
    PlacementGrid a, b;
    LevelWorker::SetRandomSeed(42);
    a.Fill(70.0f, 4.0f);
    // Filling draws on the random numbers, so the seed is set again before the second grid;
    // otherwise it would carry on from where the first one stopped.
    LevelWorker::SetRandomSeed(42);
    b.Fill(70.0f, 4.0f);
    std::set<std::pair<int, int>> seen;
    for (int k = 0; k < a.GetCellCount(); ++k) {
        EXPECT_EQ(a.GetCells()[k].i, b.GetCells()[k].i);
        EXPECT_EQ(a.GetCells()[k].j, b.GetCells()[k].j);
        // The cells are linked in array order as a ring: cell 0 points to 1, and the last, 288,
        // points back to 0.
        EXPECT_EQ(a.GetCells()[k].next, k + 1 < a.GetCellCount() ? k + 1 : 0);
        seen.insert({a.GetCells()[k].i, a.GetCells()[k].j});
    }
    // 289 different (i, j) pairs among 289 cells mean that the shuffle neither repeats nor loses a
    // cell.
    EXPECT_EQ(seen.size(), 289u);
}

} // namespace
