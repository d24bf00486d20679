/*
 * Scatters flower leaves and floating billboards at random places and draws them without depth
 * writes. Load must run before Draw has something to show, and loading again replaces the earlier
 * set. Floaters::Update advances one angle per billboard, which Draw turns into an offset from the
 * billboard's fixed place.
 */
#include "zoo/GardenDecorations.h"

#include "core/Random.h"
#include "core/Singleton.h"
#include "render/TovuGL.h"
#include "runtime/Engine.h"

#include <cmath>

namespace Tovu
{

namespace
{

// Radians a second, by a floater's index mod 4.
constexpr float SPIN_SPEEDS[4] = {1.0f, 0.25f, -0.75f, -0.5f};
constexpr float FLOWER_HEIGHT = 0.05f;

} // namespace

Flowers* Flowers::Instance() { return Singleton<Flowers>::Instance(); }

bool Flowers::Load()
{
    m_leaves.clear();
    const std::string name = Engine::Instance()->GetConfigValue("pet-flower-leaf");
    for (int i = 0; i < COUNT; ++i) {
        const RCPtr<SolidLeaf> leaf = new SolidLeaf;
        if (!leaf->Load(name)) {
            return false;
        }
        // Maps 0 to kRandMax onto -20 to 20: a quarter of the maximum gives -10.
        const float x = static_cast<float>(Rand()) * 40.0f / kRandMax - 20.0f;
        const float z = static_cast<float>(Rand()) * 40.0f / kRandMax - 20.0f;
        leaf->GetOrientation() = Orientation(x, FLOWER_HEIGHT, z, 0.0f, 0.0f, 0.0f);
        m_leaves.push_back(leaf);
    }
    return true;
}

void Flowers::Draw() const
{
    TovuGL::PushAttrib(TovuGL::BLENDING);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::SetDepthMask(false);
    for (const RCPtr<SolidLeaf>& leaf : m_leaves) {
        TovuGL::PushMatrix();
        leaf->GetOrientation().Draw();
        leaf->Draw();
        TovuGL::PopMatrix();
    }
    TovuGL::SetDepthMask(true);
    TovuGL::PopAttrib();
}

Floaters* Floaters::Instance() { return Singleton<Floaters>::Instance(); }

bool Floaters::Load()
{
    m_boards.clear();
    m_spins.clear();
    const std::string name = Engine::Instance()->GetConfigValue("pet-floater-bb");
    for (int i = 0; i < COUNT; ++i) {
        const RCPtr<BillBoard> board = new BillBoard;
        if (!board->Load(name)) {
            return false;
        }
        const int z = Rand() % 40 - 20;
        const int y = Rand() % 4 + 1;
        const int x = Rand() % 40 - 20;
        board->GetOrientation() = Orientation(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 0.0f, 0.0f, 0.0f);
        m_boards.push_back(board);
        // Grows in step with m_boards, since Draw reads both lists with one index.
        m_spins.push_back(0.0f);
    }
    return true;
}

void Floaters::Update()
{
    const float dt = Engine::Instance()->GetDeltaTime();
    for (size_t i = 0; i < m_spins.size(); ++i) {
        // Floater 5 takes entry 1, 0.25 radians a second, and needs about 25 seconds for a full
        // turn; negative entries go the other way round.
        m_spins[i] += dt * SPIN_SPEEDS[i % 4];
    }
}

void Floaters::Draw() const
{
    TovuGL::SetDepthMask(false);
    for (size_t i = 0; i < m_boards.size(); ++i) {
        const float a = m_spins[i];
        TovuGL::PushMatrix();
        m_boards[i]->GetOrientation().Draw();
        // The path is a tilted ellipse, as y and z share the cosine: angle 0 gives the offset (0,
        // 1, 1), a quarter turn (1, 0, 0).
        TovuGL::Translate(std::sin(a), std::cos(a), std::cos(a));
        m_boards[i]->Draw();
        TovuGL::PopMatrix();
    }
    TovuGL::SetDepthMask(true);
}

} // namespace Tovu
