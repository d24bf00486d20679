/*
 * Sets a fence apart from a plain block by its name, price, move count and map box.
 */
#include "zoo/items/PetFence.h"

#include "core/files/Localise.h"
#include "runtime/Engine.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "zoo/record/PetPlayerInfo.h"

namespace Tovu
{

PetFence::PetFence()
{
    m_displayName = Localise("fence");
    m_sellValue = static_cast<int>(Engine::Instance()->GetConfigFloat("sell-fence"));
}

void PetFence::OnMovedByPlayer()
{
    PetBlock::OnMovedByPlayer();
    IncPlayerStat(Statistic::FENCES_MOVED);
}

// Each pair runs from 1000 down to -1000, so the box holds no point, and filing it under the
// fence's id blocks nothing.
BoundingBox PetFence::GetMapBox() const { return BoundingBox(1000.0f, -1000.0f, 1000.0f, -1000.0f, 1000.0f, -1000.0f); }

void PetFence::Register()
{
    SingleGameObjectFactory::Instance()->Add("pet-fence", [] { return static_cast<GameObject*>(new PetFence); });
}

} // namespace Tovu
