/*
 * Keeps the gallery's players, zoos, pictures, thumbnails and stats in an SQL database. An upload
 * is first staged, one row per player and kind, and KeepUpload later moves it, with any staged
 * summary, into the kept tables within one transaction. Writes run through InTransaction, which
 * rolls back on failure and starts over only when a random id was already in use. Changes to the
 * zoo list add to counters whose sum ListVersion returns, so a caller can tell whether a list it
 * holds is still current. A false return means the call failed; a row that does not exist is no
 * failure and is told through Found.
 */
#include "server/OnlineStore.h"

#include "server/PlayerKeys.h"
#include "server/Thumbnail.h"

#include <sys/random.h>

#include <chrono>
#include <climits>
#include <cstdio>

namespace Tovu
{

namespace
{

// Ids are drawn from about 2.1 billion values, so with a million rows in a table a draw meets a
// taken id about once in 2,100 tries, and eight in a row are as good as impossible.
constexpr int kIdAttempts = 8;
// The list's version is the sum of counters that only grow, each change adding one to the
// counter of the player or zoo it is about: a change locks one counter until it commits, so
// changes about different players commit side by side instead of queueing on one row.
constexpr int kListVersionShares = 64;

// Microseconds of the wall clock: the order of "newest" across every server process.
long long Now()
{
    // The system clock, not the steady one, because these values are stored and compared with
    // those written by other processes and after restarts, where a steady clock's zero may differ.
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Binds times as well as ids: both are BIGINT columns.
SqlValue Id(const long long id) { return SqlValue::Integer(id); }

// The player's newest picture, and its thumbnail, joined once a zoo.
const char* const kSummaryColumns =
    "z.id, p.name, COALESCE(s.stats, ''), COALESCE(np.id, 0), COALESCE(t.width, 0), COALESCE(t.height, 0), "
    "z.seq, COALESCE(zp.pets, '') "
    "FROM zoos z JOIN players p ON p.id = z.player_id LEFT JOIN stats s ON s.player_id = z.player_id "
    "LEFT JOIN zoo_pets zp ON zp.zoo_id = z.id "
    "LEFT JOIN pictures np ON np.id = "
    "(SELECT c.id FROM pictures c WHERE c.player_id = z.player_id ORDER BY c.seq DESC LIMIT 1) "
    "LEFT JOIN thumbnails t ON t.picture_id = np.id ";
// Must equal the number of values selected in kSummaryColumns, since GetZoo cuts its row by it.
constexpr int kSummaryColumnCount = 8;

// Reads by position, so the order here must follow kSummaryColumns. The COALESCE calls there turn
// the NULLs of the left joins into "" or 0: a zoo without stats, pets or a picture comes out with
// empty strings, picture id 0 and a 0 by 0 thumbnail.
ZooSummary ReadSummary(const SqlRow& row)
{
    ZooSummary summary;
    summary.zooId = row[0].integer;
    summary.playerName = row[1].bytes;
    summary.stats = row[2].bytes;
    summary.pictureId = row[3].integer;
    summary.thumbnailWidth = static_cast<int>(row[4].integer);
    summary.thumbnailHeight = static_cast<int>(row[5].integer);
    summary.uploaded = row[6].integer;
    summary.pets = row[7].bytes;
    return summary;
}

} // namespace

// A random id from 1 to INT_MAX. It may already be in use: the insert finds that out, and
// InTransaction then runs its body again for another draw.
long long RandomId()
{
    // An interrupted or short read is tried again, so bits is used only when wholly filled.
    unsigned int bits = 0;
    while (getrandom(&bits, sizeof(bits), 0) != static_cast<ssize_t>(sizeof(bits))) {
    }
    // Dropping the top bit keeps the id from being negative, which ChangeListVersion needs for its
    // remainder. 0 becomes 1 because 0 stands for "no picture" in StoredPictureId and in the
    // summaries. So 0x80000005 gives 5, and 0x80000000 gives 1.
    const long long id = bits & static_cast<unsigned int>(INT_MAX);
    return id == 0 ? 1 : id;
}

// The store takes the database over; callers hand in their pointer and keep none.
OnlineStore::OnlineStore(std::unique_ptr<Database> database) : m_db(std::move(database)) {}

// Can run at each start: statements skip what already exists, and the whole schema commits or none
// of it. The order matters, as a table must come after the ones it references: players first, zoos
// before zoo_pets, pictures before thumbnails and picture_hashes.
bool OnlineStore::CreateSchema()
{
    // The type's name for binary columns depends on the database behind the interface, so it is
    // spliced into the statements.
    const std::string blob = m_db->BlobType();
    const std::string statements[] = {
        "CREATE TABLE IF NOT EXISTS players (id BIGINT PRIMARY KEY, name TEXT NOT NULL, created BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS staged (player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE, "
        "kind INTEGER NOT NULL, data " + blob + " NOT NULL, PRIMARY KEY (player_id, kind))",
        "CREATE TABLE IF NOT EXISTS zoos (id BIGINT PRIMARY KEY, player_id BIGINT NOT NULL UNIQUE "
        "REFERENCES players(id) ON DELETE CASCADE, level " + blob + " NOT NULL, seq BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS zoos_newest ON zoos (seq)",
        "CREATE TABLE IF NOT EXISTS pictures (id BIGINT PRIMARY KEY, player_id BIGINT NOT NULL "
        "REFERENCES players(id) ON DELETE CASCADE, png " + blob + " NOT NULL, seq BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS pictures_of_player ON pictures (player_id, seq)",
        "CREATE TABLE IF NOT EXISTS stats (player_id BIGINT PRIMARY KEY REFERENCES players(id) ON DELETE CASCADE, "
        "stats TEXT NOT NULL, seq BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS player_keys (player_id BIGINT PRIMARY KEY REFERENCES players(id) ON DELETE CASCADE, "
        "hash " + blob + " NOT NULL)",
        "CREATE TABLE IF NOT EXISTS list_version (id INTEGER PRIMARY KEY, n BIGINT NOT NULL)",
        // The gallery's summaries, beside what they summarise: a database kept before them gets
        // the tables here and their rows when the server starts.
        "CREATE TABLE IF NOT EXISTS staged_summaries (player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE, "
        "kind INTEGER NOT NULL, summary " + blob + " NOT NULL, PRIMARY KEY (player_id, kind))",
        "CREATE TABLE IF NOT EXISTS zoo_pets (zoo_id BIGINT PRIMARY KEY REFERENCES zoos(id) ON DELETE CASCADE, "
        "pets TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS thumbnails (picture_id BIGINT PRIMARY KEY REFERENCES pictures(id) ON DELETE CASCADE, "
        "png " + blob + " NOT NULL, width INTEGER NOT NULL, height INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS zoos_gallery ON zoos (seq, id)",
        // One copy of a picture a player: a second keeping of the same bytes, even at once on
        // another connection, meets the first's row. A picture kept before has no row here and
        // is found by its bytes.
        "CREATE TABLE IF NOT EXISTS picture_hashes (picture_id BIGINT PRIMARY KEY REFERENCES pictures(id) "
        "ON DELETE CASCADE, player_id BIGINT NOT NULL, hash " + blob + " NOT NULL, UNIQUE (player_id, hash))",
    };
    // The lock is taken inside the transaction and before the first statement, so that servers
    // starting together do not create the same tables at once.
    return InTransaction([&](bool*) {
        if (!m_db->LockSchema()) {
            return false;
        }
        for (const std::string& sql : statements) {
            if (!m_db->Run(sql, {}, nullptr)) {
                return false;
            }
        }
        // ChangeListVersion only updates, so rows 0 to 63 must exist beforehand. DO NOTHING leaves
        // counters of an earlier run alone: setting them back to 0 could bring back a version that
        // was already handed out for another list.
        for (int share = 0; share < kListVersionShares; ++share) {
            if (!m_db->Run("INSERT INTO list_version (id, n) VALUES ($1, 0) ON CONFLICT (id) DO NOTHING",
                           {SqlValue::Integer(share)}, nullptr)) {
                return false;
            }
        }
        return true;
    });
}

// Runs the body between BeginWrite and Commit. The body may run up to kIdAttempts times, so it
// must draw its ids and set its outputs afresh each time and do nothing that a rollback cannot
// undo. It sets idTaken only for a clash that another attempt can clear; any other failure, a
// failed commit included, ends the call at once.
bool OnlineStore::InTransaction(const std::function<bool(bool* idTaken)>& body)
{
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        if (!m_db->BeginWrite()) {
            return false;
        }
        bool idTaken = false;
        if (body(&idTaken) && m_db->Commit()) {
            return true;
        }
        // Also reached when the body succeeded but the commit failed; idTaken is then still false,
        // and nothing is tried again.
        m_db->Rollback();
        if (!idTaken) {
            return false;
        }
    }
    std::fprintf(stderr, "No free id found in %d tries\n", kIdAttempts);
    return false;
}

// Player and key hash are written together, so no player is left without a key to prove. The id in
// playerId counts only when this returns true, since failed attempts write to it too.
bool OnlineStore::AddPlayer(const std::string& name, const std::string& keyHash, long long* playerId)
{
    return InTransaction([&](bool* idTaken) {
        *playerId = RandomId();
        // Only this insert can report a taken id. The database is asked about its last failure
        // straight away, before the next statement or the rollback could change the answer.
        const bool added = m_db->Run("INSERT INTO players (id, name, created) VALUES ($1, $2, $3)",
                                     {Id(*playerId), SqlValue::Text(name), Id(Now())}, nullptr);
        *idTaken = !added && m_db->LastFailedOnUniqueKey();
        return added && m_db->Run("INSERT INTO player_keys (player_id, hash) VALUES ($1, $2)",
                                  {Id(*playerId), SqlValue::Blob(keyHash)}, nullptr);
    });
}

// The return value tells only whether the database answered; the verdict is in proven, which is
// left unset on false. The hash comparison stands before the check for a missing row because &&
// would otherwise skip it for unknown players.
bool OnlineStore::ProvesPlayer(const long long playerId, const std::string& keyHash, bool* proven)
{
    std::vector<SqlRow> rows;
    if (!m_db->Run("SELECT hash FROM player_keys WHERE player_id = $1", {Id(playerId)}, &rows)) {
        return false;
    }
    // A missing player is compared as well, so that its answer takes the time of a wrong key's.
    const std::string kept = rows.empty() ? std::string(keyHash.size(), '\0') : rows[0][0].bytes;
    *proven = SameKeyHash(kept, keyHash) && !rows.empty();
    return true;
}

// Holds an upload until KeepUpload takes it. A second upload of the same kind replaces the first,
// so a player holds at most one of each. For an unknown player nothing is written, and the call
// still returns true with NOT_FOUND.
bool OnlineStore::StageUpload(const long long playerId, const UploadKind kind, const std::string& data, Found* found,
                              const std::string* summary)
{
    return InTransaction([&](bool*) {
        std::vector<SqlRow> rows;
        if (!m_db->Run("SELECT id FROM players WHERE id = $1", {Id(playerId)}, &rows)) {
            return false;
        }
        *found = rows.empty() ? NOT_FOUND : FOUND;
        // Data and summary change in one transaction. When no summary is given, the one held for
        // the earlier upload is deleted, or KeepUpload would pair it with the new bytes.
        return rows.empty() ||
               (m_db->Run("INSERT INTO staged (player_id, kind, data) VALUES ($1, $2, $3) "
                          "ON CONFLICT (player_id, kind) DO UPDATE SET data = excluded.data",
                          {Id(playerId), SqlValue::Integer(kind), SqlValue::Blob(data)}, nullptr) &&
                (!summary
                     ? m_db->Run("DELETE FROM staged_summaries WHERE player_id = $1 AND kind = $2",
                                 {Id(playerId), SqlValue::Integer(kind)}, nullptr)
                     : m_db->Run("INSERT INTO staged_summaries (player_id, kind, summary) VALUES ($1, $2, $3) "
                                 "ON CONFLICT (player_id, kind) DO UPDATE SET summary = excluded.summary",
                                 {Id(playerId), SqlValue::Integer(kind), SqlValue::Blob(*summary)}, nullptr)));
    });
}

// Opens no transaction of its own: SetSummary and KeepUpload call it within theirs, so a false
// return undoes their other writes too. The summary is the pets' text for a zoo and the
// thumbnail's PNG bytes for a picture.
bool OnlineStore::WriteSummary(const UploadKind kind, const long long id, const std::string& summary)
{
    if (kind == ZOO) {
        return m_db->Run("INSERT INTO zoo_pets (zoo_id, pets) VALUES ($1, $2) "
                         "ON CONFLICT (zoo_id) DO UPDATE SET pets = excluded.pets",
                         {Id(id), SqlValue::Text(summary)}, nullptr);
    }
    // The size is stored beside the thumbnail so that lists can give it without loading the image.
    int width = 0;
    int height = 0;
    if (!ReadPngSize(summary, &width, &height)) {
        std::fprintf(stderr, "The thumbnail of picture %lld is no PNG\n", id);
        return false;
    }
    return m_db->Run("INSERT INTO thumbnails (picture_id, png, width, height) VALUES ($1, $2, $3, $4) "
                     "ON CONFLICT (picture_id) DO UPDATE SET png = excluded.png, width = excluded.width, "
                     "height = excluded.height",
                     {Id(id), SqlValue::Blob(summary), SqlValue::Integer(width), SqlValue::Integer(height)}, nullptr);
}

// Adds or replaces the summary of something already kept. The id is a zoo's or a picture's, not a
// player's; for the version that makes no difference, as it only picks which counter grows.
bool OnlineStore::SetSummary(const UploadKind kind, const long long id, const std::string& summary)
{
    return InTransaction([&](bool*) { return WriteSummary(kind, id, summary) && ChangeListVersion(id); });
}

// Lists ids in rising order for a walk in batches: the caller passes the last id it got as the
// next afterId. The walk thus moves on past an entry that could not be summarised instead of
// getting it again. Ids are appended to what the vector already holds.
bool OnlineStore::ListUnsummarised(const UploadKind kind, const long long afterId, const int count,
                                   std::vector<long long>* ids)
{
    std::vector<SqlRow> rows;
    const char* sql = kind == ZOO ? "SELECT z.id FROM zoos z LEFT JOIN zoo_pets zp ON zp.zoo_id = z.id "
                                    "WHERE zp.zoo_id IS NULL AND z.id > $1 ORDER BY z.id LIMIT $2"
                                  : "SELECT c.id FROM pictures c LEFT JOIN thumbnails t ON t.picture_id = c.id "
                                    "WHERE t.picture_id IS NULL AND c.id > $1 ORDER BY c.id LIMIT $2";
    if (!m_db->Run(sql, {Id(afterId), SqlValue::Integer(count)}, &rows)) {
        return false;
    }
    for (const SqlRow& row : rows) {
        ids->push_back(row[0].integer);
    }
    return true;
}

// The id is a zoo's or a picture's, as the kind says; the bytes are the kept ones, not a staged
// upload.
bool OnlineStore::GetUploadData(const UploadKind kind, const long long id, std::string* data, Found* found)
{
    return ReadBytes(kind == ZOO ? "SELECT level FROM zoos WHERE id = $1" : "SELECT png FROM pictures WHERE id = $1", id,
                     data, found);
}

// Moves the player's staged upload into the kept tables. With nothing staged it reports NOT_FOUND
// and succeeds. A player has one zoo, which a new one overwrites, and up to PICTURES_KEPT
// pictures, of which the oldest make way.
bool OnlineStore::KeepUpload(const long long playerId, const UploadKind kind, Found* found)
{
    return InTransaction([&](bool* idTaken) {
        std::vector<SqlRow> rows;
        if (!m_db->Run("SELECT data FROM staged WHERE player_id = $1 AND kind = $2",
                       {Id(playerId), SqlValue::Integer(kind)}, &rows)) {
            return false;
        }
        *found = rows.empty() ? NOT_FOUND : FOUND;
        if (rows.empty()) {
            return true;
        }
        // Copied out as a blob once, then used for the duplicate search, the insert and the hash.
        const SqlValue data = SqlValue::Blob(rows[0][0].bytes);
        std::vector<SqlRow> summaries;
        if (!m_db->Run("SELECT summary FROM staged_summaries WHERE player_id = $1 AND kind = $2",
                       {Id(playerId), SqlValue::Integer(kind)}, &summaries)) {
            return false;
        }
        // Stays 0 for a zoo, which is written again even when its bytes are the same.
        long long stored = 0;
        if (kind == PICTURE && !StoredPictureId(playerId, data.bytes, &stored)) {
            return false;
        }
        // The player already has this very picture: only the staged rows go. The kept one stays at
        // its place in the order, and the list version is left alone because no list changes.
        if (stored != 0) {
            return m_db->Run("DELETE FROM staged WHERE player_id = $1 AND kind = $2",
                             {Id(playerId), SqlValue::Integer(kind)}, nullptr) &&
                   m_db->Run("DELETE FROM staged_summaries WHERE player_id = $1 AND kind = $2",
                             {Id(playerId), SqlValue::Integer(kind)}, nullptr);
        }
        // Drawn inside the body, so another attempt gets a new id.
        const long long id = RandomId();
        const long long now = Now();
        bool kept;
        // The conflict clause covers only player_id: the player's own zoo is overwritten in place,
        // while an id that belongs to another player's zoo still fails on the primary key and
        // leads to another attempt.
        if (kind == ZOO) {
            kept = m_db->Run("INSERT INTO zoos (id, player_id, level, seq) VALUES ($1, $2, $3, $4) "
                             "ON CONFLICT (player_id) DO UPDATE SET level = excluded.level, seq = excluded.seq",
                             {Id(id), Id(playerId), data, Id(now)}, nullptr);
        } else {
            // The new picture goes in before the old ones are cut, so it counts among the newest
            // PICTURES_KEPT. The hash row can clash too, when another connection has just kept the
            // same bytes for this player. That also sets idTaken, and the next attempt starts from
            // the beginning and sees the other's committed row.
            kept = m_db->Run("INSERT INTO pictures (id, player_id, png, seq) VALUES ($1, $2, $3, $4)",
                             {Id(id), Id(playerId), data, Id(now)}, nullptr) &&
                   m_db->Run("INSERT INTO picture_hashes (picture_id, player_id, hash) VALUES ($1, $2, $3)",
                             {Id(id), Id(playerId), SqlValue::Blob(Sha256Of(data.bytes))}, nullptr) &&
                   m_db->Run("DELETE FROM pictures WHERE player_id = $1 AND id NOT IN "
                             "(SELECT id FROM pictures WHERE player_id = $1 ORDER BY seq DESC LIMIT $2)",
                             {Id(playerId), SqlValue::Integer(PICTURES_KEPT)}, nullptr);
        }
        *idTaken = !kept && m_db->LastFailedOnUniqueKey();
        if (!kept) {
            return false;
        }
        // A zoo kept again keeps its id.
        std::vector<SqlRow> zoo;
        // On an overwrite the id drawn above was not used, so the real one is read back before the
        // summary is tied to it.
        if (kind == ZOO && (!m_db->Run("SELECT id FROM zoos WHERE player_id = $1", {Id(playerId)}, &zoo) || zoo.empty())) {
            return false;
        }
        const long long keptId = kind == ZOO ? zoo[0][0].integer : id;
        // A zoo kept without a summary must lose the one of its former level; with no zoo_pets
        // row, ListUnsummarised finds it again. A picture needs no such step, as its row is new
        // and has no thumbnail yet.
        const bool summarised = summaries.empty()
                                    ? kind != ZOO || m_db->Run("DELETE FROM zoo_pets WHERE zoo_id = $1", {Id(keptId)}, nullptr)
                                    : WriteSummary(kind, keptId, summaries[0][0].bytes);
        // Clearing the staged rows and changing the version belong to the same transaction: if one
        // fails, the upload stays staged and the kept tables stay as they were.
        return summarised &&
               m_db->Run("DELETE FROM staged WHERE player_id = $1 AND kind = $2",
                         {Id(playerId), SqlValue::Integer(kind)}, nullptr) &&
               m_db->Run("DELETE FROM staged_summaries WHERE player_id = $1 AND kind = $2",
                         {Id(playerId), SqlValue::Integer(kind)}, nullptr) &&
               ChangeListVersion(playerId);
    });
}

// Gives the id of the player's kept picture with these bytes, or 0 for none. A picture that has a
// hash row is matched by hash alone; the bytes are compared only for one without. The same picture
// of another player does not count.
bool OnlineStore::StoredPictureId(const long long playerId, const std::string& png, long long* pictureId)
{
    std::vector<SqlRow> rows;
    if (!m_db->Run("SELECT c.id FROM pictures c LEFT JOIN picture_hashes h ON h.picture_id = c.id "
                   "WHERE c.player_id = $1 AND (h.hash = $2 OR (h.picture_id IS NULL AND c.png = $3)) LIMIT 1",
                   {Id(playerId), SqlValue::Blob(Sha256Of(png)), SqlValue::Blob(png)}, &rows)) {
        return false;
    }
    *pictureId = rows.empty() ? 0 : rows[0][0].integer;
    return true;
}

// A player has one row of stats, which each call replaces. As in StageUpload, an unknown player
// gives NOT_FOUND with a true return, and nothing is written.
bool OnlineStore::SetStats(const long long playerId, const std::string& stats, Found* found)
{
    return InTransaction([&](bool*) {
        std::vector<SqlRow> rows;
        if (!m_db->Run("SELECT id FROM players WHERE id = $1", {Id(playerId)}, &rows)) {
            return false;
        }
        *found = rows.empty() ? NOT_FOUND : FOUND;
        return rows.empty() ||
               m_db->Run("INSERT INTO stats (player_id, stats, seq) VALUES ($1, $2, $3) "
                         "ON CONFLICT (player_id) DO UPDATE SET stats = excluded.stats, seq = excluded.seq",
                         {Id(playerId), SqlValue::Text(stats), Id(Now())}, nullptr);
    });
}

// Counts what the player would still hold once a new upload of this kind was in, without that
// upload's own size, which the caller adds. Whatever the upload would replace is left out.
bool OnlineStore::PlayerBytes(const long long playerId, const UploadKind kind, long long* bytes)
{
    // A new picture pushes out the oldest of a full set, so only the newest PICTURES_KEPT - 1 are
    // counted for it.
    const int pictures = kind == PICTURE ? PICTURES_KEPT - 1 : PICTURES_KEPT;
    // A staged upload of the same kind is skipped because it gets overwritten, and the kept zoo is
    // skipped when the upload is a zoo. With a kept zoo of 300 bytes, a staged picture of 100 and
    // no kept pictures, a new zoo gives 100 and a new picture gives 300. COALESCE makes an empty
    // sum 0 instead of NULL.
    const std::string sql =
        "SELECT CAST(COALESCE((SELECT SUM(LENGTH(png)) FROM (SELECT png FROM pictures WHERE player_id = $1 "
        "ORDER BY seq DESC LIMIT $2) kept), 0) + COALESCE((SELECT SUM(LENGTH(data)) FROM staged WHERE player_id = $1 "
        "AND kind <> $3), 0) + COALESCE((SELECT SUM(LENGTH(level)) FROM zoos WHERE player_id = $1 AND $3 <> " +
        std::to_string(ZOO) + "), 0) AS BIGINT)";
    std::vector<SqlRow> rows;
    if (!m_db->Run(sql, {Id(playerId), SqlValue::Integer(pictures), SqlValue::Integer(kind)}, &rows) || rows.empty()) {
        return false;
    }
    *bytes = rows[0][0].integer;
    return true;
}

bool OnlineStore::StoredBytes(long long* bytes) { return m_db->StoredBytes(bytes); }

// Called inside the transaction of the change it marks, so both commit or neither does. The id
// picks the counter by its remainder: 130 adds to row 2, as do 2 and 66. A negative id would give
// a negative remainder and match no row.
bool OnlineStore::ChangeListVersion(const long long about)
{
    return m_db->Run("UPDATE list_version SET n = n + 1 WHERE id = $1", {SqlValue::Integer(about % kListVersionShares)},
                     nullptr);
}

// The sum of all counters. It is kept with the database's change mark, and while the mark stays
// the same the sum is not read again.
bool OnlineStore::ListVersion(long long* version)
{
    // Taken before the version is read: a change between the two makes the next mark differ.
    long long mark = 0;
    const bool marked = m_db->ChangeMark(&mark);
    // All three must hold: a mark was got now, one was got when the version was kept, and the two
    // are equal. Otherwise the counters are summed again.
    if (marked && m_versionMarked && mark == m_versionMark) {
        *version = m_version;
        return true;
    }
    std::vector<SqlRow> rows;
    // The cast is needed because PostgreSQL sums BIGINT values as NUMERIC, while the result is
    // read as an integer.
    if (!m_db->Run("SELECT CAST(SUM(n) AS BIGINT) FROM list_version", {}, &rows) || rows.empty()) {
        return false;
    }
    *version = rows[0][0].integer;
    // When no mark could be got, the version is still returned, but m_versionMarked turns false
    // and the next call reads the sum again.
    m_version = *version;
    m_versionMark = mark;
    m_versionMarked = marked;
    return true;
}

// Pages by offset, newest first, with the id settling equal times so that the order is the same
// from call to call. A zoo uploaded between two calls shifts the later pages by one; ListOlderZoos
// goes by a mark instead.
bool OnlineStore::ListZoos(const int offset, const int count, std::vector<ZooSummary>* zoos)
{
    std::vector<SqlRow> rows;
    if (!m_db->Run(std::string("SELECT ") + kSummaryColumns + "ORDER BY z.seq DESC, z.id LIMIT $1 OFFSET $2",
                   {SqlValue::Integer(count), SqlValue::Integer(offset)}, &rows)) {
        return false;
    }
    for (const SqlRow& row : rows) {
        zoos->push_back(ReadSummary(row));
    }
    return true;
}

// Joins where and order into the SQL as they stand, so they must be fixed text of the code with
// values passed through params. The order text may carry a LIMIT as well.
bool OnlineStore::ListWhere(const std::string& where, const std::string& order, const std::vector<SqlValue>& params,
                            std::vector<ZooSummary>* zoos)
{
    std::vector<SqlRow> rows;
    if (!m_db->Run(std::string("SELECT ") + kSummaryColumns + where + " ORDER BY " + order, params, &rows)) {
        return false;
    }
    for (const SqlRow& row : rows) {
        zoos->push_back(ReadSummary(row));
    }
    return true;
}

// One page of the gallery: the newest zoos without a mark, else those that come after it. The
// mark's own zoo is not included.
bool OnlineStore::ListOlderZoos(const GalleryMark* mark, const int count, std::vector<ZooSummary>* zoos)
{
    if (!mark) {
        return ListWhere("", "z.seq DESC, z.id DESC LIMIT $1", {SqlValue::Integer(count)}, zoos);
    }
    // The pair is compared by time first and by id only when the times are equal. After the mark
    // (500, 7) come (500, 3) and (499, 99), but not (500, 9). The sort must use the same two
    // columns in the same direction, or zoos would be skipped or repeated between pages.
    return ListWhere("WHERE (z.seq, z.id) < ($1, $2)", "z.seq DESC, z.id DESC LIMIT $3",
                     {Id(mark->uploaded), Id(mark->zooId), SqlValue::Integer(count)}, zoos);
}

// Both directions start next to the mark and move away from it: older marks come newest first,
// newer ones oldest first. The limit thus cuts off the farthest, and the last entry is the far end
// of the stretch.
bool OnlineStore::ListMarks(const GalleryMark& mark, const bool older, const int count, std::vector<GalleryMark>* marks)
{
    std::vector<SqlRow> rows;
    if (!m_db->Run(older ? "SELECT seq, id FROM zoos WHERE (seq, id) < ($1, $2) ORDER BY seq DESC, id DESC LIMIT $3"
                         : "SELECT seq, id FROM zoos WHERE (seq, id) > ($1, $2) ORDER BY seq, id LIMIT $3",
                   {Id(mark.uploaded), Id(mark.zooId), SqlValue::Integer(count)}, &rows)) {
        return false;
    }
    for (const SqlRow& row : rows) {
        marks->push_back(GalleryMark{row[0].integer, row[1].integer});
    }
    return true;
}

// The number of zoos before the mark in the gallery's order, without the mark's own. With zoos at
// (10, 1), (20, 2), (20, 5) and (30, 4), the mark (20, 2) gives 2.
bool OnlineStore::CountNewerZoos(const GalleryMark& mark, int* count)
{
    std::vector<SqlRow> rows;
    if (!m_db->Run("SELECT COUNT(*) FROM zoos WHERE (seq, id) > ($1, $2)", {Id(mark.uploaded), Id(mark.zooId)}, &rows) ||
        rows.empty()) {
        return false;
    }
    *count = static_cast<int>(rows[0][0].integer);
    return true;
}

bool OnlineStore::CountZoos(int* count)
{
    std::vector<SqlRow> rows;
    if (!m_db->Run("SELECT COUNT(*) FROM zoos", {}, &rows) || rows.empty()) {
        return false;
    }
    *count = static_cast<int>(rows[0][0].integer);
    return true;
}

// Fills the level, the summary and the ids of all the player's kept pictures, newest first. When
// the zoo is missing, the record is left untouched.
bool OnlineStore::GetZoo(const long long zooId, ZooRecord* zoo, Found* found)
{
    std::vector<SqlRow> rows;
    if (!m_db->Run(std::string("SELECT z.level, ") + kSummaryColumns + "WHERE z.id = $1", {Id(zooId)}, &rows)) {
        return false;
    }
    *found = rows.empty() ? NOT_FOUND : FOUND;
    if (rows.empty()) {
        return true;
    }
    zoo->level = rows[0][0].bytes;
    // The level was selected ahead of the summary columns, so the summary is values 1 to 8 of the
    // row.
    zoo->summary = ReadSummary(SqlRow(rows[0].begin() + 1, rows[0].begin() + 1 + kSummaryColumnCount));
    std::vector<SqlRow> pictures;
    if (!m_db->Run("SELECT c.id, COALESCE(t.width, 0), COALESCE(t.height, 0) FROM pictures c "
                   "JOIN zoos z ON z.player_id = c.player_id LEFT JOIN thumbnails t ON t.picture_id = c.id "
                   "WHERE z.id = $1 ORDER BY c.seq DESC",
                   {Id(zooId)}, &pictures)) {
        return false;
    }
    // Both lists grow together, so the same index in each means the same picture; a size of 0 by 0
    // means it has no thumbnail yet.
    for (const SqlRow& row : pictures) {
        zoo->pictureIds.push_back(row[0].integer);
        zoo->thumbnailSizes.emplace_back(static_cast<int>(row[1].integer), static_cast<int>(row[2].integer));
    }
    return true;
}

// The statement must take the id as $1 and select the bytes as its first column. When no row
// matches, bytes keeps what it held.
bool OnlineStore::ReadBytes(const char* sql, const long long id, std::string* bytes, Found* found)
{
    std::vector<SqlRow> rows;
    if (!m_db->Run(sql, {Id(id)}, &rows)) {
        return false;
    }
    *found = rows.empty() ? NOT_FOUND : FOUND;
    if (!rows.empty()) {
        *bytes = rows[0][0].bytes;
    }
    return true;
}

bool OnlineStore::GetPicture(const long long pictureId, std::string* png, Found* found)
{
    return ReadBytes("SELECT png FROM pictures WHERE id = $1", pictureId, png, found);
}

// A picture whose thumbnail has not been made yet gives NOT_FOUND, just like a picture that does
// not exist.
bool OnlineStore::GetThumbnail(const long long pictureId, std::string* png, Found* found)
{
    return ReadBytes("SELECT png FROM thumbnails WHERE picture_id = $1", pictureId, png, found);
}

// The statement must be a DELETE ending in its condition, since RETURNING is added to it; the ids
// returned tell whether there was a row to delete. The version changes only if there was one.
bool OnlineStore::Remove(const char* sql, const long long id, Found* found)
{
    return InTransaction([&](bool*) {
        std::vector<SqlRow> rows;
        if (!m_db->Run(std::string(sql) + " RETURNING id", {Id(id)}, &rows)) {
            return false;
        }
        *found = rows.empty() ? NOT_FOUND : FOUND;
        return rows.empty() || ChangeListVersion(id);
    });
}

// The player's zoo, pictures, staged uploads, stats and key go as well, through the cascades
// declared in the schema.
bool OnlineStore::RemovePlayer(const long long playerId, Found* found)
{
    return Remove("DELETE FROM players WHERE id = $1", playerId, found);
}

// Takes the zoo and its pets' summary; the player and the pictures stay.
bool OnlineStore::RemoveZoo(const long long zooId, Found* found)
{
    return Remove("DELETE FROM zoos WHERE id = $1", zooId, found);
}

// The thumbnail and the hash row go along by cascade, so the player can keep the same bytes again
// later.
bool OnlineStore::RemovePicture(const long long pictureId, Found* found)
{
    return Remove("DELETE FROM pictures WHERE id = $1", pictureId, found);
}

// Gives one line a row, with the values parted by blanks. An unknown word returns false just as a
// failed query does.
bool OnlineStore::ListForAdmin(const std::string& what, std::vector<std::string>* lines)
{
    const char* sql = what == "players"    ? "SELECT id, name FROM players ORDER BY created, id"
                      : what == "zoos"     ? "SELECT z.id, z.player_id, p.name FROM zoos z JOIN players p ON "
                                             "p.id = z.player_id ORDER BY z.seq DESC, z.id"
                      : what == "pictures" ? "SELECT id, player_id FROM pictures ORDER BY seq DESC, id"
                                           : nullptr;
    std::vector<SqlRow> rows;
    if (!sql || !m_db->Run(sql, {}, &rows)) {
        return false;
    }
    for (const SqlRow& row : rows) {
        std::string line;
        for (const SqlValue& value : row) {
            // Names are the last column where they appear, so a name with blanks in it cannot be
            // confused with the ids before it: zoo 17 of player 5 named Old Oak gives "17 5 Old
            // Oak".
            line += (line.empty() ? "" : " ") + (value.type == SqlValue::INTEGER ? std::to_string(value.integer) : value.bytes);
        }
        lines->push_back(line);
    }
    return true;
}

} // namespace Tovu
