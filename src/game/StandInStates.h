#pragma once

#include "render/TexturedQuad.h"
#include "runtime/EngineState.h"

namespace Tovu
{

// Screens that stand under their real names until the game's own screens take their place.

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

// Registers it under its name.
void RegisterStandInStates();

} // namespace Tovu
