#pragma once

#include "core/base/RCPtr.h"
#include "core/maths/Vec3f.h"
#include "game/play/Picking.h"
#include "gui/elements/GuiTextButton.h"
#include "world/play/CameraFiling.h"
#include "world/characters/ControlStyle.h"
#include "world/play/EngineRunningBase.h"

namespace Tovu
{

class GameObject;
class PetTakeable;
class VisibleGameObject;

// "pet-main", the zoo being played. Every new game builds one viewport per player (by
// "num_players"), each with its camera filed with the Engine and a control style whose action
// is a RoadAction, and puts avatar 0 at ("player-init-x", 2, "player-init-z") in room 0. Each
// frame: the world update with one camera update per viewport, a collision pass of the avatar
// and one other object, the hint box's typing, player 0's play time, and the light level from
// the sky's time of day; the room drawn tinted by it, the mouse pick after the early objects in
// viewport 0; then per viewport the counters and the Esc button, over all of them the hint box
// and the heads-up menu. Escape (released) or the Esc button pauses.
class EsPetMain : public EngineRunningBase
{
public:
    static constexpr unsigned KIND = 1u << 0;

    EsPetMain();
    ~EsPetMain() override;

    // Avatar 0 to its start in room 0; the heads-up menu emptied.
    void ResetPlayers() override;
    // The hint box emptied, an organ's playing ended; the viewports, cameras and control styles
    // anew; the cameras of the last game erased.
    void OnNewGame() override;
    // The base's start, then avatar 0 filed in the current room, which is entered again; the
    // avatar's mouse-held flag cleared.
    void StartLevel() override;
    // Active: a game is open (SetGameOpen) and the zoo's song plays. Inactive: an organ's
    // playing ends, and the avatar's mouse-held flag is cleared, so a release that lands
    // elsewhere leaves no held button behind.
    void SetActive(bool active) override;
    // Registers the zoo's types, gives the player names the game's rename and delete of a
    // profile's files, loads the hint box ("Failed to load tutorial"), makes the game's screen
    // style current, builds the heads-up menu ("Failed to load HUD!") and loads the Esc button
    // ("Failed to load esc button"); false at the first failure.
    bool Load() override;
    // Tinted by the light level.
    void Draw() override;
    void Update() override;
    // The same as the blue button; a blank for a modal artefact in use.
    void OnRedButton(bool down) override;
    // The arrow keys do nothing in play but move a modal artefact's cursor.
    void OnUpKey(bool /*down*/) override {}
    void OnDownKey(bool /*down*/) override {}
    void OnLeftKey(bool down) override;
    void OnRightKey(bool down) override;
    // While avatar 0's artefact in use is modal, nothing (and the mouse is not held). Else the
    // hint box, the heads-up menu, the Esc button and avatar 0's artefact in use, then, in
    // first person, the play camera (a drag looks round), else avatar 0's mouse-held flag: left
    // down and taken by none of them (a press on the open box counts as taking it).
    void OnMouseButton(bool left, MouseModifiers modifiers) override;
    // To a modal artefact in use alone. Else Escape released pauses, and any other key goes to
    // avatar 0.
    void OnKey(int keyCode, bool down) override;
    // The pick (viewport 0, cursor inside it, mouse held), the opaque part of the second-pass
    // early objects, the room, the rest of the early objects, flowers, shadows, floaters, the
    // draw-last objects.
    void DrawRoomObjects() override;
    // A picture asked for (the 3-D frame without overlays), the viewports' overlays, then the
    // hint box in full colour, the heads-up menu and avatar 0's artefact in use's overlay.
    void Draw2d() override;
    // The counters of the viewport's player and the Esc button, greyed while the box shows.
    void Draw2dViewport() override;
    // The sky (rotation only) and the view; the camera was updated by the world update.
    void PreDraw() override;
    // Player 0's style in the one- and two-player layouts: the mouse style.
    virtual RCPtr<ControlStyle> CreateControlStyle();
    // After the collision pass of each world update; empty here.
    virtual void OnPostUpdate() {}

    // The camera of a player's viewport; null outside the viewports.
    Camera* GetCamera(int player) const;
    using EngineRunningBase::GetCamera;
    void AddPlayerScreen(int player, float y1, float x1, float y2, float x2, const RCPtr<ControlStyle>& style);
    void UpdateWorld();
    // From the sky's time of day: 0.5 at midnight, rising to 1 at 06:00, 1 until 18:00, falling
    // back to 0.5 at midnight. Without a sky it stays.
    void UpdateLightLevel();
    // Avatar 0 against its room, then the next object of the room by the collision cursor.
    void CheckCollisions();
    // An avatar or pet against the others of its room; anything else, or one removed or dying,
    // does nothing.
    void CheckObjectCollisions(GameObject* object);

    float GetLightLevel() const { return m_lightLevel; }
    const RCPtr<GuiTextButton>& GetEscButton() const { return m_escButton; }

protected:
    // Lets go of this state's game: its viewports, control styles, cameras and level.
    void DropGame();

private:
    // Avatar 0's artefact in use while it takes all input (PetTakeable::IsModal); else null.
    PetTakeable* ModalArtefact() const;
    // The mouse pick: viewport 0 only, the window pixel (x, y from the top) inside it.
    bool IsPickViewport(int x, int y) const;
    // While a pick's frame draws, each object gets its pick tag.
    void BeforeDrawingObject(VisibleGameObject& object) override;
    // What stands between viewport 0's camera and avatar 0 fades, as scenery the avatar is
    // inside does.
    void FadeWhatHidesTheAvatar();

    RCPtr<GuiTextButton> m_escButton;
    // A press on the view that no frame has drawn yet counts once, at the place it was made,
    // even when its release came before the frame.
    bool m_clickPending = false;
    int m_clickX = 0;
    int m_clickY = 0;
    // The tags of this frame's pick, while its objects draw.
    PickTags m_pickTags;
    CameraFiling m_cameras;
    float m_lightLevel = 1.0f;
    int m_collisionCursor = 0;
};

// The pause, at once (also the Esc button's click).
void PauseGame();

} // namespace Tovu
