// The gathers' speed-up (the grid search, and pets skipping the gather of a throttled update)
// changes nothing in play: a seeded pen zoo of 20 herbivores, 2 dinosaurs, 30 blocks and walls
// run for 60 s through the play state, half of it outside the view, with the speed-up and
// without.
#include "core/base/Random.h"
#include "game/play/EsPetMain.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "support/PenZoo.h"
#include "world/objects/CollisionCandidates.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetAiDecide.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// 20 herbivores and 2 dinosaurs, 30 blocks.
const PenZooLayout LAYOUT = {22, 30, 3.0f};
constexpr int FRAMES = 60 * 30;
constexpr double DT = 1.0 / 30.0;
const char* const BEHAVIOURS[] = {"pet-ai-decide", "pet-ai-egg", "ai-follow2", "ai-flee2", "pet-ai-eat",
                                  "ai-forage2",    "dino-follow", "sleep",     "pet-ai-eaten"};

std::uint32_t Bits(const float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void AddBits(std::vector<std::uint32_t>* record, const Vec3f& v)
{
    record->push_back(Bits(v.x));
    record->push_back(Bits(v.y));
    record->push_back(Bits(v.z));
}

// What one run saw: every frame's record, the console, and how often pets gathered in view and
// skipped a throttled gather, and how many gathered volumes held walls.
struct RunRecord
{
    std::vector<std::vector<std::uint32_t>> frames;
    std::string console;
    int drawnGathers = 0;
    int throttled = 0;
    int volumesWithWalls = 0;
};

class GatherSpeedUp : public PenZooTest
{
protected:
    // Where the pets are, what they do and at what, what the decisions chose, and the volume of
    // each pet that gathered this frame.
    std::vector<std::uint32_t> Record(const std::vector<bool>& gathered) const
    {
        std::vector<std::uint32_t> record;
        for (std::size_t i = 0; i < PetIds().size(); ++i) {
            Pet* pet = PetOf(PetIds()[i]);
            if (!pet) {
                record.push_back(0);
                continue;
            }
            AddBits(&record, pet->GetPosition());
            record.push_back(Bits(pet->GetOrientation()->GetYRot()));
            std::uint32_t behaviour = 99;
            for (std::uint32_t b = 0; b < std::size(BEHAVIOURS); ++b) {
                if (pet->GetCurrentAi() == pet->GetAi(BEHAVIOURS[b])) {
                    behaviour = b;
                }
            }
            record.push_back(behaviour);
            const PetAi* ai = pet->GetCurrentAi();
            record.push_back(ai && ai->GetTarget() ? static_cast<std::uint32_t>(ai->GetTarget()->GetId()) : 0u);
            if (const auto* decision = dynamic_cast<const PetAiDecide*>(ai)) {
                const DecideCandidate& chosen = decision->GetChosen();
                record.push_back(static_cast<std::uint32_t>(std::hash<std::string>()(chosen.behaviour ? chosen.behaviour : "")));
                record.push_back(chosen.target ? static_cast<std::uint32_t>(chosen.target->GetId()) : 0u);
                record.push_back(Bits(chosen.rank));
            }
            if (gathered[i]) {
                const CollisionVolume& volume = *pet->GetCollisionVolume();
                record.push_back(static_cast<std::uint32_t>(volume.GetWalls().size()));
                record.push_back(static_cast<std::uint32_t>(volume.GetHeightPolys().size()));
                for (const CollisionTri& wall : volume.GetWalls()) {
                    for (int v = 0; v < 3; ++v) {
                        AddBits(&record, wall.GetVertex(v));
                    }
                }
            }
        }
        return record;
    }

    RunRecord RunZoo(const bool speedUp)
    {
        CollisionCandidates::SetSpeedUp(speedUp);
        SeedRand(2026);
        Random::Shared().Seed(2026);
        Restart();
        RunRecord run;
        const RCPtr<EsPetMain> play = StartPenZoo(LAYOUT);
        EXPECT_TRUE(play);
        if (!play) {
            return run;
        }
        testing::internal::CaptureStdout();
        for (int frame = 0; frame < FRAMES; ++frame) {
            NextFrame(DT);
            std::vector<bool> gathered;
            for (const int id : PetIds()) {
                Pet* pet = PetOf(id);
                const bool throttled = pet && pet->IsThrottled(Engine::Instance()->GetDeltaTime());
                gathered.push_back(pet && !pet->GetCarrier() && !throttled);
                run.throttled += throttled ? 1 : 0;
                run.drawnGathers += pet && pet->WasDrawn() ? 1 : 0;
            }
            play->UpdateWorld();
            DrawInView();
            run.frames.push_back(Record(gathered));
            for (std::size_t i = 0; i < PetIds().size(); ++i) {
                Pet* pet = PetOf(PetIds()[i]);
                run.volumesWithWalls += gathered[i] && !pet->GetCollisionVolume()->GetWalls().empty() ? 1 : 0;
            }
        }
        run.console = testing::internal::GetCapturedStdout();
        TearDown();
        SetUp();
        CollisionCandidates::SetSpeedUp(true);
        return run;
    }
};

TEST_F(GatherSpeedUp, ChangesNoDecisionNoPlaceAndNoGatheredVolumeInAMinuteOfPlay)
{
    const RunRecord fast = RunZoo(true);
    const RunRecord plain = RunZoo(false);
    ASSERT_EQ(fast.frames.size(), plain.frames.size());
    for (std::size_t frame = 0; frame < fast.frames.size(); ++frame) {
        ASSERT_EQ(fast.frames[frame], plain.frames[frame]) << "frame " << frame;
    }
    EXPECT_EQ(fast.console, plain.console);
    // The run was worth comparing: pets in and out of view, throttled gathers skipped, walls and
    // blocks met, and the dinosaurs' decisions logged.
    EXPECT_GT(fast.drawnGathers, FRAMES);
    EXPECT_GT(fast.throttled, FRAMES);
    EXPECT_GT(fast.volumesWithWalls, 100);
    EXPECT_NE(fast.console.find("dino"), std::string::npos);
}

} // namespace
