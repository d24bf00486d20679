#pragma once

#include "core/base/RCPtr.h"
#include "gui/elements/GuiElement.h"
#include "gui/elements/GuiLayer.h"

#include <vector>

namespace Tovu
{

// A GUI element drawn as a stack of pictures, the first at the back, which grows a little
// while the mouse is over it.
//
// Button file form, one value a data line:
//   number of layers N; N textured quad references (texture file name, alpha flag 0 or 1, the
//   alpha file name when 1); width; height; x position (left); y position (top), in cells.
class GuiButton : public GuiElement
{
public:
    // Each layer drawn into the button's rectangle, grown by "gui_button_extra" on every side
    // while hovered (sideways in proportion to the width).
    void Draw() override;
    // The button file form.
    bool Load(File* file) override;

    void AddLayer(const RCPtr<GuiLayer>& layer) { m_layers.push_back(layer); }
    int GetNumLayers() const { return static_cast<int>(m_layers.size()); }

private:
    std::vector<RCPtr<GuiLayer>> m_layers;
};

} // namespace Tovu
