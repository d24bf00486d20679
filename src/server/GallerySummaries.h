#pragma once

#include "server/OnlineStore.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace Tovu
{

// What the gallery shows of an upload, made once when it is kept: a zoo's pets counted by kind
// (read with the game's reader), a picture's thumbnail.

// The upload's summary as the store keeps it; false when it cannot be made (a picture that does
// not decode).
bool MakeSummary(OnlineStore::UploadKind kind, const std::string& data, std::string* summary);

// A zoo's pets summary ("rabbit:3,dino:1") as (kind, count) pairs, in the order kept.
std::vector<std::pair<std::string, int>> ReadPetCounts(const std::string& pets);

// Makes the summaries a database kept before them lacks, once the game's readers are prepared,
// until they are all made or stopping holds. False, reported, when the database fails; an
// upload whose summary cannot be made is reported and left without one.
bool CompleteSummaries(OnlineStore* store, const std::atomic<bool>& stopping);

} // namespace Tovu
