#pragma once

// A zoo for runs of the play state over many pets: herbivores and dinosaurs (every tenth pet)
// and blocks on a square grid at a fixed spacing, inside a pen of walls with two more walls in
// it, on the pet fixture's floor; the herbivores like the avatar and dislike the dinosaurs. The
// view holds the east half (x from 0 to 40), so the pets west of the middle are out of it.

#include "core/base/RCPtr.h"
#include "support/PetFixture.h"

#include <vector>

namespace Tovu
{
class EsPetMain;
}

namespace TovuTest
{

struct PenZooLayout
{
    int pets = 0;
    int blocks = 0;
    float spacing = 3.0f;
};

class PenZooTest : public PetZooTest
{
public:
    // Benchmarks drive the fixture by hand.
    void SetUp() override { PetZooTest::SetUp(); }
    void TearDown() override;
    void TestBody() override {}

    // Loads the pen zoo (pets from id 5001, blocks from 200) and starts a new game of the play
    // state on it; null when it did not load. What loading wrote to the console is dropped.
    Tovu::RCPtr<Tovu::EsPetMain> StartPenZoo(const PenZooLayout& layout);
    // Every pet of the zoo, in id order.
    const std::vector<int>& PetIds() const { return m_pets; }
    // The view's frustum set, each visible object of the current room drawn when in it.
    void DrawInView() const;
    // The next frame's time.
    void NextFrame(double dt) { Step(dt); }

private:
    std::vector<int> m_pets;
};

} // namespace TovuTest
