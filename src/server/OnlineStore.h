#pragma once

#include "server/Database.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovu
{

// A zoo as the list and the gallery show it.
struct ZooSummary
{
    long long zooId = 0;
    std::string playerName;
    std::string stats;
    // The player's newest picture; 0 when it has none.
    long long pictureId = 0;
    // Its thumbnail's size; 0 while it has none.
    int thumbnailWidth = 0;
    int thumbnailHeight = 0;
    // When the zoo was kept, microseconds since 1970 (UTC), and with the id its place on the
    // gallery's pages.
    long long uploaded = 0;
    // The zoo's pets counted by kind, "rabbit:3,dino:1"; "" for a zoo kept before they were.
    std::string pets;
};

// A place in the gallery's order, newest first: the zoos after it are older.
struct GalleryMark
{
    long long uploaded = 0;
    long long zooId = 0;
};

// A kept zoo: its level text and the player's pictures, newest first.
struct ZooRecord
{
    ZooSummary summary;
    std::string level;
    std::vector<long long> pictureIds;
    // Width and height of each picture's thumbnail, 0 and 0 while it has none.
    std::vector<std::pair<int, int>> thumbnailSizes;
};

// Everything the server keeps, in its database: players, the upload each waits to confirm,
// each player's latest zoo, pictures and statistics. Each call is one transaction; what one
// call wrote is either all there or not at all. The ids it hands out are chosen at random, so
// that knowing one tells nothing of another.
class OnlineStore
{
public:
    enum UploadKind { ZOO = 0, PICTURE = 1 };
    // What a call found, beyond a database failure (false).
    enum Found { FOUND, NOT_FOUND };
    // The pictures kept for a player; an older one goes when a newer one comes.
    static constexpr int PICTURES_KEPT = 12;

    explicit OnlineStore(std::unique_ptr<Database> database);

    // Creates the tables that are missing.
    bool CreateSchema();

    // keyHash: the hash of the key handed to the player with its id.
    bool AddPlayer(const std::string& name, const std::string& keyHash, long long* playerId);
    // *proven: the player is there and its key's hash is keyHash. A player the database holds
    // no key for (one added before keys were handed out) is proven by none.
    bool ProvesPlayer(long long playerId, const std::string& keyHash, bool* proven);
    // Holds the upload of that kind for the player until KeepUpload; a later one replaces it.
    // summary: what the gallery shows of it, made once from it: a zoo's pets by kind, a
    // picture's thumbnail; without one it is made when the server next starts.
    bool StageUpload(long long playerId, UploadKind kind, const std::string& data, Found* found,
                     const std::string* summary = nullptr);
    // The held upload becomes the player's zoo (the same zoo id as before, listed as newest)
    // or a new picture, with its summary; a picture the player keeps already is not kept again.
    bool KeepUpload(long long playerId, UploadKind kind, Found* found);
    // *pictureId: the player's picture of those bytes; 0 when it keeps none.
    bool StoredPictureId(long long playerId, const std::string& png, long long* pictureId);
    bool SetStats(long long playerId, const std::string& stats, Found* found);
    // The bytes the player keeps that an upload of that kind would not replace: the pictures
    // (less the oldest when a new one would push it out), the zoo and the held uploads.
    bool PlayerBytes(long long playerId, UploadKind kind, long long* bytes);
    // The bytes the whole database takes.
    bool StoredBytes(long long* bytes);

    // A number that changes in every transaction that changes which zoos the game's list and the
    // gallery's first page show or what they show of them: a zoo or a picture kept or removed, a
    // player removed, a summary made, whichever process or connection commits it.
    bool ListVersion(long long* version);
    // Newest first, from the offset on.
    bool ListZoos(int offset, int count, std::vector<ZooSummary>* zoos);
    // The gallery's pages: up to count zoos older than the mark (from the newest without one),
    // newest first.
    bool ListOlderZoos(const GalleryMark* mark, int count, std::vector<ZooSummary>* zoos);
    // The marks of up to count zoos nearest the mark on the older or the newer side, nearest first.
    bool ListMarks(const GalleryMark& mark, bool older, int count, std::vector<GalleryMark>* marks);
    // How many zoos are newer than the mark.
    bool CountNewerZoos(const GalleryMark& mark, int* count);
    bool CountZoos(int* count);
    bool GetZoo(long long zooId, ZooRecord* zoo, Found* found);
    bool GetPicture(long long pictureId, std::string* png, Found* found);
    bool GetThumbnail(long long pictureId, std::string* png, Found* found);

    // What a database kept before the gallery's summaries lacks: the zoos without their pets,
    // the pictures without a thumbnail: up to count ids above afterId, in order.
    bool ListUnsummarised(UploadKind kind, long long afterId, int count, std::vector<long long>* ids);
    // Reads the zoo's level or the picture's PNG, for its summary.
    bool GetUploadData(UploadKind kind, long long id, std::string* data, Found* found);
    bool SetSummary(UploadKind kind, long long id, const std::string& summary);

    // For the person running the server; a player goes with everything of theirs.
    bool RemovePlayer(long long playerId, Found* found);
    bool RemoveZoo(long long zooId, Found* found);
    bool RemovePicture(long long pictureId, Found* found);
    // Lines "<id> <name>" of the players, "<zoo id> <player id> <name>" of the zoos,
    // "<picture id> <player id>" of the pictures.
    bool ListForAdmin(const std::string& what, std::vector<std::string>* lines);

private:
    bool ListWhere(const std::string& where, const std::string& order, const std::vector<SqlValue>& params,
                   std::vector<ZooSummary>* zoos);
    // The bytes of the one row the statement finds by its id.
    bool ReadBytes(const char* sql, long long id, std::string* bytes, Found* found);
    // Within a transaction: the summary written for the zoo or picture of that id.
    bool WriteSummary(UploadKind kind, long long id, const std::string& summary);
    // Runs the statements of body in one write transaction, again with fresh ids while a
    // chosen id turns out taken.
    bool InTransaction(const std::function<bool(bool* idTaken)>& body);
    // Whatever it removes can be on the list or the gallery's first page.
    bool Remove(const char* sql, long long id, Found* found);
    // Within the transaction of a change to the list, about that player or zoo; the last
    // statement before the commit, as it holds its row of the version until then.
    bool ChangeListVersion(long long about);

    std::unique_ptr<Database> m_db;
    // The list version last read, under the database's change mark taken before it.
    long long m_version = 0;
    long long m_versionMark = 0;
    bool m_versionMarked = false;
};

// A whole number from 1 to 2147483647 (what the game's id field holds), from the system's
// source of random bytes.
long long RandomId();

} // namespace Tovu
