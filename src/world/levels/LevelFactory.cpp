/*
 * Keeps the map from game object ids to the workers that added them; a lookup uses find, so asking
 * about an unknown id adds no entry.
 */
#include "world/levels/LevelFactory.h"

#include "world/levels/Level.h"
#include "world/levels/LevelWorker.h"

namespace Tovu
{

LevelFactory::~LevelFactory() = default;

RCPtr<LevelWorker> LevelFactory::GetWorkerForObject(int gameObjectId) const
{
    const auto it = m_objectMap.find(gameObjectId);
    return it == m_objectMap.end() ? RCPtr<LevelWorker>() : it->second;
}

void LevelFactory::SetWorkerForObject(const RCPtr<LevelWorker>& worker, int gameObjectId)
{
    m_objectMap[gameObjectId] = worker;
}

RCPtr<Level> LevelFactory::GetLevel() const
{
    return m_level;
}

} // namespace Tovu
