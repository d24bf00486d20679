#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "world/levels/LevelWorker.h"
#include "world/levels/PlacementGrid.h"

#include <map>

namespace Tovu
{

class File;
class Level;

// Builds a level from a level file step by step and writes it back. Step results: 0 failed,
// 1 done, 2 more steps to come.
class LevelFactory : public Shareable
{
public:
    enum { STEP_FAILED = 0, STEP_DONE = 1, STEP_MORE = 2 };

    ~LevelFactory() override;

    // Runs the next worker into the level, making the level on the first call.
    virtual int CreateLevel(int levelId) = 0;
    // Reads the next worker from the file.
    virtual int LoadStep(File* file) = 0;
    // Writes the worker list.
    virtual bool Save(File* file) = 0;
    // Forgets the worker that added the object, so it is no longer saved.
    virtual void RemoveWorker(int gameObjectId) = 0;

    // Null when no worker added the object.
    RCPtr<LevelWorker> GetWorkerForObject(int gameObjectId) const;
    // Replaces an earlier entry for the id.
    void SetWorkerForObject(const RCPtr<LevelWorker>& worker, int gameObjectId);

    RCPtr<Level> GetLevel() const;

protected:
    std::map<int, RCPtr<LevelWorker>> m_objectMap;
    RCPtr<Level> m_level;
    PlacementGrid m_grid;
};

} // namespace Tovu
