#pragma once

#include "core/base/RCPtr.h"
#include "gui/screens/EngineStateText.h"
#include "gui/elements/PowerGuage.h"

#include "zoo/record/SaveBackups.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tovu
{

// "pet-start": the game start. On entry it decides between player 0's saved zoo and the first
// zoo "level0.tovu2", loads the player's progress, asks for an online id when the player has
// none, and seeds the zoo's random numbers from the name; then it loads the zoo a step a frame
// under a welcome line and a bar, and once it is loaded with player 0's avatar it gives a saved
// zoo older than the yard's panes entry its panes (AddPanesToOldYard), starts the new game
// (Engine::ResetGame) and fades into "pet-main". A saved zoo whose zoo or progress fails to
// load, or lacks the avatar, is kept aside, and the newest of the player's backups that loads
// is played instead; with none, a new zoo. Either way the player is told in the zoo. Only the
// first zoo failing to load goes to "pet-load-failed".
class EsPetStartGame : public EngineStateText
{
public:
    // The text camera at (0, 0, 2) turned 180 about y.
    EsPetStartGame();

    // The bar from "petstarttimer.txt" ("Bad timer file.", "Failed to load timer." on screen);
    // false after a report.
    bool Load() override;
    // Entered: the bar empty, the level cache emptied, an interrupted save of the player
    // finished, then the choice of zoo and the rest above. Left: nothing.
    void SetActive(bool active) override;
    // The screen style around the text view, and one step of the zoo's load until the hand-over.
    void Draw() override;
    // The online replies only.
    void Update() override;
    // The welcome line, "Please wait a moment..." and the bar at the workers done.
    void Draw2d() override;
    // Neither a click nor a key does anything here.
    void OnMouseButton(bool /*left*/, MouseModifiers /*modifiers*/) override {}

    bool IsNewGame() const { return m_newGame; }
    const std::string& GetLevelFileName() const { return m_levelFileName; }
    const RCPtr<PowerGuage>& GetProgressBar() const { return m_progressBar; }

private:
    // Player 0's record and saved zoo: true when the saved game is to be continued.
    bool ChooseSavedGame();
    // The choice made: the zoo to load, its seed, and the load started.
    void BeginLoad();
    // The saved pair failed to load, "zoo" or "progress" saying which of it the player is told
    // was damaged (the first failure's): it is kept aside (once), then the next backup whose
    // progress loads is put in its place. False when none is left.
    bool ReplaceDamagedGame(const char* damaged);
    // Starts the first zoo instead of a saved game that could not be played.
    void StartNewGameInstead();
    // The load's answer: more to come, failed, or done (the hand-over, once).
    void OnLoadStep(int answer);
    // A saved zoo that loaded without some of its entries is copied aside before any save can
    // replace it, and the player is told.
    void KeepZooWithRefusedEntries();

    bool m_newGame = false;
    // What of the saved pair failed first ("zoo" or "progress"); "" before a failure.
    std::string m_damaged;
    std::string m_levelFileName;
    RCPtr<PowerGuage> m_progressBar;
    // From entry until the one hand-over to play; afterwards the load is left alone.
    bool m_startPending = false;
    // What the player is told in the zoo about a saved game kept aside; "" for nothing.
    std::string m_keptAsideNotice;
    // The damaged pair's names as kept aside ("" until it is), the backups to try and how
    // many were tried.
    std::string m_damagedKept;
    std::vector<SaveBackup> m_backups;
    size_t m_backupsTried = 0;
};

// The random seed of a player's zoo: the sum over the name's bytes, each as a signed 8-bit value
// shifted left by its index modulo 32, wrapping in 32 bits.
uint32_t PlayerNameSeed(const std::string& name);

} // namespace Tovu
