/*
 * Puts a simple screen behind the state name "pet-demo": a picture with centred help text between
 * the style's overlays. Each activation starts a time-out, and the screen leaves for "pet-title"
 * by two paths, input with an immediate change and the time-out with a fade.
 */
#include "game/StandInStates.h"

#include "core/Localise.h"
#include "gui/ScreenStyle.h"
#include "render/TextWriter.h"
#include "runtime/Engine.h"

namespace Tovu
{

namespace
{

void PrintHelp(const char* localised)
{
    DrawScreenStyleOverlayBackground();
    Engine::Instance()->GetTextWriter()->PrintCentre(15.0f, Localise(localised).c_str());
    DrawScreenStyleOverlayForeground();
}

void BackToTitle() { Engine::Instance()->ChangeState("pet-title", Engine::CHANGE_NOW); }

} // namespace

void EsPetDemoStandIn::SetActive(const bool active)
{
    EngineState::SetActive(active);
    // Read from the configuration once, at the first activation; a later change of the setting is
    // not seen until the program restarts.
    static const float seconds = Engine::Instance()->GetConfigFloat("demo-max-time");
    SetTimeout(seconds);
}

void EsPetDemoStandIn::Draw()
{
    DrawScreenStyleOnly();
    // The flag goes up with the first draw, so the texture is set once and not once a frame.
    if (!m_pictureTextured) {
        m_pictureTextured = true;
        m_picture.SetTexture("vnx1.bmp", "vnx1-a.bmp");
    }
    m_picture.Draw(3.5f, 8.5f, 10.5f, 15.5f);
}

void EsPetDemoStandIn::Draw2d() { PrintHelp("$$$42"); }

void EsPetDemoStandIn::OnKey(int /*keyCode*/, const bool down)
{
    if (!down) {
        BackToTitle();
    }
}

void EsPetDemoStandIn::OnMouseButton(const bool left, bool /*ctrl*/, bool /*shift*/)
{
    if (!left) {
        BackToTitle();
    }
}

void EsPetDemoStandIn::OnTimeout() { Engine::Instance()->ChangeState("pet-title", Engine::CHANGE_FADE_OUT); }

void RegisterStandInStates()
{
    Engine* engine = Engine::Instance();
    engine->AddState("pet-demo", new EsPetDemoStandIn);
}

} // namespace Tovu
