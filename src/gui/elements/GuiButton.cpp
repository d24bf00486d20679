/*
 * Draws a button as a stack of textured layers over one rectangle and loads those layers, the size
 * and the position from a file. The layers are drawn in the order they were added, so later ones
 * cover earlier ones.
 */
#include "gui/elements/GuiButton.h"

#include "core/files/File.h"
#include "gui/elements/GuiFileForm.h"
#include "gui/elements/GuiLayerTq.h"
#include "render/textures/TexturedQuad.h"
#include "runtime/Engine.h"

namespace Tovu
{

void GuiButton::Draw()
{
    // Read from the configuration once, at the first draw of any button, and shared by all of them
    // afterwards.
    static const float extra = Engine::Instance()->GetConfigFloat("gui_button_extra");
    float grow = 0.0f;
    float growSideways = 0.0f;
    if (IsHovered() && HasHoverEffects()) {
        grow = extra;
        // A button of no height (a file may say 0) grows only up and down.
        growSideways = GetHeight() > 0.0f ? extra * GetWidth() / GetHeight() : 0.0f;
    }
    float top = 0.0f;
    float left = 0.0f;
    GetAbsolutePos(top, left);
    for (const RCPtr<GuiLayer>& layer : m_layers) {
        layer->Draw(top - grow, left - growSideways, top + GetHeight() + grow,
                    left + GetWidth() + growSideways);
    }
}

bool GuiButton::Load(File* file)
{
    int count = 0;
    if (!ExpectInteger(file, &count, "Expected number of textures for GUI button.")) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        TexturedQuad quad;
        if (!quad.Load(file)) {
            file->ReportError("Failed to load GUI button texture.");
            return false;
        }
        AddLayer(new GuiLayerTq(quad));
    }
    float width = 0.0f;
    float height = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    if (!ExpectFloat(file, &width, "Expected button width") ||
        !ExpectFloat(file, &height, "Expected button height") ||
        !ExpectFloat(file, &x, "Expected button xpos") ||
        !ExpectFloat(file, &y, "Expected button ypos")) {
        return false;
    }
    SetSize(width, height);
    // The file gives x before y, but SetPos takes the vertical position first.
    SetPos(y, x);
    return true;
}

} // namespace Tovu
