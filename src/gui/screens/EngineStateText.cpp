/*
 * Draws a text screen in nested steps that subclasses can reuse singly: camera, then light and
 * text transform, then the text.
 */
#include "gui/screens/EngineStateText.h"

#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"


namespace Tovu
{

EngineStateText::EngineStateText()
    : m_camera(new FirstPersonCamera)
{
    m_camera->SetOrientation(Orientation(0, 0, 8, 0, 180, 0));
}

void EngineStateText::SetActive(bool /*active*/) { SetElapsedTime(0.0f); }

void EngineStateText::DrawBackground()
{
    // Without depth writes the picture cannot hide what is drawn later; they are switched back on
    // for that.
    TovuGL::SetDepthMask(false);
    m_background.Draw(-3.0f, -3.0f, 19.0f, 28.0f);
    TovuGL::SetDepthMask(true);
}

void EngineStateText::ApplyView()
{
    m_camera->Update();
    m_camera->Draw();
    ApplyLightAndTextTransform();
}

void EngineStateText::ApplyLightAndTextTransform()
{
    m_lighting.Apply();
    DrawOrientation(m_textTransform);
}

void EngineStateText::Draw()
{
    TovuGL::PushMatrix();
    ApplyView();
    if (m_text) {
        TovuGL::PushMatrix();
        TovuGL::Translate(0.0f, m_textHeight, 0.0f);
        m_text->Draw();
        TovuGL::PopMatrix();
    }
    TovuGL::PopMatrix();
    // A subclass that replaces Draw without calling this one skips this step.
    AdvanceTimer();
}

} // namespace Tovu
