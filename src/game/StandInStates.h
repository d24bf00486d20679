#pragma once

#include "gui/EngineStateText.h"
#include "render/TexturedQuad.h"
#include "runtime/EngineState.h"

namespace Tovu
{

// Screens that stand under their real names until the game's own screens take their place.

// "pet-main": its start-up load makes the game's screen style and installs it, and gives the
// player names the game's rename and delete of a profile's files. Entered, it loads
// the first zoo ("zoo.lvl") one step a frame on a black screen, adds the yard's glass panes to
// its sort scene (once for a level), then gives the running state one
// full-window viewport, whose camera at (0, 10, 20) follows character 1, and an arrow-key stick
// for character 1, starts the level there and changes to "running". A failed load is reported
// and the screen stays black.
class EsPetMainStandIn : public EngineState
{
public:
    // Sets up a PetStyle and makes it the current screen style; sets the profile-file hook.
    bool Load() override;
    // A black clear colour; the zoo's load starts again from its first step.
    void SetActive(bool active) override;
    // One step of the zoo's load.
    void Update() override;

private:
    // Hands the loaded level to the running state and enters it.
    void EnterRoom();

    bool m_done = false;
};

// "pet-start": player 0's name in 3-D letters over the screen style and a line of help. Enter
// goes on into the zoo ("pet-main"); a click or any other key returns to the main menu. A key
// acts on its release, and only when its press came here too, so the Enter that finished the
// name does not act.
class EsPetStartStandIn : public EngineStateText
{
public:
    // Activated: the name of player 0 ("" without a record), no key pressed yet.
    void SetActive(bool active) override;
    // The style, then the name.
    void Draw() override;
    // The line of help (localised text 49).
    void Draw2d() override;
    // A click (a press and release seen here) or Space: the main menu.
    void OnRedButton(bool down) override;
    void OnKey(int keyCode, bool down) override;

private:
    bool m_keyPressed = false;
};

// "pet-demo": the screen style and the game's picture with a line of help; after
// "demo-max-time" seconds it fades back to "pet-title", and a key release or a click goes
// there at once.
class EsPetDemoStandIn : public EngineState
{
public:
    // A time-out of "demo-max-time" seconds from now.
    void SetActive(bool active) override;
    // The screen style and the picture ("vnx1.bmp" with "vnx1-a.bmp", textured at the first
    // draw).
    void Draw() override;
    // The line of help (localised text 42).
    void Draw2d() override;
    void OnKey(int keyCode, bool down) override;
    void OnMouseButton(bool left, bool ctrl, bool shift) override;
    // The fade to the title.
    void OnTimeout() override;

private:
    TexturedQuad m_picture;
    bool m_pictureTextured = false;
};

// Registers the three under their names.
void RegisterStandInStates();

} // namespace Tovu
