/*
 * Tests a backup by reading it: the zoo is pulled into memory under a size cap and parsed, then
 * the progress is loaded into a temporary record, and the first step that fails decides the
 * answer.
 */
#include "zoo/record/BackupLoads.h"

#include "core/files/File.h"
#include "core/files/SaveDir.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactorySimple.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/ZooText.h"

#include <string>
#include <unistd.h>

namespace Tovu
{

namespace
{

// Far more than any zoo a player builds: past it the file is damage, not a zoo.
constexpr long long kMaxZooBytes = 64LL << 20;
// Likewise for its entries.
constexpr int kMaxZooEntries = 1 << 20;

bool ReadWhole(const std::string& path, std::string* text)
{
    const int fd = OpenRegularFile(path, OpenFor::READ);
    if (fd < 0) {
        return false;
    }
    char buffer[1 << 16];
    ssize_t got = 0;
    // The size is tested before each read, so the text can pass the cap by one buffer at most.
    while (static_cast<long long>(text->size()) <= kMaxZooBytes && (got = ::read(fd, buffer, sizeof buffer)) > 0) {
        text->append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    // Only a got of 0 means the end was reached; a read error leaves it negative.
    return got == 0 && static_cast<long long>(text->size()) <= kMaxZooBytes;
}

} // namespace

bool BackupLoads(const SaveBackup& backup)
{
    std::string zoo;
    if (!ReadWhole(backup.GetZoo(), &zoo) || !ReadZooText(zoo, "backup", kMaxZooEntries)) {
        return false;
    }
    PetPlayerInfo record(0, backup.player);
    File progress(true, File::IMPL_STD);
    return progress.OpenRead(backup.GetProgress(), {.useRoot = false}) && record.Load(&progress);
}

} // namespace Tovu
