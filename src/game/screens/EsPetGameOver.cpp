/*
 * Runs the screen of a lost game in two phases, chosen anew in each draw by whether the hint box
 * is visible. While it is, Draw holds the fade and the elapsed time at zero and Draw2d shows the
 * box; afterwards the fade grows with the frame time and the menu appears. Load builds the 3-D
 * line and the menu before either is drawn, and SetActive closes the game and unlocks the box on
 * entry.
 */
#include "game/screens/EsPetGameOver.h"

#include "core/files/Localise.h"
#include "game/save/PetAccessors.h"
#include "gui/elements/GuiTextButton.h"
#include "gui/elements/ScreenStyle.h"
#include "render/text/FontManager.h"
#include "render/text/TextWriter.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/text3d/Text3dMaker.h"
#include "scene/text3d/TextColourizerColourList.h"
#include "zoo/view/TutorialBox.h"

#include <algorithm>

namespace Tovu
{

namespace
{

// A full fade-in takes 4 s.
constexpr float FADE_PER_SECOND = 0.25f;

// Null when the file does not load, which Load passes on as its own false. Both buttons share a
// size and a row, so only the left edge tells them apart: 8 to 12 for yes, and 12 to 16 for no.
RCPtr<GuiTextButton> LoadButton(const char* fileName, const float left, const GuiCallback callback)
{
    const RCPtr<GuiTextButton> button = new GuiTextButton;
    button->SetFont(FontManager::Instance()->GetFont("cheri-1.0"));
    if (!button->OpenAndLoad(fileName)) {
        return RCPtr<GuiTextButton>();
    }
    button->SetSize(4.0f, 2.0f);
    button->SetPos(11.0f, left);
    button->SetCallback(callback);
    return button;
}

} // namespace

void GameOverYes() { Engine::Instance()->ChangeState("pet-start", Engine::CHANGE_NOW); }

void GameOverNo() { Engine::Instance()->ChangeState("pet-title", Engine::CHANGE_FADE_OUT); }

void EsPetGameOver::OnNewGame() { m_fade = 0.0f; }

bool EsPetGameOver::Load()
{
    const RCPtr<TextColourizerColourList> colours = new TextColourizerColourList;
    colours->AddColour(Colour(1.0f, 1.0f, 0.0f, 1.0f));
    colours->AddColour(Colour(1.0f, 0.7f, 0.1f, 1.0f));
    colours->AddColour(Colour(1.0f, 0.5f, 0.0f, 1.0f));
    const RCPtr<SolidComposite> line = Text3dMaker::Instance()->MakeText(Localise("$$$15"), colours.GetPtr(), true);
    SetTextComposite(RCPtr<SolidComponent>(line.GetPtr()));

    m_menu = new GuiMenu;
    const RCPtr<GuiTextButton> yes = LoadButton("button-yes.txt", 8.0f, &GameOverYes);
    if (!yes) {
        return false;
    }
    m_menu->AddChild(RCPtr<GuiElement>(yes.GetPtr()));
    const RCPtr<GuiTextButton> no = LoadButton("button-no.txt", 12.0f, &GameOverNo);
    if (!no) {
        return false;
    }
    m_menu->AddChild(RCPtr<GuiElement>(no.GetPtr()));
    return true;
}

void EsPetGameOver::SetActive(const bool active)
{
    EngineStateText::SetActive(active);
    if (!active) {
        return;
    }
    // The lost game is over: a quit from here saves nothing, and "yes" starts from the last save.
    SetGameOpen(false);
    // The game is closed before the lock goes. AutosaveNow saves when a game is open and the box
    // is unlocked, so the other order would let the lost game meet both conditions for a moment.
    TutorialBox::Instance()->Unlock();
    static const float y = Engine::Instance()->GetConfigFloat("vnx-game-over-y");
    TextTransform().SetZ(-2.0f);
    TextTransform().SetY(y);
}

void EsPetGameOver::Update()
{
    EngineState::Update();
    TutorialBox::Instance()->Update();
}

void EsPetGameOver::Draw()
{
    DrawScreenStyleBackground();
    if (TutorialBox::Instance()->IsVisible()) {
        // Reset in each frame the box shows, so that both the fade and the screen's timer count
        // from its closing.
        m_fade = 0.0f;
        SetElapsedTime(0.0f);
    } else {
        if (m_fade < 1.0f) {
            // A frame of 0.02 s adds 0.005, so 200 such frames fill the fade. The minimum cuts the
            // last step: 0.99 and a frame of 0.1 s would give 1.015, and 1 is kept.
            m_fade = std::min(1.0f, m_fade + Engine::Instance()->GetDeltaTime() * FADE_PER_SECOND);
        }
        // The fade is the alpha of the pushed colour, which shows only with blending on. The
        // colour and the blending are both put back before the style's foreground is drawn.
        TovuGL::Enable(TovuGL::BLENDING);
        Engine::Instance()->PushColour(1.0f, 1.0f, 1.0f, m_fade);
        EngineStateText::Draw();
        Engine::Instance()->PopColour();
        TovuGL::Disable(TovuGL::BLENDING);
    }
    DrawScreenStyleForeground();
}

void EsPetGameOver::Draw2d()
{
    DrawScreenStyleOverlayBackground();
    if (TutorialBox::Instance()->IsVisible()) {
        TutorialBox::Instance()->Draw();
    } else {
        // This text and the buttons do not wait for the fade: they can be used while the 3-D line
        // is still faint.
        Engine::Instance()->GetTextWriter()->PrintCentre(9.0f, Localise("$$$16").c_str());
        if (m_menu) {
            m_menu->DrawAndUpdate();
        }
    }
    DrawScreenStyleOverlayForeground();
}

void EsPetGameOver::OnMouseButton(const bool left, const bool /*ctrl*/, const bool /*shift*/)
{
    // The box is asked first, and the menu gets only a click the box did not take, so one click
    // never does both.
    if (!TutorialBox::Instance()->OnMouseButton(left) && m_menu) {
        m_menu->OnMouseButton(left, false, false);
    }
}

} // namespace Tovu
