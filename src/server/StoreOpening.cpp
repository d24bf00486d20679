/*
 * Readies the server's storage in two separate steps: a check of the SQLite folder and file, and
 * the opening of the store. The check leaves no connection open and answers only yes or no, having
 * printed the reason for a no. The opening picks the kind of database by its URL and hands the
 * connected object over to the store. Both get the file's path from one helper, so for the same
 * folder the file checked is the file opened.
 */
#include "server/StoreOpening.h"

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Tovu
{

namespace
{

std::filesystem::path DatabaseFile(const std::string& dataDir) { return std::filesystem::path(dataDir) / "online.sqlite"; }

} // namespace

std::unique_ptr<OnlineStore> OpenOnlineStore(const std::string& url, const std::string& dataDir, const bool create)
{
    std::unique_ptr<Database> database;
    // Only this exact text selects SQLite; any other URL goes to PostgreSQL unexamined.
    if (url == "sqlite:") {
        auto sqlite = std::make_unique<SqliteDatabase>();
        if (!sqlite->Open(DatabaseFile(dataDir).string(), create)) {
            return nullptr;
        }
        database = std::move(sqlite);
    } else {
        auto postgres = std::make_unique<PostgresDatabase>();
        if (!postgres->Open(url)) {
            return nullptr;
        }
        database = std::move(postgres);
    }
    return std::make_unique<OnlineStore>(std::move(database));
}

bool CheckSqliteData(const std::string& dataDir, const bool serving)
{
    std::error_code error;
    const std::filesystem::path folder(dataDir);
    const std::filesystem::path file = DatabaseFile(dataDir);
    if (!std::filesystem::is_directory(folder, error)) {
        // A plain "data" has an empty parent path, so it is made absolute first and its parent is
        // then the working directory.
        const std::filesystem::path parent = std::filesystem::absolute(folder, error).parent_path();
        if (!serving) {
            std::fprintf(stderr, "No data folder %s: give the server's own --data folder\n", dataDir.c_str());
            return false;
        }
        if (!std::filesystem::is_directory(parent, error)) {
            std::fprintf(stderr, "The data folder %s cannot be made: %s is not a folder (make it, or give another --data)\n",
                         dataDir.c_str(), parent.c_str());
            return false;
        }
        // Only the server's user reads what players uploaded.
        if (mkdir(dataDir.c_str(), 0700) != 0) {
            std::fprintf(stderr, "The data folder %s could not be made: %s\n", dataDir.c_str(),
                         std::error_code(errno, std::generic_category()).message().c_str());
            return false;
        }
    }
    // A missing file is no failure when serving, as an open with create set makes it afterwards.
    if (!std::filesystem::exists(file, error)) {
        if (!serving) {
            std::fprintf(stderr, "No database %s: give the server's own --data folder\n", file.c_str());
            return false;
        }
    } else {
        // SQLite takes a file of no bytes for a new database and would pass it, so the size is
        // tested before the quick check. If the size cannot be read, the quick check decides.
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (!error && size == 0) {
            std::fprintf(stderr,
                         "The database %s is empty: it holds no players, so the server does not start over it. Restore "
                         "it from a backup, or move it aside to start a service with no players.\n",
                         file.c_str());
            return false;
        }
        if (!SqliteDatabase::PassesQuickCheck(file.string())) {
            return false;
        }
    }
    // Tested last, so that it covers a folder just made as well as one found.
    if (serving && access(dataDir.c_str(), W_OK) != 0) {
        std::fprintf(stderr, "The data folder %s is read-only to this user: the database and its log are written there\n",
                     dataDir.c_str());
        return false;
    }
    return true;
}

} // namespace Tovu
