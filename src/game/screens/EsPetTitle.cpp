#include "game/screens/EsPetTitle.h"

#include "game/play/PetStyle.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "zoo/record/GameScreens.h"

namespace Tovu
{

void EsPetTitle::SetActive(const bool active)
{
    EngineStateTitle::SetActive(active);
    if (active) {
        SetTimeout(3.0f);
        SetElapsedTime(0.0f);
    }
}

bool EsPetTitle::Load()
{
    if (!EngineStateTitle::Load()) {
        return false;
    }
    Engine* engine = Engine::Instance();
    const RCPtr<SolidComponent> letters = LoadSolidComponent(engine->GetConfigValue("title_comp"));
    if (!letters) {
        engine->ReportError("Failed to load title letters.");
        return false;
    }
    SetTextComposite(letters);
    Background().SetTexture(engine->GetConfigValue("word-bg"), "");
    if (!m_characters.AddCharacter("tovu")) {
        engine->ReportError("Failed to load character");
        return false;
    }
    SetTextHeight(GetTextHeight() + 1.0f);
    return true;
}

void EsPetTitle::Draw()
{
    Engine* engine = Engine::Instance();
    TovuGL::PushMatrix();
    // Black over the frame's black clear changes no pixel, and a full-screen blended quad costs
    // as much as half the rest of the title: it is drawn only over another clear colour.
    if (!engine->IsClearColourBlack()) {
        engine->PushColour(0.0f, 0.0f, 0.0f, 1.0f);
        DrawBackground();
        engine->PopColour();
    }
    // Until the play state has made the game's style current, the title goes without it.
    if (PetStyle* style = dynamic_cast<PetStyle*>(GetScreenStyle())) {
        style->DrawBackdrop();
        style->DrawHearts();
    }
    ApplyView();
    TovuGL::Translate(0.0f, GetTextHeight(), 0.0f);
    TovuGL::RotateX(90.0f);
    if (const RCPtr<SolidComponent>& letters = GetText()) {
        letters->Draw();
    }
    static const float characterX = engine->GetConfigFloat("char-x-pos");
    static const float characterY = engine->GetConfigFloat("char-y-pos");
    TovuGL::PushMatrix();
    TovuGL::RotateX(-90.0f);
    TovuGL::Translate(characterX, characterY, 0.0f);
    m_characters.UpdateAndDraw(0);
    TovuGL::PopMatrix();
    TovuGL::PopMatrix();
}

void EsPetTitle::OnTimeout() { Engine::Instance()->ChangeState(GameScreen::PET_DEMO, StateChange::NOW); }

} // namespace Tovu
