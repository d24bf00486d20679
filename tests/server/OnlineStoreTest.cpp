// The server's store on SQLite and on PostgreSQL (when the test run started a cluster): the same
// calls, the same answers, and what one connection kept another connection (a restarted
// server, another server process) finds.
#include "server/StoreOpening.h"
#include "support/EachDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Runs the server's store through players, uploads, listings, removals and counts, once for each
// database the suite is instantiated with. SetUp opens the store on the test's own folder. A test
// then adds players, stages an upload and keeps it, and reads the result back through the list,
// the records or the admin listing. Most calls answer twice: the return value says whether the
// call worked, and the Found argument says whether what it names was there. Tests about sharing
// call Open again to get a second connection to the same database.
class OnlineStoreTest : public EachDatabase
{
protected:
    void SetUp() override
    {
        EachDatabase::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to check for
        // it before opening a store.
        if (IsSkipped()) {
            return;
        }
        store = Open();
        // A fatal failure in SetUp keeps the test body from running, so tests can use the store
        // without checking it for null.
        ASSERT_TRUE(store);
    }
    std::unique_ptr<OnlineStore> Open() const
    {
        // The URL and folder are the same on each call, so a further call reaches the same data
        // through a connection of its own.
        std::unique_ptr<OnlineStore> opened = OpenOnlineStore(databaseUrl, folder.Path().string());
        // CreateSchema runs on each opening, also on a database that already holds the tables and
        // rows, and must leave those rows in place. Null means that either the opening or the
        // schema failed.
        return opened && opened->CreateSchema() ? std::move(opened) : nullptr;
    }
    long long Player(const std::string& name) const
    {
        long long id = 0;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
        // return void. After a failure the test goes on with whatever id holds, which is 0 if the
        // call left it alone.
        EXPECT_TRUE(store->AddPlayer(name, std::string(32, 'h'), &id));
        return id;
    }
    // Stages and keeps; the found outcome of the keep.
    OnlineStore::Found Keep(const long long player, const OnlineStore::UploadKind kind, const std::string& data) const
    {
        // Starts as NOT_FOUND so that the FOUND expected after staging must have been written by
        // StageUpload.
        OnlineStore::Found found = OnlineStore::NOT_FOUND;
        EXPECT_TRUE(store->StageUpload(player, kind, data, &found));
        EXPECT_EQ(found, OnlineStore::FOUND);
        EXPECT_TRUE(store->KeepUpload(player, kind, &found));
        return found;
    }
    std::vector<ZooSummary> Zoos() const
    {
        std::vector<ZooSummary> zoos;
        EXPECT_TRUE(store->ListZoos(0, 100, &zoos));
        return zoos;
    }

    // Declared before the store and so destroyed after it: the connection is closed before the
    // folder with its database file goes.
    TempDir folder;
    std::unique_ptr<OnlineStore> store;
};

TEST_P(OnlineStoreTest, HandsOutDistinctIdsWithinWhatTheGameHolds)
{
    std::set<long long> ids;
    for (int i = 0; i < 200; ++i) {
        const long long id = Player("p" + std::to_string(i));
        EXPECT_GE(id, 1);
        EXPECT_LE(id, INT_MAX);
        ids.insert(id);
    }
    // A set drops duplicates, so 200 entries after 200 insertions mean that no id came twice.
    EXPECT_EQ(ids.size(), 200u);
    // Not handed out in order: a player cannot find another's id next to their own.
    EXPECT_FALSE(std::is_sorted(ids.begin(), ids.end()) && *ids.rbegin() - *ids.begin() < 1000);
}

TEST_P(OnlineStoreTest, OnlyAKeptUploadIsListedAndAReuploadKeepsItsZoo)
{
    const long long ann = Player("ann");
    const long long bob = Player("bob");
    OnlineStore::Found found = OnlineStore::FOUND;
    ASSERT_TRUE(store->StageUpload(ann, OnlineStore::ZOO, "first", &found));
    // A staged upload is only held. The list stays empty until KeepUpload turns it into a zoo.
    EXPECT_TRUE(Zoos().empty());
    ASSERT_TRUE(store->KeepUpload(ann, OnlineStore::ZOO, &found));
    ASSERT_EQ(found, OnlineStore::FOUND);
    // A second keep finds nothing waiting.
    ASSERT_TRUE(store->KeepUpload(ann, OnlineStore::ZOO, &found));
    EXPECT_EQ(found, OnlineStore::NOT_FOUND);
    EXPECT_EQ(Keep(bob, OnlineStore::ZOO, "bob's"), OnlineStore::FOUND);
    // Bob kept his zoo last and the newest comes first, so Ann's is at index 1. If the list is
    // shorter, at() throws instead of reading past its end.
    const long long annZoo = Zoos().at(1).zooId;
    EXPECT_NE(annZoo, ann);
    // Ann's second upload replaces the level under the same zoo id and moves her zoo back to the
    // front, which is why index 0 is expected to be hers below.
    EXPECT_EQ(Keep(ann, OnlineStore::ZOO, "second"), OnlineStore::FOUND);
    const std::vector<ZooSummary> zoos = Zoos();
    ASSERT_EQ(zoos.size(), 2u);
    EXPECT_EQ(zoos[0].zooId, annZoo);
    EXPECT_EQ(zoos[0].playerName, "ann");
    ZooRecord record;
    ASSERT_TRUE(store->GetZoo(annZoo, &record, &found));
    EXPECT_EQ(record.level, "second");
}

TEST_P(OnlineStoreTest, CallsOnNoOneFindNothingAndChangeNothing)
{
    // Set to FOUND before each call, so a call that forgets to write its outcome fails the check.
    // The calls still return true: naming no one is an answer, not an error.
    OnlineStore::Found found = OnlineStore::FOUND;
    const long long nobody = 12345;
    EXPECT_TRUE(store->StageUpload(nobody, OnlineStore::ZOO, "x", &found));
    EXPECT_EQ(found, OnlineStore::NOT_FOUND);
    found = OnlineStore::FOUND;
    EXPECT_TRUE(store->SetStats(nobody, "200:1", &found));
    EXPECT_EQ(found, OnlineStore::NOT_FOUND);
    ZooRecord record;
    found = OnlineStore::FOUND;
    EXPECT_TRUE(store->GetZoo(nobody, &record, &found));
    EXPECT_EQ(found, OnlineStore::NOT_FOUND);
    std::string png;
    found = OnlineStore::FOUND;
    EXPECT_TRUE(store->GetPicture(nobody, &png, &found));
    EXPECT_EQ(found, OnlineStore::NOT_FOUND);
    // The three removals share one signature, so a pointer to member function runs the same check
    // on each.
    for (bool (OnlineStore::*remove)(long long, OnlineStore::Found*) :
         {&OnlineStore::RemovePlayer, &OnlineStore::RemoveZoo, &OnlineStore::RemovePicture}) {
        found = OnlineStore::FOUND;
        EXPECT_TRUE((store.get()->*remove)(nobody, &found));
        EXPECT_EQ(found, OnlineStore::NOT_FOUND);
    }
    // Starts at -1 so that the expected 0 must come from CountZoos.
    int count = -1;
    EXPECT_TRUE(store->CountZoos(&count));
    EXPECT_EQ(count, 0);
}

TEST_P(OnlineStoreTest, KeepsTheNewestPicturesAndRemovesAPlayerWithAllOfTheirs)
{
    const long long ann = Player("ann");
    // Three more than the limit: the pictures end as "png 3" up to "png " with PICTURES_KEPT + 2,
    // the first three having been pushed out.
    for (int i = 0; i < OnlineStore::PICTURES_KEPT + 3; ++i) {
        EXPECT_EQ(Keep(ann, OnlineStore::PICTURE, "png " + std::to_string(i)), OnlineStore::FOUND);
    }
    EXPECT_EQ(Keep(ann, OnlineStore::ZOO, "zoo"), OnlineStore::FOUND);
    OnlineStore::Found found = OnlineStore::NOT_FOUND;
    ASSERT_TRUE(store->SetStats(ann, "200:7", &found));
    const ZooSummary summary = Zoos().at(0);
    EXPECT_EQ(summary.stats, "200:7");
    ZooRecord record;
    ASSERT_TRUE(store->GetZoo(summary.zooId, &record, &found));
    ASSERT_EQ(record.pictureIds.size(), static_cast<std::size_t>(OnlineStore::PICTURES_KEPT));
    // Picture ids come newest first, and the list shows that same newest picture for the zoo.
    EXPECT_EQ(record.pictureIds[0], summary.pictureId);
    std::string png;
    ASSERT_TRUE(store->GetPicture(summary.pictureId, &png, &found));
    EXPECT_EQ(png, "png " + std::to_string(OnlineStore::PICTURES_KEPT + 2));

    ASSERT_TRUE(store->RemovePicture(summary.pictureId, &found));
    EXPECT_EQ(found, OnlineStore::FOUND);
    // With the newest picture gone, the list must stop naming its id.
    EXPECT_NE(Zoos().at(0).pictureId, summary.pictureId);
    ASSERT_TRUE(store->RemovePlayer(ann, &found));
    EXPECT_EQ(found, OnlineStore::FOUND);
    EXPECT_TRUE(Zoos().empty());
    std::vector<std::string> pictures;
    // The admin listing covers pictures of all players, so an empty one shows that Ann's went with
    // her and none stayed behind without an owner.
    ASSERT_TRUE(store->ListForAdmin("pictures", &pictures));
    EXPECT_TRUE(pictures.empty());
}

// "<picture id> <player id>" of each picture kept.
std::set<std::string> PicturesKept(OnlineStore& store)
{
    std::vector<std::string> lines;
    EXPECT_TRUE(store.ListForAdmin("pictures", &lines));
    // As a set, two snapshots compare equal whatever order the listing came in.
    return std::set<std::string>(lines.begin(), lines.end());
}

TEST_P(OnlineStoreTest, APictureIsKeptOnceAPlayerHoweverOftenItComes)
{
    struct Upload
    {
        int player;  // 0 or 1
        std::string png;
        bool kept;  // a new picture is kept for it
    };
    struct Case
    {
        const char* what;
        std::vector<Upload> uploads;
    };
    // Five zero bytes, built by count because a literal would end at the first zero. Against six
    // of them, only a comparison that includes the length tells the pictures apart.
    const std::string zeros(5, '\0');
    const Case cases[] = {
        {"the same picture twice", {{0, "png a", true}, {0, "png a", false}}},
        {"the same picture after another", {{0, "png a", true}, {0, "png b", true}, {0, "png a", false}}},
        {"the same bytes from two players", {{0, "png a", true}, {1, "png a", true}, {1, "png a", false}}},
        {"pictures alike but for their length", {{0, zeros, true}, {0, zeros + '\0', true}, {0, zeros, false}}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New players each round (a0 and b0, then a1 and b1), since the database is shared by all
        // cases and "png a" from an earlier round must not count as already stored.
        const long long players[] = {Player("a" + std::to_string(round)), Player("b" + std::to_string(round))};
        ++round;
        for (const Upload& upload : c.uploads) {
            const long long player = players[upload.player];
            long long bytesBefore = 0;
            ASSERT_TRUE(store->PlayerBytes(player, OnlineStore::ZOO, &bytesBefore));
            const std::set<std::string> before = PicturesKept(*store);
            long long stored = -1;
            // An id of 0 means the player has no such picture. Asked before the upload, it must
            // already foretell whether the upload adds one.
            ASSERT_TRUE(store->StoredPictureId(player, upload.png, &stored));
            EXPECT_EQ(stored == 0, upload.kept);
            // Keeping a repeated picture still answers FOUND, so the outcome alone does not tell
            // whether a new one was stored.
            EXPECT_EQ(Keep(player, OnlineStore::PICTURE, upload.png), OnlineStore::FOUND);
            const std::set<std::string> after = PicturesKept(*store);
            long long bytesAfter = 0;
            ASSERT_TRUE(store->PlayerBytes(player, OnlineStore::ZOO, &bytesAfter));
            if (upload.kept) {
                // The count rises by exactly one only while the player is under PICTURES_KEPT, as
                // otherwise an old picture would go. No case here gives a player more than two
                // different pictures.
                EXPECT_EQ(after.size(), before.size() + 1);
                // The player's bytes grow by the picture's own size, 5 for "png a", and a repeat
                // adds nothing.
                EXPECT_EQ(bytesAfter, bytesBefore + static_cast<long long>(upload.png.size()));
            } else {
                EXPECT_EQ(after, before);
                EXPECT_EQ(bytesAfter, bytesBefore);
                long long again = 0;
                // The repeat must keep the old id too, as others may already refer to it.
                ASSERT_TRUE(store->StoredPictureId(player, upload.png, &again));
                EXPECT_EQ(again, stored);
                std::string png;
                OnlineStore::Found found = OnlineStore::NOT_FOUND;
                ASSERT_TRUE(store->GetPicture(stored, &png, &found));
                EXPECT_EQ(png, upload.png);
            }
        }
    }
}

TEST_P(OnlineStoreTest, APictureGoneIsKeptAgainWhenItComesAgain)
{
    const long long ann = Player("ann");
    EXPECT_EQ(Keep(ann, OnlineStore::PICTURE, "png a"), OnlineStore::FOUND);
    long long removed = 0;
    ASSERT_TRUE(store->StoredPictureId(ann, "png a", &removed));
    OnlineStore::Found found = OnlineStore::NOT_FOUND;
    ASSERT_TRUE(store->RemovePicture(removed, &found));
    // Recognising a repeat must rest on pictures still stored. If removed ones were remembered,
    // this upload would be dropped and the listing below would be empty.
    EXPECT_EQ(Keep(ann, OnlineStore::PICTURE, "png a"), OnlineStore::FOUND);
    EXPECT_EQ(PicturesKept(*store).size(), 1u);

    // Pushed out by newer ones.
    for (int i = 0; i < OnlineStore::PICTURES_KEPT; ++i) {
        EXPECT_EQ(Keep(ann, OnlineStore::PICTURE, "png " + std::to_string(i)), OnlineStore::FOUND);
    }
    long long stored = -1;
    ASSERT_TRUE(store->StoredPictureId(ann, "png a", &stored));
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(Keep(ann, OnlineStore::PICTURE, "png a"), OnlineStore::FOUND);
    ASSERT_TRUE(store->StoredPictureId(ann, "png a", &stored));
    EXPECT_NE(stored, 0);
}

TEST_P(OnlineStoreTest, APictureKeptOnTwoConnectionsAtOnceIsKeptOnce)
{
    const long long ann = Player("ann");
    std::vector<std::thread> keepers;
    for (int k = 0; k < 4; ++k) {
        // k is copied because the loop changes it while the thread runs. The rest is captured by
        // reference, which holds because the threads are joined before the test ends.
        keepers.emplace_back([&, k] {
            // Each thread has its own connection, so what keeps the picture single must work in
            // the database and not in one store object.
            const std::unique_ptr<OnlineStore> own = Open();
            if (!own) {
                ADD_FAILURE() << "no store for keeper " << k;
                return;
            }
            for (int i = 0; i < 10; ++i) {
                OnlineStore::Found found = OnlineStore::NOT_FOUND;
                // Another keeper may have taken the held upload first.
                EXPECT_TRUE(own->StageUpload(ann, OnlineStore::PICTURE, "png", &found) &&
                            own->KeepUpload(ann, OnlineStore::PICTURE, &found));
            }
        });
    }
    for (std::thread& keeper : keepers) {
        keeper.join();
    }
    EXPECT_EQ(PicturesKept(*store).size(), 1u);
}

TEST_P(OnlineStoreTest, WhatOneConnectionKeptAnotherFinds)
{
    const long long ann = Player("ann");
    // The length of 14 counts the zero byte in the middle; without it the string would end at
    // "zoo" and the test would not cover such bytes.
    EXPECT_EQ(Keep(ann, OnlineStore::ZOO, std::string("zoo\0with bytes", 14)), OnlineStore::FOUND);
    // Closes the first connection before the next is opened. Assigning Open() directly would open
    // the new one while the old was still there.
    store.reset();
    store = Open();
    ASSERT_TRUE(store);
    const std::vector<ZooSummary> zoos = Zoos();
    ASSERT_EQ(zoos.size(), 1u);
    ZooRecord record;
    OnlineStore::Found found = OnlineStore::NOT_FOUND;
    ASSERT_TRUE(store->GetZoo(zoos[0].zooId, &record, &found));
    EXPECT_EQ(record.level, std::string("zoo\0with bytes", 14));
}

// Each connection's list version moves with every change to the list, made on that connection or
// on another, and stays with a change the list does not show: a serving thread keeps the list
// it built until then.
TEST_P(OnlineStoreTest, TheListVersionMovesWithEachChangeToTheListOnEitherConnection)
{
    const std::unique_ptr<OnlineStore> other = Open();
    ASSERT_TRUE(other);
    const long long ann = Player("ann");
    const long long bob = Player("bob");
    // Unlike the fixture's Keep, this takes the connection to use and reports failure by its
    // result, so that the step can be asserted.
    const auto keep = [](OnlineStore* via, const long long player, const OnlineStore::UploadKind kind) {
        OnlineStore::Found found = OnlineStore::NOT_FOUND;
        return via->StageUpload(player, kind, "data", &found) && via->KeepUpload(player, kind, &found) &&
               found == OnlineStore::FOUND;
    };
    const auto removeFirstZoo = [this](OnlineStore* via) {
        OnlineStore::Found found = OnlineStore::NOT_FOUND;
        // The id is looked up on the first connection, whichever one removes it, and at least one
        // zoo must be listed by then.
        return via->RemoveZoo(Zoos().at(0).zooId, &found) && found == OnlineStore::FOUND;
    };
    struct Step
    {
        const char* change;
        std::function<bool()> make;
        bool moves;
    };
    // The steps run in order on one database and build on each other, so moving one can leave a
    // later one with nothing to remove.
    const Step steps[] = {
        {"a zoo kept on the first connection", [&] { return keep(store.get(), ann, OnlineStore::ZOO); }, true},
        // The gallery's first page shows each zoo's newest picture.
        {"a picture kept on the first", [&] { return keep(store.get(), ann, OnlineStore::PICTURE); }, true},
        {"a zoo kept on the second", [&] { return keep(other.get(), bob, OnlineStore::ZOO); }, true},
        {"a player added on the second", [&] { long long id = 0; return other->AddPlayer("cy", std::string(32, 'h'), &id); }, false},
        {"a zoo kept again on the first", [&] { return keep(store.get(), ann, OnlineStore::ZOO); }, true},
        {"a zoo removed on the second", [&] { return removeFirstZoo(other.get()); }, true},
        {"a player removed on the first", [&] {
             OnlineStore::Found found = OnlineStore::NOT_FOUND;
             return store->RemovePlayer(ann, &found) && found == OnlineStore::FOUND;
         }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        // Each version is compared only with an earlier one from the same connection, never with
        // the other connection's.
        long long before[2] = {};
        ASSERT_TRUE(store->ListVersion(&before[0]));
        ASSERT_TRUE(other->ListVersion(&before[1]));
        // A change that failed would leave the versions alone and make the comparison below say
        // nothing, so it ends the test.
        ASSERT_TRUE(step.make());
        long long after[2] = {};
        ASSERT_TRUE(store->ListVersion(&after[0]));
        ASSERT_TRUE(other->ListVersion(&after[1]));
        EXPECT_EQ(after[0] != before[0], step.moves);
        EXPECT_EQ(after[1] != before[1], step.moves);
    }
}

// The log is copied into the database file while the store is open, not only as it closes: a
// server that runs for months keeps a log of a few megabytes.
TEST_P(OnlineStoreTest, TheLogIsCopiedIntoTheDatabaseFileWhileTheStoreIsOpen)
{
    if (databaseUrl != "sqlite:") {
        GTEST_SKIP() << "PostgreSQL keeps its own log";
    }
    const std::string zoo(20 * 1024, 'z');
    // 300 zoos of 20 KiB are about 5.9 MiB, enough for the file to pass the 4 MiB waited for once
    // most of the log has been copied.
    for (int i = 0; i < 300; ++i) {
        Keep(Player("p" + std::to_string(i)), OnlineStore::ZOO, zoo);
    }
    const std::filesystem::path file = folder.Path() / "online.sqlite";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls, as the copying may end after the last Keep has returned. The deadline turns a copy
    // that never comes into a failure instead of a hang.
    while (std::filesystem::file_size(file) < 4u * 1024 * 1024 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(std::filesystem::file_size(file), 4u * 1024 * 1024);
}

// Under uploads on several connections at once, with no pause for a checkpoint to catch up,
// the log is still copied whole now and then and starts again: it stays within what a few
// checkpoints' time of writes adds, where it would otherwise grow by hundreds of megabytes.
TEST_P(OnlineStoreTest, TheLogStaysShortUnderUploadsOnSeveralConnections)
{
    if (databaseUrl != "sqlite:") {
        GTEST_SKIP() << "PostgreSQL keeps its own log";
    }
    const std::string zoo(20 * 1024, 'z');
    // One end time for all writers, so that they overlap for nearly the whole two seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::vector<std::thread> writers;
    for (int w = 0; w < 3; ++w) {
        writers.emplace_back([&, w] {
            const std::unique_ptr<OnlineStore> own = Open();
            long long player = 0;
            if (!own || !own->AddPlayer("w" + std::to_string(w), std::string(32, 'h'), &player)) {
                ADD_FAILURE() << "no store for writer " << w;
                return;
            }
            OnlineStore::Found found = OnlineStore::NOT_FOUND;
            while (std::chrono::steady_clock::now() < until) {
                // Each writer replaces the zoo of its own player, so the data kept stays small
                // while the log takes every write.
                EXPECT_TRUE(own->StageUpload(player, OnlineStore::ZOO, zoo, &found) &&
                            own->KeepUpload(player, OnlineStore::ZOO, &found));
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // SQLite deletes this file when the last connection closes. The fixture's store is still open,
    // so it can be measured after the writers are done. The bound equals about 6,500 zoos of 20
    // KiB.
    EXPECT_LT(std::filesystem::file_size(folder.Path() / "online.sqlite-wal"), 128u * 1024 * 1024);
}

// Without this, gtest would have no parameters to run the TEST_P bodies with. DatabaseName gives
// the name each database has in the test names.
INSTANTIATE_TEST_SUITE_P(Databases, OnlineStoreTest, DATABASES, DatabaseName);

} // namespace
