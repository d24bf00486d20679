/*
 * Runs the title screen: Load makes the background and two buttons, and drawing and mouse input
 * reach the buttons through one list made afresh at each call. Keys go to the exit button alone.
 * The buttons act through plain callbacks, one changing to the main menu and the other asking the
 * program to quit.
 */
#include "gui/screens/EngineStateTitle.h"

#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/GameHooks.h"
#include "runtime/Shell.h"

namespace Tovu
{

void OnTitleStartButton() { Engine::Instance()->ChangeState(GetMainMenuStateName(), StateChange::NOW); }

EngineStateTitle::EngineStateTitle()
{
    SetTextHeight(0.0f);
    SetTimeout(10.0f);
}

void EngineStateTitle::SetActive(const bool active)
{
    // Done on leaving too, so the 10 s time-out counts from 0 at each activation.
    SetElapsedTime(0.0f);
    if (active) {
        Engine* engine = Engine::Instance();
        engine->PlaySong(engine->GetConfigValue("title_song"));
    }
}

bool EngineStateTitle::Load()
{
    Engine* engine = Engine::Instance();
    if (!Background().SetTexture("wh8.bmp", "")) {
        engine->ReportError("Failed to load title bg.");
        return false;
    }
    m_startButton = new GuiTextButton;
    if (!m_startButton->OpenAndLoad("start-button.txt")) {
        engine->ReportError("Failed to load title start button.");
        return false;
    }
    m_startButton->SetSize(7.75f, 2.0f);
    m_startButton->SetPos(12.0f, 8.25f);
    m_startButton->SetCallback(&OnTitleStartButton);

    m_exitButton = new GuiButton;
    if (!m_exitButton->OpenAndLoad("exit-button.txt")) {
        engine->ReportError("Failed to load title exit button.");
        return false;
    }
    m_exitButton->SetSize(1.0f, 1.0f);
    m_exitButton->SetPos(1.0f, 22.0f);
    m_exitButton->SetCallback(&RequestQuit);
    // Marks the button as the one for Esc; OnKey passes key presses on to it.
    m_exitButton->SetEscape(true);
    return true;
}

void EngineStateTitle::Draw()
{
    TovuGL::PushMatrix();
    // Drawn before ApplyView, so the camera does not move the picture. The push and pop keep the
    // view from reaching later drawing.
    DrawBackground();
    ApplyView();
    TovuGL::PopMatrix();
}

std::vector<GuiElement*> EngineStateTitle::Buttons() const
{
    std::vector<GuiElement*> buttons;
    // The casts give the two button types a common one for the list. A pointer is null before Load
    // creates its button, so callers need no check of their own.
    for (GuiElement* button : {static_cast<GuiElement*>(m_startButton.GetPtr()), static_cast<GuiElement*>(m_exitButton.GetPtr())}) {
        if (button) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

void EngineStateTitle::Draw2d()
{
    for (GuiElement* button : Buttons()) {
        button->DrawAndUpdate();
    }
}

void EngineStateTitle::OnMouseMove(const int x, const int y)
{
    for (GuiElement* button : Buttons()) {
        button->OnMouseMove(x, y);
    }
}

void EngineStateTitle::OnMouseButton(const bool left, const MouseModifiers modifiers)
{
    for (GuiElement* button : Buttons()) {
        button->OnMouseButton(left, modifiers);
    }
}

void EngineStateTitle::OnKey(const int keyCode, const bool down)
{
    // Key releases are ignored, so one keystroke acts once at most.
    if (down && m_exitButton) {
        m_exitButton->OnKey(static_cast<char>(keyCode));
    }
}

} // namespace Tovu
