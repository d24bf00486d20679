/*
 * Builds a zoo as text and leaf files, loads it and starts the play state on it. One pass over a
 * square grid turns each cell into a block or a pet entry, and the pets' ids are noted in the same
 * pass. The scene files must be written before the zoo loads, and the floor they refer to comes
 * from the base fixture's set-up. Drawing works on the level that loading left behind, so it needs
 * a successful start first.
 */
#include "support/PenZoo.h"

#include "core/maths/Frustum.h"
#include "core/maths/Matrix.h"
#include "game/play/EsPetMain.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "world/objects/VisibleGameObject.h"
#include "zoo/items/PetCounters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Tovu;

namespace TovuTest
{

namespace
{

constexpr int FIRST_PET = 5001;
constexpr int FIRST_BLOCK = 200;

} // namespace

void PenZooTest::TearDown()
{
    // Starting a pen zoo appends to this list without emptying it, so a fixture driven by hand
    // must be torn down between two starts.
    m_pets.clear();
    PetZooTest::TearDown();
}

RCPtr<EsPetMain> PenZooTest::StartPenZoo(const PenZooLayout& layout)
{
    const int total = layout.pets + layout.blocks;
    // The smallest square that holds everything: 10 objects give side 4, middle 1.5 and, at
    // spacing 3, half 8, which leaves 3.5 between the outermost objects at 4.5 and the pen's
    // walls.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(total))));
    const float middle = static_cast<float>(side - 1) / 2.0f;
    const float half = static_cast<float>(side) * layout.spacing / 2.0f + 2.0f;
    LeafSpec pen;
    LeafSpec inner;
    for (const LeafVertex& v : WallSquare()) {
        pen.vertices.push_back({v.x * half, v.y, v.z, v.u, v.v});
        inner.vertices.push_back({v.x * 3.0f, v.y, v.z, v.u, v.v});
    }
    Write("pen-wall.leaf", LeafFile(pen, false));
    Write("inner-wall.leaf", LeafFile(inner, false));
    const float a = layout.spacing * 0.5f;
    Write("empty.comp", CompFile({{"pet-floor.leaf", {0, 0, 0, 0, 0, 0}},
                                  {"pen-wall.leaf", {0, 0, -half, 0, 0, 0}},
                                  {"pen-wall.leaf", {0, 0, half, 0, 180, 0}},
                                  {"pen-wall.leaf", {-half, 0, 0, 0, 90, 0}},
                                  {"pen-wall.leaf", {half, 0, 0, 0, 270, 0}},
                                  {"inner-wall.leaf", {a, 0, -a - layout.spacing, 0, 0, 0}},
                                  {"inner-wall.leaf", {-a - layout.spacing, 0, a, 0, 90, 0}}}));

    // The count comes first but is known only after the loop, so its single character is replaced
    // afterwards. With 25 pets the loop visits 9 and 19 and lists ids 5010 and 5020.
    std::string dinosaurs = "0\n";
    int dinosaurCount = 0;
    for (int i = 9; i < layout.pets; i += 10) {
        dinosaurs += std::to_string(FIRST_PET + i) + "\n-3.0\n";
        ++dinosaurCount;
    }
    dinosaurs.replace(0, 1, std::to_string(dinosaurCount));
    std::string entries;
    int pets = 0;
    int blocks = 0;
    for (int k = 0; k < total; ++k) {
        const float x = (static_cast<float>(k % side) - middle) * layout.spacing;
        const float z = (static_cast<float>(k / side) - middle) * layout.spacing;
        // The blocks spread evenly among the pets.
        const bool block = (k + 1) * layout.blocks / total > k * layout.blocks / total;
        // The whole-number quotient rises by one exactly at the cells that become blocks: 2 blocks
        // among 10 cells fall on k = 4 and k = 9.
        if (block) {
            entries += BlockEntry(FIRST_BLOCK + blocks++, x, 0.0f, z);
            continue;
        }
        PetSpec spec;
        spec.id = FIRST_PET + pets;
        // This must pick the same pets as the loop that listed the dinosaurs' ids, or the
        // herbivores would dislike the wrong ones.
        spec.carnivore = pets % 10 == 9;
        spec.x = x;
        spec.z = z;
        spec.yRot = static_cast<float>(pets * 47 % 360);
        spec.size = spec.carnivore ? 1.0f : 0.6f + 0.02f * static_cast<float>(pets % 20);
        if (!spec.carnivore) {
            spec.typeLikings = "1\ncharacter\n2.0\n";
            spec.idLikings = dinosaurs;
        }
        entries += PetEntryText(spec);
        m_pets.push_back(spec.id);
        ++pets;
    }
    testing::internal::CaptureStdout();
    // As a game start does, before its zoo loads.
    ResetPetCounters();
    LoadZoo(entries);
    RCPtr<EsPetMain> play;
    // Without a level the load failed, and play stays null for the caller to test.
    if (level) {
        play = new EsPetMain;
        play->OnNewGame();
        play->ResetPlayers();
        play->StartLevel();
    }
    testing::internal::GetCapturedStdout();
    return play;
}

void PenZooTest::DrawInView() const
{
    Matrix projection;
    projection.SetIdentity();
    // A box view without perspective: x / 20 - 1 runs from -1 to 1 as x goes from 0 to 40, while y
    // and z are held from -20 to 20.
    projection[0] = projection[5] = projection[10] = 1.0f / 20.0f;
    projection[12] = -1.0f;
    Frustum::Instance()->SetPlanes(projection, Matrix::Identity());
    for (const auto& [id, object] : Engine::Instance()->GetGameObjectsInRoom(level->GetId(), level->GetCurrentRoomId())) {
        if (auto* visible = dynamic_cast<VisibleGameObject*>(object.GetPtr())) {
            visible->DrawIfInFrustum(*Frustum::Instance());
        }
    }
}

} // namespace TovuTest
