#include "server/StoreOpening.h"

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

#include <filesystem>
#include <system_error>

namespace Tovu
{

std::unique_ptr<OnlineStore> OpenOnlineStore(const std::string& url, const std::string& dataDir)
{
    std::unique_ptr<Database> database;
    if (url == "sqlite:") {
        std::error_code error;
        std::filesystem::create_directories(dataDir, error);
        std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, error);
        auto sqlite = std::make_unique<SqliteDatabase>();
        if (!sqlite->Open((std::filesystem::path(dataDir) / "online.sqlite").string())) {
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

} // namespace Tovu
