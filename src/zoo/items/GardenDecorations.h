#pragma once

#include "core/base/RCPtr.h"
#include "scene/solids/BillBoard.h"
#include "scene/solids/SolidLeaf.h"

#include <vector>

namespace Tovu
{

// Flowers lying over the whole zoo: one leaf ("pet-flower-leaf") 200 times, each at a place
// drawn once from the engine's Rand() in the square -20..20, on the ground.
class Flowers
{
public:
    static constexpr int COUNT = 200;

    static Flowers* Instance();

    // Loads and places every flower anew; false at the first leaf that does not load, the rest
    // then left out.
    bool Load();
    // Blended, without writing depth, each leaf at its place; those wholly outside the view
    // (the frustum of this frame's scene) are left out.
    void Draw() const;

    const std::vector<RCPtr<SolidLeaf>>& GetLeaves() const { return m_leaves; }

private:
    std::vector<RCPtr<SolidLeaf>> m_leaves;
};

// Bubbles floating over the whole zoo: one billboard ("pet-floater-bb") 200 times, each
// circling its place (whole units, x and z -20..19, y 1..4, from the engine's Rand()) on a
// tilted unit circle, a quarter of them the other way round.
class Floaters
{
public:
    static constexpr int COUNT = 200;

    static Floaters* Instance();

    // Loads and places every floater anew, its spin 0; false at the first billboard that does
    // not load, the rest then left out.
    bool Load();
    // Turns each floater by the frame time at its speed (radians a second) by its index mod 4:
    // 1.0, 0.25, -0.75, -0.5.
    void Update();
    // Without writing depth, each billboard on its circle.
    void Draw() const;

    const std::vector<RCPtr<BillBoard>>& GetBoards() const { return m_boards; }
    float GetSpin(const int index) const { return m_spins[index]; }

private:
    std::vector<RCPtr<BillBoard>> m_boards;
    std::vector<float> m_spins;
    // The squares of a frame's draw, kept so that a frame allocates nothing.
    mutable TovuGL::QuadList m_quads;
};

} // namespace Tovu
