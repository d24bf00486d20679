/*
 * Shapes the ground marking of a block's future place from its box alone, leaving the caster's
 * size and height out of it.
 */
#include "zoo/items/PetBlockShadow.h"

namespace Tovu
{

namespace
{

// Half the stripes' repeat length in world units.
constexpr float STRIPE_HALF_REPEAT = 0.5f;

} // namespace

void PetBlockShadow::MakeOutline()
{
    // The corners run round the rectangle in order, so neighbours in the list share an edge.
    m_outline = {Vec2f(m_box.GetXMin(), m_box.GetZMin()), Vec2f(m_box.GetXMin(), m_box.GetZMax()),
                 Vec2f(m_box.GetXMax(), m_box.GetZMax()), Vec2f(m_box.GetXMax(), m_box.GetZMin())};
}

void PetBlockShadow::GetTexCoords(const float centreX, const float centreZ, const float pointX, const float pointZ,
                                  float /*size*/, float* u, float* v)
{
    // The fixed half repeat replaces the caller's size, so larger blocks show more stripes, not
    // wider ones.
    BasicShadow::GetTexCoords(centreX, centreZ, pointX, pointZ, STRIPE_HALF_REPEAT, u, v);
}

void PetBlockShadow::SetAlphaFromHeight(float /*casterHeight*/, float /*groundHeight*/) { m_alpha = 1.0f; }

} // namespace Tovu
