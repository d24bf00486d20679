/*
 * Turns an upload's data into the short summary the gallery shows, and fills in summaries for
 * uploads stored without one. MakeSummary serves both: a zoo becomes a text of kinds and counts,
 * which ReadPetCounts turns back into pairs, and a picture becomes PNG bytes. CompleteSummaries
 * goes through the zoos and then the pictures, reading, summarising and writing back one upload at
 * a time.
 */
#include "server/GallerySummaries.h"

#include "server/GameReaders.h"
#include "server/Thumbnail.h"

#include <cstdio>
#include <cstdlib>

namespace Tovu
{

namespace
{

constexpr int kBatch = 100;

// Kinds stand in the order they first appear, found by a linear search: rabbit, dino, rabbit gives
// "rabbit:2,dino:1". No pets give an empty text.
std::string PetsByKind(const std::vector<ZooPet>& pets)
{
    std::vector<std::pair<std::string, int>> counts;
    for (const ZooPet& pet : pets) {
        auto it = counts.begin();
        while (it != counts.end() && it->first != pet.kind) {
            ++it;
        }
        if (it == counts.end()) {
            counts.emplace_back(pet.kind, 1);
        } else {
            ++it->second;
        }
    }
    std::string text;
    for (const auto& [kind, count] : counts) {
        text += (text.empty() ? "" : ",") + kind + ":" + std::to_string(count);
    }
    return text;
}

// True also when stopping cut the work short; false is kept for a store call that failed.
// Summaries already set stay set.
bool CompleteKind(OnlineStore* store, const OnlineStore::UploadKind kind, const std::atomic<bool>& stopping, int* made)
{
    long long after = 0;
    for (;;) {
        std::vector<long long> ids;
        if (!store->ListUnsummarised(kind, after, kBatch, &ids)) {
            return false;
        }
        if (ids.empty()) {
            return true;
        }
        for (const long long id : ids) {
            if (stopping) {
                return true;
            }
            std::string data;
            std::string summary;
            OnlineStore::Found found = OnlineStore::NOT_FOUND;
            if (!store->GetUploadData(kind, id, &data, &found)) {
                return false;
            }
            // Removed meanwhile, or not one a summary can be made of: left as it is.
            if (found != OnlineStore::FOUND || !MakeSummary(kind, data, &summary)) {
                std::fprintf(stderr, "No gallery summary could be made of %s %lld\n",
                             kind == OnlineStore::ZOO ? "zoo" : "picture", id);
                continue;
            }
            if (!store->SetSummary(kind, id, summary)) {
                return false;
            }
            ++*made;
        }
        // Moves past the whole batch, including uploads skipped above: they still lack a summary,
        // and listing them again would keep the loop from ending. This relies on the ids coming in
        // ascending order.
        after = ids.back();
    }
}

} // namespace

// A zoo that cannot be read has no pets, so it gets an empty summary and still counts as made;
// only a picture can fail.
bool MakeSummary(const OnlineStore::UploadKind kind, const std::string& data, std::string* summary)
{
    if (kind == OnlineStore::ZOO) {
        *summary = PetsByKind(ReadZooPets(data));
        return true;
    }
    Thumbnail thumbnail;
    if (!MakeThumbnail(data, &thumbnail)) {
        return false;
    }
    *summary = std::move(thumbnail.png);
    return true;
}

std::vector<std::pair<std::string, int>> ReadPetCounts(const std::string& pets)
{
    std::vector<std::pair<std::string, int>> counts;
    std::size_t start = 0;
    while (start < pets.size()) {
        std::size_t end = pets.find(',', start);
        if (end == std::string::npos) {
            end = pets.size();
        }
        // The search may run into a later entry's colon, so one at or past end means this entry
        // has none and is skipped. In "rabbit:3,dino:1" the first entry has its colon at 6 and
        // ends at 8; the next starts at 9.
        const std::size_t colon = pets.find(':', start);
        if (colon != std::string::npos && colon < end) {
            counts.emplace_back(pets.substr(start, colon - start), std::atoi(pets.substr(colon + 1, end - colon - 1).c_str()));
        }
        start = end + 1;
    }
    return counts;
}

bool CompleteSummaries(OnlineStore* store, const std::atomic<bool>& stopping)
{
    int made = 0;
    if (!CompleteKind(store, OnlineStore::ZOO, stopping, &made) || !CompleteKind(store, OnlineStore::PICTURE, stopping, &made)) {
        std::fprintf(stderr, "The gallery's summaries of the kept zoos and pictures could not be made\n");
        return false;
    }
    if (made > 0) {
        std::fprintf(stderr, "Made the gallery's summaries of %d zoos and pictures kept before them\n", made);
    }
    return true;
}

} // namespace Tovu
