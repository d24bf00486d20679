/*
 * Adds the progress bar, a picture and a line of text to what FileCheckState draws, and on
 * completion names the profile screens' neighbours before changing to the title.
 */
#include "game/screens/EsPetLoad.h"

#include "core/files/Localise.h"
#include "gui/screens/EngineStateChoosePlayer.h"
#include "render/text/Font.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "zoo/record/GameScreens.h"

namespace Tovu
{

void EsPetLoad::Draw()
{
    FileCheckState::Draw();
    DrawProgress();
    // The flag is set whatever comes of the call, so the texture is asked for once and not in
    // every frame.
    if (!m_pictureTextured) {
        m_pictureTextured = true;
        m_picture.SetTexture("vnx1.bmp", "");
    }
    m_picture.Draw(4.5f, 9.5f, 10.5f, 15.5f);

    Engine* engine = Engine::Instance();
    engine->PushColour(1.0f, 1.0f, 1.0f, 1.0f);
    if (Font* font = engine->GetTextWriter()->GetFont()) {
        // The font belongs to the shared text writer: without its old size put back, later text
        // would be drawn at 0.6 too.
        const float size = font->GetSize();
        font->SetSize(0.6f);
        font->Print(7.75f, 10.0f, Localise("$$$14").c_str());
        font->SetSize(size);
    }
    engine->PopColour();
}

void EsPetLoad::OnLoaded()
{
    EngineStateChoosePlayer::SetBackStateName(GameScreen::PET_TITLE);
    EngineStateChoosePlayer::SetNextStateName(GameScreen::PET_START);
    Engine::Instance()->ChangeState(GameScreen::PET_TITLE, StateChange::NOW);
}

} // namespace Tovu
