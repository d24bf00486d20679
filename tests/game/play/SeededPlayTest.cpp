// The shipped first zoo played from a new profile for some game minutes on a fixed seed, from
// the program's start on the build's data: once with the avatar following a simple script
// (walk, pick up, carry, drop, shake trees, feed), once more the same to show that the same seed
// leaves the same zoo file byte for byte, and once unattended. Every game second each object is
// checked inside its room's walls and above its floor, the yard's herbivores for staying in the
// yard, each pet in either room that wants to move for not standing stuck, and the hearts for
// not falling; the unattended zoo keeps its herbivores.
//
// Each run is a program of its own (the program's services start once a process): the test
// starts this test program again for each, with TOVU_SEEDED_PLAY_RUN naming the run. CI plays
// 5 game minutes; by hand, TOVU_SEEDED_PLAY_MINUTES=60 plays an hour and the figures are printed.
#include "support/GameRunInput.h"
#include "support/ProgramJourney.h"

#include "core/base/Random.h"
#include "core/base/Timestamp.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/view/HudMenu.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/pets/PetAi.h"
#include "zoo/items/PetFood.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/pets/Task.h"
#include "zoo/view/TutorialBox.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

using namespace Tovu;
using namespace TovuTest;

namespace
{

constexpr int FPS = 30;
constexpr uint32_t SEED = 44;
constexpr int YARD = 0;
constexpr int HALL = 1;
// The rooms' doorways, where the yard's porch is entered through its gate, and how long the
// script walks about the hall.
const Vec3f YARD_DOORWAY(-8.0f, 0.0f, -11.0f);
const Vec3f BEFORE_YARD_PORCH(-8.0f, 0.0f, -8.5f);
// On the dark doorway in the hall's far wall.
const Vec3f HALL_DOORWAY(0.0f, 0.0f, -7.9f);
constexpr int HALL_VISIT_SECONDS = 30;
// The dinosaur's pen in the hall's far left corner: fenced along x = -4 and z = -4.
constexpr float PEN_EDGE = -4.0f;
constexpr int DINOSAUR = 5007;
// Where the script keeps the avatar: the yard, clear of its walls.
constexpr float YARD_REACH = 9.0f;
// A pet that wants to move and stays within this of one spot with one behaviour this long is
// stuck.
constexpr float STUCK_DISTANCE = 0.5f;
constexpr int STUCK_SECONDS = 60;
// The game's wall clock: a fixed morning plus the game's time.
constexpr uint32_t CLOCK_START = 1800000000u;
Timestamp GameClock() { return Timestamp(CLOCK_START + static_cast<uint32_t>(Engine::Instance()->GetTime())); }

int Minutes()
{
    const char* const minutes = std::getenv("TOVU_SEEDED_PLAY_MINUTES");
    const int n = minutes ? std::atoi(minutes) : 0;
    return n > 0 ? n : 5;
}

// What a run saw, written by the run and read by the test that started it.
struct Figures
{
    long objectsChecked = 0;
    int outOfBounds = 0;
    int stuck = 0;
    int heartsLost = 0;
    int hearts = 0;
    int herbivores = 0;
    int herbivoresAtStart = 0;
    int pets = 0;
    int fed = 0;
    int pickedUp = 0;
    int hallVisits = 0;
    int dinosaurOutOfPen = 0;
    int leftTheYard = 0;
    int movedUnupdated = 0;
    long watchedInHall = 0;
    std::string firstWrong;
};

std::string ToText(const Figures& f)
{
    std::ostringstream out;
    out << f.objectsChecked << " " << f.outOfBounds << " " << f.stuck << " " << f.heartsLost << " " << f.hearts << " "
        << f.herbivores << " " << f.herbivoresAtStart << " " << f.pets << " " << f.fed << " " << f.pickedUp << " "
        << f.hallVisits << " " << f.dinosaurOutOfPen << " " << f.leftTheYard << " " << f.movedUnupdated << " "
        << f.watchedInHall << "\n"
        << f.firstWrong << "\n";
    return out.str();
}

Figures FromText(const std::string& text)
{
    Figures f;
    std::istringstream in(text);
    in >> f.objectsChecked >> f.outOfBounds >> f.stuck >> f.heartsLost >> f.hearts >> f.herbivores >>
        f.herbivoresAtStart >> f.pets >> f.fed >> f.pickedUp >> f.hallVisits >> f.dinosaurOutOfPen >> f.leftTheYard >>
        f.movedUnupdated >> f.watchedInHall;
    in.ignore();
    std::getline(in, f.firstWrong);
    return f;
}

float FlatDistance(const Vec3f& a, const Vec3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A pet's watch for standing stuck: the spot and behaviour it keeps, and for how many game
// seconds. Only the room the avatar is in is updated; a pet in the other room stands still
// without being stuck, so its seconds there neither count nor start the watch afresh, and a pet
// stuck in the hall is seen across the avatar's visits.
struct StuckWatch
{
    Vec3f at;
    const void* behaviour = nullptr;
    int seconds = 0;
    bool reported = false;
    // Where it was at the last second, and whether its room was updated then.
    Vec3f last;
    bool lastUpdated = true;

    // One game second; true the second it is first seen stuck.
    bool Second(const Vec3f& now, const void* doing, const bool wantsToMove, const bool updated)
    {
        last = now;
        lastUpdated = updated;
        if (!updated) {
            return false;
        }
        if (!wantsToMove || doing != behaviour || FlatDistance(now, at) > STUCK_DISTANCE) {
            at = now;
            behaviour = doing;
            seconds = 0;
            reported = false;
            return false;
        }
        if (++seconds > STUCK_SECONDS && !reported) {
            reported = true;
            return true;
        }
        return false;
    }
    // Moved since the last second, its room updated at neither.
    bool MovedUnupdated(const Vec3f& now, const bool updated) const
    {
        return !updated && !lastUpdated && (now - last).Length() > 0.01f;
    }
};

int HeartsOwned()
{
    const PetPlayerInfo* const info = GetPetPlayerInfo(0);
    return info ? info->GetHearts() + info->GetPendingHearts() : 0;
}

bool IsLivingHerbivore(const Pet& pet)
{
    return pet.IsHatchedHerbivore() && pet.GetState() != GameObject::STATE_DYING &&
           pet.GetState() != GameObject::STATE_REMOVED;
}

template <class T>
std::vector<T*> ObjectsOf()
{
    std::vector<T*> out;
    for (const auto& [id, object] : Engine::Instance()->GetGameObjects()) {
        if (T* const t = dynamic_cast<T*>(object.GetPtr())) {
            out.push_back(t);
        }
    }
    return out;
}

// One run: the program from its start into a new game, played for the minutes.
class SeededPlay : public ProgramJourney
{
protected:
    void SetUp() override
    {
        ProgramJourney::SetUp();
        gl->KeepNoCalls();
        // Every pet runs its behaviour every frame, in view or not: no pet's movement goes
        // unchecked, and no view culling needs the renderer's matrices.
        Engine::Instance()->SetConfigValue("pet-nif-update-time", "0");
        Timestamp::SetClock(&GameClock);
        SeedRand(SEED);
        Random::Shared().Seed(SEED);
        m_script.seed(SEED);
    }
    void TearDown() override
    {
        Timestamp::SetClock(nullptr);
        ProgramJourney::TearDown();
    }

    PetPlayer* Avatar() const { return GetPlayerObject(0); }


    // The whole run; the zoo saved at its end to the file.
    Figures Play(const bool scripted, const std::string& zooFile)
    {
        m_scripted = scripted;
        m_hearts = HeartsOwned();
        for (Pet* const pet : ObjectsOf<Pet>()) {
            m_figures.herbivoresAtStart += IsLivingHerbivore(*pet) ? 1 : 0;
            if (IsLivingHerbivore(*pet) && pet->GetRoomId() == YARD) {
                m_yardHerbivores[pet->GetId()] = false;
            }
        }
        const int frames = Minutes() * 60 * FPS;
        for (int frame = 0; frame < frames; ++frame) {
            if (m_scripted) {
                Act();
            }
            CloseHints();
            Frame();
            ++m_frame;
            if (m_frame % FPS == 0) {
                Check();
            }
        }
        for (Pet* const pet : ObjectsOf<Pet>()) {
            m_figures.herbivores += IsLivingHerbivore(*pet) ? 1 : 0;
            m_figures.pets += pet->GetState() != GameObject::STATE_REMOVED ? 1 : 0;
        }
        m_figures.hearts = HeartsOwned();
        LevelServer::Instance()->SaveLevel(zooFile);
        return m_figures;
    }

private:
    // --- The script ---
    enum Step { WALK, SHAKE, TAKE_FRUIT, FEED, TAKE_PET, TAKE_ITEM, PUT_DOWN, VISIT_HALL, STEPS };

    Vec3f YardPoint()
    {
        std::uniform_real_distribution<float> along(-YARD_REACH, YARD_REACH);
        const float x = along(m_script);
        const float z = along(m_script);
        return Vec3f(x, 0.0f, z);
    }
    static bool InYardReach(const Vec3f& p) { return std::fabs(p.x) <= YARD_REACH && std::fabs(p.z) <= YARD_REACH; }

    // The next step of the cycle, with its target.
    void NextStep()
    {
        m_step = static_cast<Step>((m_step + 1) % STEPS);
        m_stepFrames = 0;
        m_targetId = 0;
        switch (m_step) {
        case WALK:
        case PUT_DOWN:
            m_goal = YardPoint();
            break;
        case VISIT_HALL:
            m_goal = YARD_DOORWAY;
            m_beforePorch = false;
            m_secondAgo = Avatar()->GetPosition();
            break;
        case SHAKE:
            for (PetFood* const fruit : ObjectsOf<PetFood>()) {
                if (fruit->GetState() == PetFood::STATE_ON_TREE && fruit->GetRoomId() == YARD) {
                    m_targetId = fruit->GetId();
                    break;
                }
            }
            break;
        case TAKE_FRUIT:
            m_targetId = NearestLying<PetFood>();
            break;
        case FEED: {
            const Pet* hungry = nullptr;
            for (Task* const task : ObjectsOf<Task>()) {
                Pet* const setter = task->GetSetterId() == -1 ? nullptr : Engine::Instance()->GetGameObjectAs<Pet>(task->GetSetterId()).GetPtr();
                if (task->GetState() == Task::STATE_ACTIVE && setter && IsLivingHerbivore(*setter) &&
                    setter->GetRoomId() == YARD && InYardReach(setter->GetPosition())) {
                    hungry = setter;
                }
            }
            m_targetId = hungry ? hungry->GetId() : NearestLiving();
            break;
        }
        case TAKE_PET:
            m_targetId = NearestLiving();
            break;
        case TAKE_ITEM:
            m_targetId = NearestLying<PetTakeable>(true);
            break;
        default:
            break;
        }
    }

    template <class T>
    int NearestLying(const bool blocksOnly = false) const
    {
        int best = 0;
        float bestDistance = 1e9f;
        for (T* const item : ObjectsOf<T>()) {
            const bool block = dynamic_cast<Pet*>(item) == nullptr && dynamic_cast<PetFood*>(item) == nullptr &&
                               dynamic_cast<PetPlayer*>(item) == nullptr;
            if ((blocksOnly && !block) || item->GetState() != PetTakeable::STATE_LYING || item->GetRoomId() != YARD ||
                !InYardReach(item->GetPosition()) || item->GetPosition().y > 0.5f) {
                continue;
            }
            const float d = FlatDistance(item->GetPosition(), Avatar()->GetPosition());
            if (d < bestDistance) {
                best = item->GetId();
                bestDistance = d;
            }
        }
        return best;
    }
    int NearestLiving() const
    {
        int best = 0;
        float bestDistance = 1e9f;
        for (Pet* const pet : ObjectsOf<Pet>()) {
            if (!IsLivingHerbivore(*pet) || pet->GetRoomId() != YARD || !InYardReach(pet->GetPosition())) {
                continue;
            }
            const float d = FlatDistance(pet->GetPosition(), Avatar()->GetPosition());
            if (d < bestDistance) {
                best = pet->GetId();
                bestDistance = d;
            }
        }
        return best;
    }

    // The player's hands for this frame: walk towards the step's goal, and at it, act.
    void Act()
    {
        PetPlayer* const avatar = Avatar();
        if (!avatar || CurrentStateName() != "pet-main") {
            return;
        }
        ++m_stepFrames;
        if (avatar->GetRoomId() == HALL) {
            WalkAboutTheHall(*avatar);
            return;
        }
        if (m_hallFrames > 0) {
            // Back from the hall.
            m_hallFrames = 0;
            ++m_figures.hallVisits;
            NextStep();
            return;
        }
        GameObject* const target = m_targetId ? Engine::Instance()->GetGameObjectAs<GameObject>(m_targetId).GetPtr() : nullptr;
        const bool needsTarget = m_step != WALK && m_step != PUT_DOWN && m_step != VISIT_HALL;
        if (m_stepFrames > 20 * FPS || (needsTarget && !target)) {
            NextStep();
            return;
        }
        if (needsTarget) {
            m_goal = target->GetPosition();
        }
        const Vec3f at = avatar->GetPosition();
        const bool there = FlatDistance(at, m_goal) < (m_step == FEED ? 2.0f : 0.6f);
        PetTakeable* const near = avatar->GetNearObject();
        const bool nearTarget = near && near->GetId() == m_targetId;
        switch (m_step) {
        case WALK:
            if (there) {
                NextStep();
                return;
            }
            break;
        case VISIT_HALL:
            // Before the porch's gate, then through it into the doorway: the portal takes the
            // avatar through.
            m_beforePorch = m_beforePorch || FlatDistance(at, BEFORE_YARD_PORCH) < 0.6f;
            if (m_stepFrames % FPS == 0) {
                if (!m_beforePorch && FlatDistance(at, m_secondAgo) < 0.2f) {
                    // Held up on the way (against the step, say): a few steps aside first.
                    const Vec3f ahead = BEFORE_YARD_PORCH - at;
                    m_aside = at + (3.0f / std::max(0.01f, ahead.Length())) * Vec3f(-ahead.z, 0.0f, ahead.x);
                    m_asideFrames = FPS * 3 / 2;
                }
                m_secondAgo = at;
            }
            if (m_asideFrames > 0) {
                --m_asideFrames;
                avatar->SetDestination(m_aside);
                return;
            }
            avatar->SetDestination(m_beforePorch ? YARD_DOORWAY : BEFORE_YARD_PORCH);
            return;
        case SHAKE:
            if (nearTarget) {
                HudMenu::Instance()->PressButton(0);
                NextStep();
                return;
            }
            break;
        case TAKE_FRUIT:
        case TAKE_ITEM:
        case TAKE_PET:
            if (avatar->GetCarried()) {
                m_figures.pickedUp += avatar->GetCarried()->GetId() == m_targetId ? 1 : 0;
                NextStep();
                return;
            }
            if (nearTarget) {
                // A hatched pet's menu has its pick-up second.
                const Pet* const pet = dynamic_cast<const Pet*>(near);
                HudMenu::Instance()->PressButton(pet && !pet->IsEgg() ? 1 : 0);
            }
            break;
        case FEED:
        case PUT_DOWN:
            if (!avatar->GetCarried()) {
                NextStep();
                return;
            }
            if (there) {
                // Let go in passing, a little aside, as a player clicking on past the pet does.
                m_figures.fed += m_step == FEED && dynamic_cast<PetFood*>(avatar->GetCarried()) ? 1 : 0;
                HudMenu::Instance()->PressButton(0);
                avatar->SetDestination(at + Vec3f(1.0f, 0.0f, 0.0f));
                NextStep();
                return;
            }
            break;
        default:
            break;
        }
        if (m_stepFrames % 10 == 1 || !avatar->IsWalking()) {
            avatar->SetDestination(InYardReach(m_goal) ? m_goal
                                                       : Vec3f(std::clamp(m_goal.x, -YARD_REACH, YARD_REACH), 0.0f,
                                                               std::clamp(m_goal.z, -YARD_REACH, YARD_REACH)));
        }
        if (!avatar->IsWalking() && m_stepFrames > 3 * FPS && FlatDistance(avatar->GetDestination(), at) > 1.0f) {
            // Stuck on the way: on to the next step.
            NextStep();
        }
    }

    // In the hall: about it for a while, then back through its doorway.
    void WalkAboutTheHall(PetPlayer& avatar)
    {
        if (m_step != VISIT_HALL) {
            m_step = VISIT_HALL;
        }
        if (m_hallFrames == 0) {
            m_goal = Vec3f(0.0f, 0.0f, 0.0f);
        }
        ++m_hallFrames;
        const Vec3f at = avatar.GetPosition();
        if (m_hallFrames > HALL_VISIT_SECONDS * FPS) {
            avatar.SetDestination(HALL_DOORWAY);
            if (m_hallFrames > (HALL_VISIT_SECONDS + 20) * FPS) {
                m_hallFrames = 0;
            }
            return;
        }
        if (FlatDistance(at, m_goal) < 0.6f || !avatar.IsWalking()) {
            std::uniform_real_distribution<float> along(-6.0f, 6.0f);
            m_goal = Vec3f(along(m_script), 0.0f, along(m_script));
            if (m_goal.x < -2.0f && m_goal.z < -2.0f) {
                m_goal = Vec3f(-m_goal.x, 0.0f, -m_goal.z);
            }
        }
        avatar.SetDestination(m_goal);
    }

    void CloseHints() const
    {
        TutorialBox* const box = TutorialBox::Instance();
        if (box->IsVisible() && box->GetCharsShown() >= 10) {
            box->PressClose();
        }
    }

    // --- The checks, every game second ---
    void Wrong(const std::string& what)
    {
        if (m_figures.firstWrong.empty()) {
            std::ostringstream out;
            out << "at " << m_frame / FPS << " s: " << what;
            m_figures.firstWrong = out.str();
        }
    }

    void Check()
    {
        const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
        if (!level) {
            return;
        }
        for (const RCPtr<GameObject>& object : level->GetGameObjects()) {
            auto* const item = dynamic_cast<PetTakeable*>(object.GetPtr());
            auto* const avatar = dynamic_cast<PetPlayer*>(object.GetPtr());
            if (!item && !avatar) {
                continue;
            }
            const int state = object->GetState();
            if (state == GameObject::STATE_REMOVED || state == PetFood::STATE_ON_TREE || state == PetTakeable::STATE_CARRIED) {
                continue;
            }
            const int room = object->GetRoomId();
            const float half = room == YARD ? 12.0f : 8.0f;
            const Vec3f p = object->GetPosition();
            ++m_figures.objectsChecked;
            if (room < 0 || room > 1 || std::fabs(p.x) > half || std::fabs(p.z) > half || p.y < -0.05f) {
                ++m_figures.outOfBounds;
                std::ostringstream out;
                out << object->GetTypeName() << " " << object->GetId() << " at (" << p.x << ", " << p.y << ", " << p.z
                    << ") in room " << room;
                Wrong(out.str());
            }
        }
        if (Pet* const dinosaur = Engine::Instance()->GetGameObjectAs<Pet>(DINOSAUR).GetPtr()) {
            const Vec3f p = dinosaur->GetPosition();
            if (dinosaur->GetRoomId() != HALL || p.x > PEN_EDGE || p.z > PEN_EDGE) {
                ++m_figures.dinosaurOutOfPen;
                std::ostringstream out;
                out << "the dinosaur out of its pen at (" << p.x << ", " << p.z << ") in room " << dinosaur->GetRoomId();
                Wrong(out.str());
            }
        }
        // The yard's herbivores stay in the yard unless the avatar carries them out.
        for (auto& [id, reported] : m_yardHerbivores) {
            Pet* const pet = Engine::Instance()->GetGameObjectAs<Pet>(id).GetPtr();
            if (!pet || reported || !IsLivingHerbivore(*pet) || pet->GetCarrier() || pet->GetRoomId() == YARD) {
                continue;
            }
            reported = true;
            ++m_figures.leftTheYard;
            const Vec3f p = pet->GetPosition();
            std::ostringstream out;
            out << "pet " << id << " left the yard for room " << pet->GetRoomId() << " at (" << p.x << ", " << p.z
                << ")";
            Wrong(out.str());
        }
        // Every pet in either room; only the avatar's room is updated.
        const int current = level->GetCurrentRoomId();
        for (Pet* const pet : ObjectsOf<Pet>()) {
            StuckWatch& w = m_watch[pet->GetId()];
            const Vec3f p = pet->GetPosition();
            const bool updated = pet->GetRoomId() == current;
            const bool moving = IsLivingHerbivore(*pet) || (pet->IsCarnivore() && pet->GetState() == 0);
            const bool wants = moving && !pet->GetCarrier() && !pet->IsEating() && pet->GetSpeed() > 0.0f;
            if (w.MovedUnupdated(p, updated) && !pet->GetCarrier()) {
                ++m_figures.movedUnupdated;
                std::ostringstream out;
                out << "pet " << pet->GetId() << " moved to (" << p.x << ", " << p.z << ") in room " << pet->GetRoomId()
                    << ", which is not updated";
                Wrong(out.str());
            }
            if (w.Second(p, pet->GetCurrentAi(), wants, updated)) {
                ++m_figures.stuck;
                std::ostringstream out;
                out << "pet " << pet->GetId() << " stuck at (" << w.at.x << ", " << w.at.z << ") in room "
                    << pet->GetRoomId();
                Wrong(out.str());
            }
            m_figures.watchedInHall += updated && pet->GetRoomId() == HALL && wants ? 1 : 0;
        }
        const int hearts = HeartsOwned();
        if (hearts < m_hearts) {
            ++m_figures.heartsLost;
            Wrong("hearts fell from " + std::to_string(m_hearts) + " to " + std::to_string(hearts));
        }
        m_hearts = hearts;
    }

    bool m_scripted = false;
    std::mt19937 m_script;
    Step m_step = WALK;
    int m_stepFrames = 0;
    int m_targetId = 0;
    Vec3f m_goal;
    int m_frame = 0;
    int m_hearts = 0;
    int m_hallFrames = 0;
    bool m_beforePorch = false;
    Vec3f m_secondAgo;
    Vec3f m_aside;
    int m_asideFrames = 0;
    std::map<int, StuckWatch> m_watch;
    // The herbivores that started in the yard, and whether one was seen out of it.
    std::map<int, bool> m_yardHerbivores;
    Figures m_figures;
};

// Starts this test program again for one run; its figures, or none when it failed.
bool RunApart(const std::string& run, const TempDir& out, Figures* figures, std::string* log)
{
    const std::string report = out.File(run + ".txt");
    setenv("TOVU_SEEDED_PLAY_RUN", run.c_str(), 1);
    setenv("TOVU_SEEDED_PLAY_OUT", out.Path().string().c_str(), 1);
    const std::string filter = "--gtest_filter=" + std::string(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                               "." + testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string logFile = out.File(run + ".log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(filter.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("TOVU_SEEDED_PLAY_RUN");
    int status = 0;
    const bool ran = spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    std::ifstream logIn(logFile);
    std::stringstream logText;
    logText << logIn.rdbuf();
    *log = logText.str();
    *figures = FromText(text.str());
    return ran && !text.str().empty();
}

std::string Print(const std::string& run, const Figures& f)
{
    std::ostringstream out;
    out << run << ": " << Minutes() << " game minutes, " << f.objectsChecked << " object checks, " << f.outOfBounds
        << " out of bounds, " << f.stuck << " stuck pets, " << f.heartsLost << " falls of the hearts, " << f.hearts
        << " hearts, " << f.herbivores << " of " << f.herbivoresAtStart << " herbivores alive, " << f.pets
        << " pets, " << f.fed << " fruit let go by pets, " << f.pickedUp << " pick-ups, " << f.hallVisits
        << " visits to the hall, " << f.dinosaurOutOfPen << " times the dinosaur out of its pen, " << f.leftTheYard
        << " herbivores out of the yard, " << f.watchedInHall << " pet seconds watched in the hall, "
        << f.movedUnupdated << " moves in the room not updated";
    return out.str();
}

// The stuck check's watch over a pet's seconds: stretches of seconds in which the pet steps so
// far each second, in the room updated or the other one.
TEST(SeededPlayStuckWatch, APetStuckInEitherRoomIsSeenAcrossTheAvatarsVisitsAndOnlyThen)
{
    struct Stretch
    {
        int seconds;
        bool updated;
        float step;
        bool wantsToMove = true;
    };
    struct Case
    {
        const char* name;
        std::vector<Stretch> stretches;
        bool stuck;
    };
    const int behaviour = 0;
    for (const Case& c : std::vector<Case>{
             // The first second starts the watch.
             {"standing in the avatar's room", {{STUCK_SECONDS + 2, true, 0.0f}}, true},
             {"standing no longer than allowed", {{STUCK_SECONDS + 1, true, 0.0f}}, false},
             {"standing in the hall through two visits",
              {{40, true, 0.0f}, {100, false, 0.0f}, {40, true, 0.0f}},
              true},
             {"left in the room not updated", {{STUCK_SECONDS * 3, false, 0.0f}}, false},
             {"walking about", {{STUCK_SECONDS * 2, true, 1.0f}}, false},
             {"walking off between two waits", {{40, true, 0.0f}, {1, true, 2.0f}, {40, true, 0.0f}}, false},
             {"resting", {{STUCK_SECONDS * 2, true, 0.0f, false}}, false},
         }) {
        SCOPED_TRACE(c.name);
        StuckWatch watch;
        Vec3f at(1.0f, 0.0f, 1.0f);
        int seen = 0;
        for (const Stretch& stretch : c.stretches) {
            for (int i = 0; i < stretch.seconds; ++i) {
                at.x += stretch.step;
                seen += watch.Second(at, &behaviour, stretch.wantsToMove, stretch.updated) ? 1 : 0;
            }
        }
        EXPECT_EQ(seen, c.stuck ? 1 : 0);
    }
}

TEST_F(SeededPlay, TheFirstZooHoldsTogetherInSeededPlayAndTheSameSeedLeavesTheSameZoo)
{
    if (const char* run = std::getenv("TOVU_SEEDED_PLAY_RUN")) {
        // One run, in a program of its own.
        const std::string out = std::getenv("TOVU_SEEDED_PLAY_OUT");
        StartNewGame("kim");
        if (HasFatalFailure()) {
            return;
        }
        testing::internal::CaptureStdout();
        const Figures figures = Play(std::string(run) != "unattended", out + "/" + run + ".tovu2");
        console += testing::internal::GetCapturedStdout();
        std::ofstream(out + "/" + run + ".txt") << ToText(figures);
        return;
    }
    TempDir out;
    std::map<std::string, Figures> figures;
    for (const char* run : {"scripted", "again", "unattended"}) {
        std::string log;
        ASSERT_TRUE(RunApart(run, out, &figures[run], &log)) << run << ":\n" << log.substr(0, 20000);
        std::cout << Print(run, figures[run]) << "\n";
    }
    for (const char* run : {"scripted", "unattended"}) {
        const Figures& f = figures[run];
        SCOPED_TRACE(run);
        EXPECT_GT(f.objectsChecked, 0);
        EXPECT_EQ(f.outOfBounds, 0) << f.firstWrong;
        EXPECT_EQ(f.stuck, 0) << f.firstWrong;
        EXPECT_EQ(f.heartsLost, 0) << f.firstWrong;
        EXPECT_EQ(f.leftTheYard, 0) << f.firstWrong;
        EXPECT_EQ(f.movedUnupdated, 0) << f.firstWrong;
    }
    EXPECT_GT(figures["scripted"].pickedUp, 0) << "the script took things up";
    EXPECT_GT(figures["scripted"].hallVisits, 0) << "the script went into the hall and back";
    EXPECT_EQ(figures["scripted"].dinosaurOutOfPen, 0) << figures["scripted"].firstWrong;
    EXPECT_GT(figures["unattended"].herbivores, 0);
    EXPECT_EQ(figures["unattended"].herbivores, figures["unattended"].herbivoresAtStart);
    const std::string first = out.Read("scripted.tovu2");
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == out.Read("again.tovu2")) << "the same seed left another zoo";
    EXPECT_EQ(ToText(figures["scripted"]), ToText(figures["again"]));
}

} // namespace

