#pragma once

#include "core/state/PlayerInfo.h"
#include "core/base/RCPtr.h"
#include "zoo/record/PictureInfo.h"
#include "zoo/record/Statistics.h"
#include "zoo/record/TaskHistory.h"

#include <array>
#include <string>

namespace Tovu
{

// The game's record of one player: the engine's part, the hearts (owned and still to be
// counted in), the play time, the online id, the completed tasks, which hints were shown, the
// statistics and the pictures; and the player's files in the save folder: the zoo
// "<name>.tovu2", the progress "<name>-prog.txt" and the pictures "<name>-img-<n>.png".
//
// Counters saturate at the int range. Flag indices outside 0 to 99 read false, and writes to
// them do nothing.
class PetPlayerInfo : public PlayerInfo
{
public:
    static constexpr int NUM_TUTORIAL_FLAGS = 100;
    // The progress file keeps this many counters: those past the statistics are carried through.
    static constexpr int NUM_STATS = 100;
    static_assert(NUM_STATISTICS <= NUM_STATS);
    // The most hearts a player can own (the counter shows nine digits); the total never goes
    // below none.
    static constexpr int MAX_HEARTS = 999999999;
    // More seconds than anyone has played one zoo for (about 31 years): a time past it is damage.
    static constexpr float MAX_PLAY_SECONDS = 1.0e9f;
    static constexpr int PROGRESS_FILE_VERSION = 1;

    PetPlayerInfo(int id, const std::string& name, PlayerFlags flags = {});
    ~PetPlayerInfo() override = default;

    // The progress file from the player id on. Everything the file holds, and the pending
    // hearts, are cleared first; the first missing value is reported and answers false, with
    // the values read before it kept.
    bool Load(File* file) override;
    // The progress file from the player id on; the pending hearts are saved as owned.
    bool Save(File* file) override;

    // Reads the progress file. False without a message when there is none; a bad one is
    // reported.
    bool LoadProgress();
    // Writes the current zoo and the progress so that a crash at any moment leaves the old
    // pair or the new one (see FinishInterruptedSave). True at once for a no-save record.
    bool SaveGame();
    // Puts a save that was cut short in order: the whole new pair when its progress was
    // written, else the old pair; stray temporary files of the pair go.
    void FinishInterruptedSave() const;

    // Adds the Engine's frame time to the play time.
    void Update();
    // The record as a new profile has it for a new game: no hearts, play time, tasks, item
    // types, hints or statistics. The name, the online id and the pictures stay (the pictures'
    // files are still in the save folder, numbered by that list).
    void StartAfresh();

    int GetHearts() const { return m_hearts; }
    void AddHearts(int n);
    int GetPendingHearts() const { return m_pendingHearts; }
    void AddPendingHearts(int n);
    // All of the pending hearts when they are below max (also when negative), else max; what
    // is answered leaves the pending hearts.
    int TakePendingHearts(int max);
    float GetPlayTime() const { return m_playTime; }
    int GetOnlineId() const { return m_onlineId; }
    void SetOnlineId(int id) { m_onlineId = id; }
    // The secret the server handed out with the online id, which proves the player to it; ""
    // for none (a record saved before the server gave keys, or one whose id was forgotten).
    const std::string& GetOnlineKey() const { return m_onlineKey; }
    void SetOnlineKey(const std::string& key) { m_onlineKey = key; }
    bool IsNoSave() const { return m_noSave; }
    void SetNoSave(bool noSave) { m_noSave = noSave; }
    TaskHistory& GetTaskHistory() { return m_taskHistory; }
    bool GetTutorialFlag(int i) const;
    void SetTutorialFlag(int i);
    int GetStat(Statistic statistic) const;
    void IncStat(Statistic statistic);
    PictureInfo* GetPictureInfo() const { return m_pictures.GetPtr(); }

    std::string GetLevelFileName() const;
    std::string GetProgressFileName() const;
    std::string GetPictureFileName(int n) const;

private:
    void ClearProgress();

    int m_hearts = 0;
    int m_pendingHearts = 0;
    // The play time that the pair on disk holds, for the backup a save makes of it.
    float m_pairPlayTime = 0.0f;
    float m_playTime = 0.0f;
    bool m_noSave = false;
    int m_onlineId = -1;
    std::string m_onlineKey;
    TaskHistory m_taskHistory;
    std::array<bool, NUM_TUTORIAL_FLAGS> m_tutorialFlags{};
    std::array<int, NUM_STATS> m_stats{};
    const RCPtr<PictureInfo> m_pictures;
};

// The record of a player (0 upward) in the Engine's game state; null when there is none.
PetPlayerInfo* GetPetPlayerInfo(int player);

// Player 0's record counts the statistic once more; without a record nothing counts it.
void IncPlayerStat(Statistic statistic);

// An online key as the server hands it out: 32 lower-case hexadecimal digits.
bool IsOnlineKeyText(const std::string& text);

} // namespace Tovu
