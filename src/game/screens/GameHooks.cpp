#include "game/screens/GameHooks.h"

#include "game/online/EsAchievements.h"
#include "game/screens/EsPetBackups.h"
#include "game/online/EsPetListOnlineZoos.h"
#include "game/play/EsPetDemo.h"
#include "game/screens/EsPetGameOver.h"
#include "game/screens/EsPetLoad.h"
#include "game/screens/EsPetLoadFailed.h"
#include "game/play/EsPetMain.h"
#include "game/screens/EsPetMainMenu.h"
#include "game/screens/EsPetPaused.h"
#include "game/screens/EsPetShop.h"
#include "game/screens/EsPetStartGame.h"
#include "game/online/EsPetUpload.h"
#include "game/screens/EsPetTitle.h"
#include "game/online/OnlineManager.h"
#include "game/save/PetAccessors.h"
#include "gui/screens/EngineStatePlayerMaint.h"
#include "runtime/Engine.h"
#include "runtime/EngineScreens.h"
#include "runtime/GameHooks.h"
#include "zoo/record/GameScreens.h"
#include "zoo/view/PetCamera.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/TutorialBox.h"
#include "zoo/record/ZooHooks.h"

namespace Tovu
{

namespace
{

class PetGameHooks : public GameHooks, public ZooHooks
{
public:
    const char* GetMainMenuStateName() override { return GameScreen::PET_MAIN_MENU; }

    PlayerInfo* CreatePlayerInfo(const int id, const std::string& name, const PlayerFlags flags) override
    {
        return new PetPlayerInfo(id, name, flags);
    }

    // Saving on quit. The way: the window's close or the quit key reaches the shell's
    // RequestQuit, which calls this; SaveCurrentPlayer (game/save/PetAccessors.cpp) has player 0's
    // record write its game (PetPlayerInfo::SaveGame): the zoo through LevelServer::SaveLevel and
    // the progress (PetPlayerInfo::Save), each first to a new file, the pair replaced kept as a
    // backup (KeepBackup), then both renamed into place. The pause menu's "save and quit"
    // (PauseSaveAndQuit) goes the same way and closes the game first.
    void OnProgramQuit() override
    {
        // An open game is saved once, whichever screen the quit comes from; a game lost and on
        // its way to game over (the box locked by the loss) is not, since its last save is what
        // "yes" starts again from.
        if (IsGameOpen()) {
            SetGameOpen(false);
            if (!TutorialBox::Instance()->IsLocked()) {
                SaveCurrentPlayer();
            }
        }
    }

    PetCamera* GetPetCamera(const int player) override
    {
        Engine* engine = Engine::Instance();
        auto* play = KindCast<EsPetMain>(engine->GetCurrentState().GetPtr());
        if (!play) {
            play = KindCast<EsPetMain>(engine->GetState(GameScreen::PET_MAIN).GetPtr());
        }
        return play ? KindCast<PetCamera>(play->GetCamera(player)) : nullptr;
    }

    bool IsDemoMode() override
    {
        return KindCast<EsPetDemo>(Engine::Instance()->GetCurrentState().GetPtr()) != nullptr;
    }

    void OnPictureTaken(PetPlayerInfo* record, const int n) override
    {
        OnlineManager::Instance()->UploadPicture(record, n);
    }
};

} // namespace

void RegisterGameStates()
{
    Engine* engine = Engine::Instance();
    engine->AddState(GameScreen::PET_LOAD, new EsPetLoad);
    engine->AddState(GameScreen::PET_LOAD_FAILED, new EsPetLoadFailed);
    engine->AddState(GameScreen::PET_TITLE, new EsPetTitle);
    engine->AddState(GameScreen::PET_MAIN, new EsPetMain);
    engine->AddState(GameScreen::PET_MAIN_MENU, new EsPetMainMenu);
    engine->AddState(GameScreen::PET_DEMO, new EsPetDemo);
    engine->AddState(GameScreen::PET_START, new EsPetStartGame);
    engine->AddState(GameScreen::PET_PAUSED, new EsPetPaused);
    engine->AddState(GameScreen::ACHIEVEMENTS, new EsAchievements);
    engine->AddState(GameScreen::PET_GAME_OVER, new EsPetGameOver);
    engine->AddState(GameScreen::PET_LIST_ZOOS, new EsPetListOnlineZoos);
    engine->AddState(GameScreen::PET_UPLOAD, new EsPetUpload);
    engine->AddState(GameScreen::PET_SHOP, new EsPetShop);
    engine->AddState(GameScreen::PET_BACKUPS, new EsPetBackups);
    EngineStatePlayerMaint::SetBackupsStateName(GameScreen::PET_BACKUPS);
    if (const RCPtr<EngineState> logo = engine->GetState(EngineScreen::LOGO)) {
        logo->SetNextStateName(GameScreen::PET_LOAD);
    }
}

void ConnectGame()
{
    static PetGameHooks hooks;
    InstallGameHooks(&hooks);
    InstallZooHooks(&hooks);
}

} // namespace Tovu
