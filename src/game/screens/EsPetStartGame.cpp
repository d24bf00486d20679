#include "game/screens/EsPetStartGame.h"

#include "core/files/File.h"
#include "core/base/ReportError.h"
#include "core/files/SaveDir.h"
#include "core/base/StringUtils.h"
#include "game/save/Autosave.h"
#include "game/online/OnlineManager.h"
#include "zoo/record/GameScreens.h"
#include "zoo/record/PetAccessors.h"
#include "gui/elements/ScreenStyle.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "runtime/PlayerNames.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelFactorySimple.h"
#include "world/levels/LevelServer.h"
#include "world/levels/LevelWorker.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/items/BoxMap.h"
#include "zoo/items/OldYardPanes.h"
#include "zoo/record/ZooSession.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/TutorialBox.h"

#include <vector>

namespace Tovu
{

namespace
{

const char* const kFirstZoo = "level0.tovu2";

// A saved game whose progress does not load is kept beside the new game that replaces it, so
// that the new game's first save cannot overwrite it: each of the pair present is moved to its
// name with ".bad" added, numbered past any pair kept before. The file names moved, or "".
std::string MoveUnreadableGameAside(const PetPlayerInfo& player)
{
    const std::vector<std::string> pair = {player.GetLevelFileName(), player.GetProgressFileName()};
    const std::string suffix = FreeAsideSuffix(pair);
    std::string moved;
    for (const std::string& name : pair) {
        if (PathExists(name) && RenameOver(name, name + suffix)) {
            moved += (moved.empty() ? "" : ", ") + StripPath(name + suffix);
        }
    }
    return moved;
}

} // namespace

EsPetStartGame::EsPetStartGame() { GetTextCamera()->SetOrientation(Orientation(0.0f, 0.0f, 2.0f, 0.0f, 180.0f, 0.0f)); }

bool EsPetStartGame::Load()
{
    m_progressBar = new PowerGuage;
    Engine* engine = Engine::Instance();
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead("petstarttimer.txt")) {
        engine->ReportError("Bad timer file.");
        return false;
    }
    if (!m_progressBar->Load(&file)) {
        engine->ReportError("Failed to load timer.");
        return false;
    }
    m_newGame = false;
    SetTextHeight(0.5f);
    return true;
}

bool EsPetStartGame::ChooseSavedGame()
{
    PetPlayerInfo* player = GetPetPlayerInfo(0);
    // The name becomes a path: one that cannot name a file has no saved zoo.
    if (!player || !IsValidPlayerName(player->GetName())) {
        return false;
    }
    player->FinishInterruptedSave();
    if (!PathExists(player->GetLevelFileName())) {
        return false;
    }
    if (!player->LoadProgress()) {
        Engine::Instance()->ReportError("Expected to load game progress but failed.");
        return ReplaceDamagedGame("progress");
    }
    return true;
}

bool EsPetStartGame::ReplaceDamagedGame(const char* const damaged)
{
    PetPlayerInfo* player = GetPetPlayerInfo(0);
    Engine* engine = Engine::Instance();
    if (m_damaged.empty()) {
        m_damaged = damaged;
    }
    if (m_damagedKept.empty()) {
        m_damagedKept = MoveUnreadableGameAside(*player);
        if (!m_damagedKept.empty()) {
            engine->ReportError("The unreadable saved game was kept as " + m_damagedKept + " in " + GetSaveDir());
        }
        m_backups = ListBackups(player->GetName());
        m_backupsTried = 0;
    } else {
        // A backup that failed too: its folder still holds it.
        RemoveIfPresent(player->GetLevelFileName());
        RemoveIfPresent(player->GetProgressFileName());
    }
    // The files' names are for errors.txt; the player hears that nothing is lost.
    const std::string kept = m_damagedKept.empty() ? "" : "$The damaged one is kept safe in your save folder.";
    while (m_backupsTried < m_backups.size()) {
        const SaveBackup& backup = m_backups[m_backupsTried++];
        if (!PutBackupInPlace(backup, player->GetLevelFileName(), player->GetProgressFileName())) {
            continue;
        }
        if (player->LoadProgress()) {
            engine->ReportError("Playing the backup of " + backup.Describe() + " in place of the damaged saved game");
            m_keptAsideNotice = "Your saved " + m_damaged + " could not be loaded, so your earlier save (" + backup.Describe() +
                                ") is played instead." + kept;
            return true;
        }
        RemoveIfPresent(player->GetLevelFileName());
        RemoveIfPresent(player->GetProgressFileName());
    }
    if (!m_backups.empty()) {
        engine->ReportError("No backup of the damaged saved game could be loaded either: a new zoo begins");
    }
    m_keptAsideNotice = "Your saved " + m_damaged + " could not be read, so a new zoo begins." + kept;
    return false;
}

void EsPetStartGame::SetActive(const bool active)
{
    if (!active) {
        return;
    }
    if (m_progressBar) {
        m_progressBar->SetValue(0.0f);
    }
    m_keptAsideNotice.clear();
    m_damagedKept.clear();
    m_damaged.clear();
    m_backups.clear();
    m_backupsTried = 0;
    PetPlayerInfo* player = GetPetPlayerInfo(0);
    const int knownOnlineId = player ? player->GetOnlineId() : -1;
    const std::string knownOnlineKey = player ? player->GetOnlineKey() : std::string();
    m_newGame = !ChooseSavedGame();
    if (m_newGame && player) {
        // Nothing of a lost game or of a progress file read part way carries over; a failed
        // read must not lose the id the player already had either.
        player->StartAfresh();
        if (player->GetOnlineId() == -1) {
            player->SetOnlineId(knownOnlineId);
            player->SetOnlineKey(knownOnlineKey);
        }
    }

    // An id without its key (saved before the server handed keys out) proves nobody: the
    // server is asked for a new one.
    if (player && player->GetOnlineId() != -1 && player->GetOnlineKey().empty() && IsServerNamed()) {
        Engine::Instance()->ReportError("This player's online id has no key: the server is asked for a new id");
        player->SetOnlineId(-1);
    }
    if (player && player->GetOnlineId() == -1) {
        OnlineManager::Instance()->RequestPlayerId(player);
    } else if (player) {
        OnlineManager::Instance()->SetOnlineId(player->GetOnlineId());
        OnlineManager::Instance()->SetOnlineKey(player->GetOnlineKey());
    }
    BeginLoad();
}

void EsPetStartGame::BeginLoad()
{
    m_startPending = true;
    LevelServer::Instance()->ClearCache();
    PetPlayerInfo* player = GetPetPlayerInfo(0);
    if (m_newGame) {
        ClearActivatedTypes();
    }
    m_levelFileName = m_newGame ? std::string(kFirstZoo) : player->GetLevelFileName();
    LevelWorker::SetRandomSeed(static_cast<int>(PlayerNameSeed(player ? player->GetName() : std::string())));
    GetZooSession().Start();
}

void EsPetStartGame::StartNewGameInstead()
{
    PetPlayerInfo* player = GetPetPlayerInfo(0);
    player->StartAfresh();
    m_newGame = true;
}

void EsPetStartGame::Draw()
{
    DrawScreenStyleBackground();
    EngineStateText::Draw();
    if (m_startPending) {
        OnLoadStep(LevelServer::Instance()->LoadLevel(m_levelFileName, !m_newGame, 0, false));
    }
    DrawScreenStyleForeground();
}

void EsPetStartGame::OnLoadStep(const int answer)
{
    if (answer == LevelFactory::STEP_MORE) {
        return;
    }
    m_startPending = false;
    Engine* engine = Engine::Instance();
    // Play needs player 0's avatar in the zoo.
    if (answer == LevelFactory::STEP_FAILED || !GetPlayerObject(0)) {
        ReportError("Failed to load level.");
        if (!m_newGame && GetPetPlayerInfo(0)) {
            // The player is never locked out of a profile by its zoo: an earlier save or a new
            // zoo is played instead, the damaged pair kept.
            if (!ReplaceDamagedGame("zoo")) {
                StartNewGameInstead();
            }
            BeginLoad();
            return;
        }
        engine->ChangeState(GameScreen::PET_LOAD_FAILED, StateChange::NOW);
        return;
    }
    if (!m_newGame) {
        KeepZooWithRefusedEntries();
        AddPanesToOldYard(dynamic_cast<LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr()));
    }
    BuildCollisionMaps();
    engine->ResetGame(false);
    RestartAutosaveCount();
    // What was kept aside or played instead comes first: the player must not miss it.
    if (!m_keptAsideNotice.empty()) {
        TutorialBox::Instance()->AddText(m_keptAsideNotice);
    }
    if (!m_newGame) {
        TutorialBox::Instance()->AddText("Hello, welcome back to your zoo!");
    }
    engine->ChangeState(GameScreen::PET_MAIN, StateChange::FADE_OUT);
}

void EsPetStartGame::KeepZooWithRefusedEntries()
{
    const auto* factory = dynamic_cast<const LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr());
    if (!factory || factory->GetNumRefused() == 0) {
        return;
    }
    const std::string name = m_levelFileName;
    Engine* engine = Engine::Instance();
    const std::string count = std::to_string(factory->GetNumRefused());
    const std::string kept = KeepCopyAside(name);
    if (kept.empty()) {
        engine->ReportError("Saved zoo " + name + ": " + count + " damaged entries were left out and could not be kept.");
        return;
    }
    engine->ReportError("Saved zoo " + name + ": " + count + " damaged entries were left out; the zoo as saved was kept as " + kept);
    m_keptAsideNotice += std::string(m_keptAsideNotice.empty() ? "" : "$") +
                         "Some things in your saved zoo could not be read and were left out.$The zoo as it was saved is "
                         "kept safe in your save folder.";
}

void EsPetStartGame::Update() { OnlineManager::Instance()->Update(); }

void EsPetStartGame::Draw2d()
{
    const TextWriter* writer = Engine::Instance()->GetTextWriter();
    writer->PrintCentre(6.0f, m_newGame ? "Welcome to Tovu Critterden!" : "Welcome back to Tovu Critterden!");
    writer->PrintCentre(6.75f, "Please wait a moment...");
    if (!m_progressBar) {
        return;
    }
    // No workers declared yet: the bar stays empty.
    float value = 0.0f;
    const auto* factory = dynamic_cast<const LevelFactorySimple*>(LevelServer::Instance()->GetLevelFactory().GetPtr());
    if (factory && factory->GetNumWorkers() > 0) {
        value = static_cast<float>(factory->GetNumWorkersDone()) / static_cast<float>(factory->GetNumWorkers());
    }
    m_progressBar->SetValue(value);
    m_progressBar->Draw();
}

uint32_t PlayerNameSeed(const std::string& name)
{
    uint32_t seed = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<int8_t>(static_cast<unsigned char>(name[i]));
        seed += static_cast<uint32_t>(static_cast<int32_t>(byte)) << (i % 32);
    }
    return seed;
}

} // namespace Tovu
