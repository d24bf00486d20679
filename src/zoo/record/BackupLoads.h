#pragma once

#include "zoo/record/SaveBackups.h"

namespace Tovu
{

// Whether the backup's pair would load as a start loads a saved game: its zoo a regular file
// whose every entry reads, with a room and the player's avatar, and its progress file whole.
// One cut short, a FIFO or a link that leads nowhere is damaged, and is never put back.
bool BackupLoads(const SaveBackup& backup);

} // namespace Tovu
