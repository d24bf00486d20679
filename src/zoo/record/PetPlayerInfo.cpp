/*
 * Loads, saves and counts up one player's record, and keeps its zoo and progress files in step on
 * disk. Load and Save go through the same fields in the same order, so a change to one needs its
 * match in the other. SaveGame writes both files under their ".new" names, then moves the zoo and,
 * last, the progress into place. FinishInterruptedSave tells from the ".new" files still there how
 * far a save got, and both LoadProgress and SaveGame call it before they touch the pair.
 */
#include "zoo/record/PetPlayerInfo.h"

#include "core/files/File.h"
#include "core/state/GameState.h"
#include "core/base/ReportError.h"
#include "core/files/SaveDir.h"
#include "core/base/StringUtils.h"
#include "runtime/Engine.h"
#include "runtime/PlayerNames.h"
#include "world/levels/LevelServer.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/record/SaveBackups.h"

#include <climits>
#include <cmath>

namespace Tovu
{

namespace
{

// Sums in long long, where two ints cannot overflow, then clamps: with limits 0 and 999999999,
// 999999990 plus 20 gives 999999999, and 5 plus -8 gives 0.
int SaturatingAdd(const int a, const int b, const int least = INT_MIN, const int most = INT_MAX)
{
    const long long sum = static_cast<long long>(a) + b;
    return sum > most ? most : (sum < least ? least : static_cast<int>(sum));
}


// A save writes each file of the pair to "<file>.new" first; the File writes that through its
// own "<file>.new.tmp".
std::string NewName(const std::string& file) { return file + ".new"; }

// The ".new" file itself is not touched here, because its presence is what FinishInterruptedSave
// decides by.
void RemoveStrays(const std::string& file)
{
    RemoveIfPresent(file + ".tmp");
    RemoveIfPresent(NewName(file) + ".tmp");
}

} // namespace

PetPlayerInfo::PetPlayerInfo(const int id, const std::string& name, const PlayerFlags flags)
    : PlayerInfo(id, name, flags), m_pictures(new PictureInfo)
{
}

// The play time of the pair on disk is left alone, since those files do not change until the next
// save.
void PetPlayerInfo::StartAfresh()
{
    m_hearts = 0;
    m_pendingHearts = 0;
    m_playTime = 0.0f;
    m_taskHistory.Clear();
    // These belong to the session and not to this record, so clearing or loading any record
    // changes them for the whole game.
    ClearActivatedTypes();
    m_tutorialFlags.fill(false);
    m_stats.fill(0);
}

void PetPlayerInfo::ClearProgress()
{
    StartAfresh();
    m_onlineId = -1;
    m_onlineKey.clear();
    m_pictures->Clear();
}

bool IsOnlineKeyText(const std::string& text)
{
    // An empty text has no wrong character in it, so the length test is what turns it down.
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool PetPlayerInfo::Load(File* file)
{
    ClearProgress();
    if (!PlayerInfo::Load(file) || !file->GetInteger(&m_hearts, 0, MAX_HEARTS)) {
        return false;
    }
    float playTime = 0.0f;
    if (!file->GetFloat(&playTime)) {
        return false;
    }
    // A NaN compares false here and goes on, to become 0 below.
    if (playTime > MAX_PLAY_SECONDS) {
        file->ReportError("Play time out of range");
        return false;
    }
    // Negative or not a number: a time that cannot have been played.
    m_playTime = playTime > 0.0f ? playTime : 0.0f;
    // Record and disk agree at this point; the next save passes this time on with its backup.
    m_pairPlayTime = m_playTime;
    if (!file->GetInteger(&m_onlineId, -1, INT_MAX)) {
        return false;
    }
    if (!m_taskHistory.Load(file)) {
        file->ReportError("Failed to load task history");
        return false;
    }
    if (!LoadActivatedTypes(file)) {
        file->ReportError("Failed to load activated types");
        return false;
    }
    // The file holds no count for these, so another NUM_TUTORIAL_FLAGS would shift everything read
    // after them. The same goes for NUM_STATS below.
    for (bool& flag : m_tutorialFlags) {
        int value = 0;
        if (!file->GetInteger(&value)) {
            file->ReportError("Expected tutorial flag");
            return false;
        }
        flag = value != 0;
    }
    if (!m_pictures->Load(file)) {
        file->ReportError("Failed to load pic info");
        return false;
    }
    for (int& stat : m_stats) {
        if (!file->GetInteger(&stat, 0, INT_MAX)) {
            file->ReportError("Expected stat value");
            return false;
        }
    }
    // Written after everything else, so that a file saved before there were keys ends here.
    std::string key;
    if (file->GetDataLine(&key)) {
        if (!IsOnlineKeyText(key)) {
            file->ReportError("Expected online key");
            return false;
        }
        m_onlineKey = key;
    }
    return true;
}

bool PetPlayerInfo::Save(File* file)
{
    // The pending hearts are already the player's: a save must neither lose nor refund them.
    bool written = PlayerInfo::Save(file);
    // With 10 hearts and 3 pending the file gets 13, while both members stay as they are; 2 hearts
    // and -4 pending give 0.
    written = file->WriteInteger(SaturatingAdd(m_hearts, m_pendingHearts, 0, MAX_HEARTS)) && written;
    written = file->WriteFloat(m_playTime) && written;
    written = file->WriteInteger(m_onlineId) && written;
    written = m_taskHistory.Save(file) && written;
    written = SaveActivatedTypes(file) && written;
    for (const bool flag : m_tutorialFlags) {
        written = file->WriteInteger(flag ? 1 : 0) && written;
    }
    written = m_pictures->Save(file) && written;
    for (const int stat : m_stats) {
        written = file->WriteInteger(stat) && written;
    }
    // Without a key no line is written, and a later Load ends with the key empty, as ClearProgress
    // left it.
    if (!m_onlineKey.empty()) {
        written = file->WriteComment("// Online key") && written;
        written = file->WriteString(m_onlineKey) && written;
    }
    return written;
}

bool PetPlayerInfo::LoadProgress()
{
    // The name becomes part of both paths, so it is checked before either is built.
    if (!CheckPlayerName(GetName())) {
        return false;
    }
    FinishInterruptedSave();
    File file(true, File::IMPL_STD);
    if (!file.OpenRead(GetProgressFileName(), {.useRoot = false})) {
        return false;
    }
    if (!Load(&file)) {
        file.ReportError("Failed to load player info");
        return false;
    }
    return true;
}

void PetPlayerInfo::FinishInterruptedSave() const
{
    const std::string zoo = GetLevelFileName();
    const std::string progress = GetProgressFileName();
    if (PathExists(NewName(progress))) {
        // Both new files were whole before either moved: the zoo goes first, as in a save.
        if (PathExists(NewName(zoo))) {
            RenameOver(NewName(zoo), zoo);
        }
        // When no new zoo is left, the earlier save had already moved it, and this rename alone
        // completes the pair.
        RenameOver(NewName(progress), progress);
    } else if (PathExists(NewName(zoo))) {
        // Its progress was never written, so the old pair stands.
        RemoveIfPresent(NewName(zoo));
    }
    RemoveStrays(zoo);
    RemoveStrays(progress);
}

bool PetPlayerInfo::SaveGame()
{
    if (m_noSave) {
        return true;
    }
    if (!CheckPlayerName(GetName())) {
        return false;
    }
    // Must come before anything is written: an old new-progress file beside the zoo written next
    // would pass for a finished pair if this save stopped halfway.
    FinishInterruptedSave();
    const std::string zoo = GetLevelFileName();
    const std::string progress = GetProgressFileName();
    if (!LevelServer::Instance()->SaveLevel(NewName(zoo))) {
        ReportError("Failed to save level data");
        return false;
    }
    {
        // Begun only once the new zoo is written, because the presence of the new progress is the
        // mark that both are complete.
        File file(true, File::IMPL_STD);
        // It holds the player's online key, which no other user of the machine may read.
        if (!file.OpenWrite(NewName(progress), PROGRESS_FILE_VERSION, {.useRoot = false, .ownerOnly = true})) {
            ReportError("Failed to open game progress file for saving.");
            RemoveIfPresent(NewName(zoo));
            return false;
        }
        // Close reports a failed write; the old pair stays.
        const bool saved = Save(&file);
        // Close stands first in the test so that it runs even when Save has failed.
        if (!file.Close() || !saved) {
            RemoveIfPresent(NewName(zoo));
            return false;
        }
    }
    // The pair about to be replaced stays as a backup; one that cannot be kept costs no save.
    if (PathExists(zoo) && PathExists(progress)) {
        // The files being kept hold the older time: for a pair loaded at 600 s and played 40 s
        // more, the backup gets 600 and the new pair holds 640.
        KeepBackup(GetName(), zoo, progress, m_pairPlayTime);
    }
    if (!RenameOver(NewName(zoo), zoo)) {
        // The progress goes first. If the zoo went first and the game stopped in between, the next
        // finish would take the lone new progress for a half-moved pair and put it beside the old
        // zoo.
        RemoveIfPresent(NewName(progress));
        RemoveIfPresent(NewName(zoo));
        return false;
    }
    // The new zoo is in place and its progress whole beside it: a later finish completes it.
    if (!RenameOver(NewName(progress), progress)) {
        return false;
    }
    m_pairPlayTime = m_playTime;
    return true;
}

void PetPlayerInfo::Update() { m_playTime += Engine::Instance()->GetDeltaTime(); }

// A negative n takes hearts away, down to 0 at the lowest.
void PetPlayerInfo::AddHearts(const int n) { m_hearts = SaturatingAdd(m_hearts, n, 0, MAX_HEARTS); }

// Unlike the owned hearts these have no floor at 0, so they can stand for hearts still to be taken
// away.
void PetPlayerInfo::AddPendingHearts(const int n) { m_pendingHearts = SaturatingAdd(m_pendingHearts, n); }

// With 7 pending and a max of 5, the first call answers 5 and leaves 2, and the next answers 2 and
// leaves 0. With -3 pending it answers -3 and leaves 0.
int PetPlayerInfo::TakePendingHearts(const int max)
{
    if (m_pendingHearts < max) {
        const int all = m_pendingHearts;
        m_pendingHearts = 0;
        return all;
    }
    m_pendingHearts -= max;
    return max;
}

bool PetPlayerInfo::GetTutorialFlag(const int i) const
{
    return i >= 0 && i < NUM_TUTORIAL_FLAGS && m_tutorialFlags[static_cast<size_t>(i)];
}

void PetPlayerInfo::SetTutorialFlag(const int i)
{
    if (i >= 0 && i < NUM_TUTORIAL_FLAGS) {
        m_tutorialFlags[static_cast<size_t>(i)] = true;
    }
}

int PetPlayerInfo::GetStat(const Statistic statistic) const
{
    const int i = static_cast<int>(statistic);
    return i >= 0 && i < NUM_STATISTICS ? m_stats[static_cast<size_t>(i)] : 0;
}

void PetPlayerInfo::IncStat(const Statistic statistic)
{
    const int i = static_cast<int>(statistic);
    if (i >= 0 && i < NUM_STATISTICS) {
        m_stats[static_cast<size_t>(i)] = SaturatingAdd(m_stats[static_cast<size_t>(i)], 1);
    }
}

std::string PetPlayerInfo::GetLevelFileName() const { return GetSaveDir() + GetName() + ".tovu2"; }

std::string PetPlayerInfo::GetProgressFileName() const { return GetSaveDir() + GetName() + "-prog.txt"; }

std::string PetPlayerInfo::GetPictureFileName(const int n) const
{
    return GetSaveDir() + GetName() + "-img-" + ToString(n) + ".png";
}

PetPlayerInfo* GetPetPlayerInfo(const int player)
{
    // The cast also gives null when the player's record is of another PlayerInfo type.
    return dynamic_cast<PetPlayerInfo*>(Engine::Instance()->GetGameState()->GetPlayerInfo(player));
}

void IncPlayerStat(const Statistic statistic)
{
    if (PetPlayerInfo* const record = GetPetPlayerInfo(0)) {
        record->IncStat(statistic);
    }
}

} // namespace Tovu
