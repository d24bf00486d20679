#pragma once

#include "game/play/EsPetMain.h"
#include "gui/elements/GuiLayout.h"
#include "render/textures/TexturedQuad.h"

namespace Tovu
{

// "pet-demo", the attract mode: the play state on the demo zoo "demo.tovu2", loaded afresh on
// every entry, in one of its rooms 0 to 3 chosen by the seeded source, the avatar following that
// room's script (ControlStyleDemo). The only player record is "game over", never saved. The view
// is letterboxed under the title picture and the start button. It ends after "demo-max-time"
// seconds with a fade to "pet-title", at once on any key release, or by the start button into
// the main menu. A game start or a room change while another state is current does not touch
// the player's zoo: then the demo only lets go of its own game.
class EsPetDemo : public EsPetMain
{
public:
    static constexpr unsigned KIND = 1u << 1;

    EsPetDemo();

    // Current: the play state's reset, then the avatar at (0, 2, 0). Else the demo's game goes.
    void ResetPlayers() override;
    // Current: the play state's new game, with the demo's control style. Else the demo's game
    // goes.
    void OnNewGame() override;
    // Current: the play state's start of the level. Else the demo's game goes.
    void StartLevel() override;
    // Active: the time-out, the "game over" record, the demo zoo loaded whole, the collision
    // maps, the new game for every state, the letterbox. Inactive: the letterbox off.
    void SetActive(bool active) override;
    // The title picture ("vnx1.bmp" with "vnx1-a.bmp"; "Failed to load title TQ") and the layout
    // "demo-gui-layout.txt" with its "start-button" ("Failed to load demo gui"); false at the
    // first failure.
    bool Load() override;
    // Each viewport's scene, tinted by the light level, in the letterbox's view.
    void Draw() override;
    // The play state's world update, without the online requests.
    void Update() override;
    // The layout, the first control style's overlay and the title picture.
    void Draw2d() override;
    // The same as the key ' '.
    void OnRedButton(bool down) override;
    // Only the layout: the start button is the one way to the main menu.
    void OnMouseButton(bool left, MouseModifiers modifiers) override;
    // Any key's release: the title at once.
    void OnKey(int keyCode, bool down) override;
    // The fade to the title.
    void OnTimeout() override;
    // The demo draws no heads-up display.
    void Draw2dViewport() override {}
    // The scripted style, in a room chosen by the seeded source (the avatar filed in it, the
    // level's current room), with that room's script.
    RCPtr<ControlStyle> CreateControlStyle() override;

    const RCPtr<GuiLayout>& GetLayout() const { return m_layout; }

private:
    bool IsCurrent() const;

    TexturedQuad m_titlePicture;
    RCPtr<GuiLayout> m_layout;
};

} // namespace Tovu
