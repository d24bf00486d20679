#pragma once

#include "server/Database.h"

#include <functional>
#include <memory>
#include <string>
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
};

// A kept zoo: its level text and the player's pictures, newest first.
struct ZooRecord
{
    ZooSummary summary;
    std::string level;
    std::vector<long long> pictureIds;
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
    bool StageUpload(long long playerId, UploadKind kind, const std::string& data, Found* found);
    // The held upload becomes the player's zoo (the same zoo id as before, listed as newest)
    // or a new picture.
    bool KeepUpload(long long playerId, UploadKind kind, Found* found);
    bool SetStats(long long playerId, const std::string& stats, Found* found);
    // The bytes the player keeps that an upload of that kind would not replace: the pictures
    // (less the oldest when a new one would push it out), the zoo and the held uploads.
    bool PlayerBytes(long long playerId, UploadKind kind, long long* bytes);
    // The bytes the whole database takes.
    bool StoredBytes(long long* bytes);

    // A number that changes in every transaction that changes which zoos the game's list shows
    // or their names: a zoo kept, a zoo or player removed, whichever process or connection
    // commits it.
    bool ListVersion(long long* version);
    // Newest first, from the offset on.
    bool ListZoos(int offset, int count, std::vector<ZooSummary>* zoos);
    bool CountZoos(int* count);
    bool GetZoo(long long zooId, ZooRecord* zoo, Found* found);
    bool GetPicture(long long pictureId, std::string* png, Found* found);

    // For the person running the server; a player goes with everything of theirs.
    bool RemovePlayer(long long playerId, Found* found);
    bool RemoveZoo(long long zooId, Found* found);
    bool RemovePicture(long long pictureId, Found* found);
    // Lines "<id> <name>" of the players, "<zoo id> <player id> <name>" of the zoos,
    // "<picture id> <player id>" of the pictures.
    bool ListForAdmin(const std::string& what, std::vector<std::string>* lines);

private:
    // Runs the statements of body in one write transaction, again with fresh ids while a
    // chosen id turns out taken.
    bool InTransaction(const std::function<bool(bool* idTaken)>& body);
    // listed: what it removes can be on the game's list.
    bool Remove(const char* sql, long long id, Found* found, bool listed);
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
