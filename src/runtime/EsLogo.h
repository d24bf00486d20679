#pragma once

#include "render/textures/TexturedQuad.h"
#include "runtime/EngineState.h"

namespace Tovu
{

// The first screen: "logo5.bmp" with its alpha "logo5-a.bmp", letterboxed on black, fading
// in and out over three seconds; then the next state.
class EsLogo : public EngineState
{
public:
    EsLogo();

    // Black clear colour when active; letterbox on while active, off when left.
    void SetActive(bool active) override;
    // Loads the logo and sets a white light on the first call.
    void Draw() override;
    void OnTimeout() override;

private:
    TexturedQuad m_logo;
    bool m_loaded = false;
};

} // namespace Tovu
