#pragma once

#include "runtime/EngineState.h"

namespace Tovu
{

// Stands in for the game's loading screen under "pet-load" until that screen exists: on a black
// screen it loads the character list (the setting "characters") in one frame, then the first zoo
// ("zoo.lvl") one step a frame, then gives the running state one
// full-window viewport looking down at the room from (0, 10, 20), starts the level there and
// changes to "running". A failed load is reported ("Failed to load characters." for the list)
// and the screen stays black.
class EsPetLoadStandIn : public EngineState
{
public:
    // A black clear colour, the game's types and the 3-D letters' colours; the load starts
    // again from its first step.
    void SetActive(bool active) override;
    // One step of the load.
    void Update() override;

private:
    // Hands the loaded level to the running state and enters it.
    void EnterRoom();

    bool m_charactersLoaded = false;
    bool m_done = false;
};

// Registers the stand-in under "pet-load".
void RegisterPetLoadStandIn();

} // namespace Tovu
