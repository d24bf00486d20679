#pragma once

#include "core/maths/Orientation.h"
#include "core/base/RCPtr.h"
#include "render/textures/TexturedQuad.h"
#include "runtime/EngineState.h"
#include "scene/solids/SolidComposite.h"
#include "world/camera/FirstPersonCamera.h"
#include "world/levels/Lighting.h"

namespace Tovu
{

// A menu or message screen: a background picture, one line of 3-D letters seen through a fixed
// camera under the default light, and the screen timer of the base.
class EngineStateText : public EngineState
{
public:
    // The camera at (0, 0, 8) turned 180 about y; no text, no background picture.
    EngineStateText();

    // Elapsed time back to 0; unlike the base, the mouse-held flag stays.
    void SetActive(bool active) override;
    // The camera's view, the light, the text transform and the text lifted by the text height;
    // then the screen timer advances.
    void Draw() override;
    // The background over the whole screen and past its edges, without writing depth.
    void DrawBackground();

    const RCPtr<SolidComponent>& GetText() const { return m_text; }
    FirstPersonCamera* GetTextCamera() const { return m_camera.GetPtr(); }
    float GetTextHeight() const { return m_textHeight; }

protected:
    // Applies the camera, the light and the text transform to the current matrix.
    void ApplyView();
    // The light and the text transform alone, for a screen seen through a camera of its own.
    void ApplyLightAndTextTransform();
    void SetTextComposite(const RCPtr<SolidComponent>& text) { m_text = text; }
    TexturedQuad& Background() { return m_background; }
    void SetTextHeight(float height) { m_textHeight = height; }
    Orientation& TextTransform() { return m_textTransform; }

private:
    // A composite of letter lines, or a solid of 3-D letters loaded by a subclass.
    RCPtr<SolidComponent> m_text;
    TexturedQuad m_background;
    RCPtr<FirstPersonCamera> m_camera;
    Orientation m_textTransform;
    float m_textHeight = 1.2f;
    Lighting m_lighting;
};

} // namespace Tovu
