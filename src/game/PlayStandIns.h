#pragma once

#include "runtime/EngineState.h"

namespace Tovu
{

// The screens on either side of play that stand under their real names until the game's own
// take their place.

// "pet-start": entered, it finishes a cut-off save of player 0's record, empties the level
// cache and loads the first zoo ("level0.tovu2") one step a frame over the screen style with
// "Please wait a moment...". Loaded with player 0's avatar, the yard (room 0) gets its glass
// panes and a sign with the game's name in coloured 3-D letters above its far wall (once for a
// level), the new game starts (Engine::ResetGame) and "pet-main" fades in; a failed load, or a
// zoo without that avatar, reports "Failed to load level." and goes to "pet-load-failed".
class EsPetStartStandIn : public EngineState
{
public:
    // Player 0's cut-off save finished, the cache emptied; the load starts from its first step.
    void SetActive(bool active) override;
    void Draw() override;
    void Draw2d() override;
    // One step of the zoo's load.
    void Update() override;

private:
    void Fail();

    bool m_done = false;
};

// "pet-paused": the play view, dimmed to half red and green; a click (or Space) goes back.
class EsPetPausedStandIn : public EngineState
{
public:
    // The play state's 3-D view under the colour (0.5, 0.5, 1, 1).
    void Draw() override;
    // Back to "pet-main".
    void OnRedButton(bool down) override;
};

// Registers the two under their names.
void RegisterPlayStandIns();

} // namespace Tovu
