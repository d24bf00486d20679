#include "zoo/items/GardenDecorations.h"

#include "core/maths/Frustum.h"
#include "core/maths/Matrix.h"
#include "core/base/Random.h"
#include "core/base/Singleton.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"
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
        const float x = static_cast<float>(Rand()) * 40.0f / kRandMax - 20.0f;
        const float z = static_cast<float>(Rand()) * 40.0f / kRandMax - 20.0f;
        leaf->GetOrientation() = Orientation(x, FLOWER_HEIGHT, z, 0.0f, 0.0f, 0.0f);
        // Its sphere where it lies, for the view to pass over the flowers it cannot see.
        Matrix placed = Matrix::Identity();
        leaf->GetOrientation().ApplyToMatrix(&placed);
        leaf->CalcBoundingSphere(placed);
        m_leaves.push_back(leaf);
    }
    return true;
}

void Flowers::Draw() const
{
    TovuGL::PushAttrib(TovuGL::BLENDING);
    TovuGL::Enable(TovuGL::BLENDING);
    TovuGL::SetDepthMask(false);
    const Frustum* const view = Frustum::Instance();
    for (const RCPtr<SolidLeaf>& leaf : m_leaves) {
        if (!view->Contains(*leaf->GetBoundingSphere())) {
            continue;
        }
        TovuGL::PushMatrix();
        DrawOrientation(leaf->GetOrientation());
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
        m_spins.push_back(0.0f);
    }
    return true;
}

void Floaters::Update()
{
    const float dt = Engine::Instance()->GetDeltaTime();
    for (size_t i = 0; i < m_spins.size(); ++i) {
        m_spins[i] += dt * SPIN_SPEEDS[i % 4];
    }
}

void Floaters::Draw() const
{
    if (m_boards.empty()) {
        return;
    }
    // A floater is only moved, never turned, so every one faces the camera along the axes of
    // the modelview here: their squares go to the renderer together, one run of billboards of
    // the same texture at a time, instead of a matrix read, a bind and a state change each.
    const Matrix m = ReadModelView();
    TovuGL::SetDepthMask(false);
    m_quads.clear();
    const BillBoard* run = m_boards[0].GetPtr();
    for (size_t i = 0; i < m_boards.size(); ++i) {
        const BillBoard& board = *m_boards[i];
        if (board.GetTexture() != run->GetTexture()) {
            run->DrawQuads(m_quads);
            m_quads.clear();
            run = &board;
        }
        const float a = m_spins[i];
        const Orientation& o = board.GetOrientation();
        board.AddQuad(m, Vec3f(o.GetX() + std::sin(a), o.GetY() + std::cos(a), o.GetZ() + std::cos(a)), &m_quads);
    }
    run->DrawQuads(m_quads);
    TovuGL::SetDepthMask(true);
}

} // namespace Tovu
