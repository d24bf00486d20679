#pragma once

#include "gui/elements/ScreenStyle.h"
#include "render/textures/Sprite.h"

#include <vector>

namespace Tovu
{

// The game's menu-screen style: a slowly turning sky backdrop ("vnx-style-bg") behind 20
// half-transparent hearts that rise from below the screen and start again at the bottom once
// they leave the top. Drawing is what moves them. Only the background hook draws.
class PetStyle : public ScreenStyle
{
public:
    // The backdrop and the 20 hearts, at random sizes, places, turns and speeds; a texture that
    // does not load leaves its sprites undrawn.
    void SetUp();
    // The backdrop, then the hearts.
    void DrawBackground() override;
    void DrawBackdrop();
    // At half opacity; a heart above the top (y below -2) goes back below the bottom.
    void DrawHearts();

    // In drawing order; open to tests, which place them.
    std::vector<Sprite>& GetHearts() { return m_hearts; }
    const Sprite& GetBackdrop() const { return m_backdrop; }

private:
    std::vector<Sprite> m_hearts;
    Sprite m_backdrop;
};

} // namespace Tovu
