/*
 * Gives two kinds of block their names and sell values, and counts the rocks the player moves; all
 * other behaviour is PetBlock's.
 */
#include "zoo/items/RampAndRock.h"

#include "core/files/Localise.h"
#include "runtime/Engine.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "zoo/record/PetPlayerInfo.h"

namespace Tovu
{

namespace
{

// The cast drops the fraction, so a setting of 2.9 sells for 2.
int SellValue(const char* key) { return static_cast<int>(Engine::Instance()->GetConfigFloat(key)); }

} // namespace

Ramp::Ramp()
{
    m_displayName = Localise("ramp");
    m_sellValue = SellValue("sell-ramp");
}

void Ramp::Register()
{
    SingleGameObjectFactory::Instance()->Add("ramp", [] { return static_cast<GameObject*>(new Ramp); });
}

PetRock::PetRock()
{
    m_displayName = Localise("rock");
    m_sellValue = SellValue("sell-rock");
}

void PetRock::OnMovedByPlayer()
{
    // The block's own handling still has to run; the statistic only adds to it.
    PetBlock::OnMovedByPlayer();
    IncPlayerStat(Statistic::ROCKS_MOVED);
}

void PetRock::Register()
{
    SingleGameObjectFactory::Instance()->Add("pet-rock", [] { return static_cast<GameObject*>(new PetRock); });
}

} // namespace Tovu
