#pragma once

// A pet zoo that lives: the play state registered (its camera, the pets' camera cuts), a
// game-over state to fade to, a running state that delivers game messages, player 0's record.

#include "core/base/RCPtr.h"
#include "game/play/EsPetMain.h"
#include "runtime/EngineState.h"
#include "support/PetFixture.h"
#include "zoo/record/Statistics.h"

#include <string>
#include <vector>

namespace Tovu
{
class GameObject;
} // namespace Tovu

namespace TovuTest
{

class LifeZooTest : public PetZooTest
{
protected:
    // Every pet runs its behaviour every frame, seen or not; the strings file holds text 58.
    void SetUp() override;
    void TearDown() override;

    // The zoo with these pets, the extra entries and a crate at (0, 0, -5) (id 100); the play
    // state's cameras made.
    void LoadLife(const std::vector<PetSpec>& pets, const std::string& entries = "");
    // Frames of dt with the messages due after each.
    void Frames(int n, double dt = 0.03333);
    static Tovu::GameObject* Crate();
    // The hint box's pages, lines joined by blanks and pages by "@"; the box shows no "*".
    static std::string BoxText();
    // The text as BoxText gives it once shown: the showing page's closing "*" is taken off.
    static std::string AsShown(std::string text);
    // The Engine's time far past the sounds of earlier tests, which the sounds' rate limiter
    // remembers (it rests a sound played often until 3 s after its last play).
    void PassSoundRests();
    static int Stat(Tovu::Statistic statistic);
    // The level factory's workers.
    static size_t NumWorkers();
    // The zoo as its factory saves it.
    static std::string SavedZoo();
    // The id of what player 0's camera follows; 0 for nothing.
    static int CameraTargetId();

    Tovu::RCPtr<Tovu::EsPetMain> play;
    Tovu::RCPtr<Tovu::EngineState> gameOver;
    Tovu::RCPtr<Tovu::EngineState> running;
};

} // namespace TovuTest
