#pragma once

#include "world/levels/LevelFactory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovu
{

// The level factory: a list of workers in file order, read one per LoadStep and run one per
// CreateLevel.
class LevelFactorySimple : public LevelFactory
{
public:
    ~LevelFactorySimple() override;

    // A file that declares no workers makes an empty level.
    int CreateLevel(int levelId) override;
    int LoadStep(File* file) override;
    bool Save(File* file) override;
    void RemoveWorker(int gameObjectId) override;
    // Takes the worker out of the list (a later save does not write it).
    void DropWorker(const LevelWorker* worker);

    // Puts the worker in the list before the one at index, or last (so a later save writes it)
    // and, with addNow, runs its AddToLevel on the factory's level at once. False when that fails
    // or there is no level to add to.
    bool AddWorker(const RCPtr<LevelWorker>& worker, bool addNow, size_t index = SIZE_MAX);

    // The progress bar's maximum and value.
    int GetNumWorkers() const { return m_declaredCount; }
    int GetNumWorkersDone() const { return m_doneCount; }
    // Entries the file held that their workers refused at reading (a damaged name, say): what
    // is saved from this factory no longer holds them.
    int GetNumRefused() const { return m_refusedCount; }
    const std::vector<RCPtr<LevelWorker>>& GetWorkers() const { return m_workers; }
    // The version of the file the workers were read from; 0 before any was read.
    int GetFileVersion() const { return m_fileVersion; }

private:
    // Once every worker is read: a worker whose room is none of those the level's workers add
    // is refused as a damaged entry is (reported, counted, not kept).
    void DropWorkersOutsideTheRooms();

    std::vector<RCPtr<LevelWorker>> m_workers;
    bool m_countRead = false;
    bool m_roomsChecked = false;
    int m_readCount = 0;
    int m_refusedCount = 0;
    int m_declaredCount = 0;
    int m_doneCount = 0;
    int m_fileVersion = 0;
};

} // namespace Tovu
