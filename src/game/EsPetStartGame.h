#pragma once

#include "core/RCPtr.h"
#include "gui/EngineStateText.h"
#include "gui/PowerGuage.h"

#include <cstdint>
#include <string>

namespace Tovu
{

// "pet-start": the game start. On entry it decides between player 0's saved zoo and the first
// zoo "level0.tovu2", loads the player's progress, asks for an online id when the player has
// none, and seeds the zoo's random numbers from the name; then it loads the zoo a step a frame
// under a welcome line and a bar, and once it is loaded with player 0's avatar it dresses the
// yard, starts the new game (Engine::ResetGame) and fades into "pet-main". A zoo that fails to
// load, or lacks the avatar, reports "Failed to load level." and goes to "pet-load-failed".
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
    void OnMouseButton(bool /*left*/, bool /*ctrl*/, bool /*shift*/) override {}

    bool IsNewGame() const { return m_newGame; }
    const std::string& GetLevelFileName() const { return m_levelFileName; }
    const RCPtr<PowerGuage>& GetProgressBar() const { return m_progressBar; }

private:
    // Player 0's record and saved zoo: true when the saved game is to be continued.
    bool ChooseSavedGame();
    // The load's answer: more to come, failed, or done (the hand-over, once).
    void OnLoadStep(int answer);
    // A saved zoo that loaded without some of its entries is copied aside before any save can
    // replace it, and the player is told.
    void KeepZooWithRefusedEntries();

    bool m_newGame = false;
    std::string m_levelFileName;
    RCPtr<PowerGuage> m_progressBar;
    // From entry until the one hand-over to play; afterwards the load is left alone.
    bool m_startPending = false;
    // What the player is told in the zoo about a saved game kept aside; "" for nothing.
    std::string m_keptAsideNotice;
};

// The random seed of a player's zoo: the sum over the name's bytes, each as a signed 8-bit value
// shifted left by its index modulo 32, wrapping in 32 bits.
uint32_t PlayerNameSeed(const std::string& name);

} // namespace Tovu
