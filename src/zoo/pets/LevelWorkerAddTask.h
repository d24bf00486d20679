#pragma once

#include "core/base/RCPtr.h"
#include "world/levels/LevelWorker.h"
#include "zoo/pets/Task.h"

#include <string>

namespace Tovu
{

// "add-task": one task of a zoo: its id, task file, state and setter (-1 none). A done (45) or
// ended (2) task is not made again; saving writes the state of the task this worker made, so
// progress survives from game to game. A task file that is missing is reported and the entry
// kept as read (the zoo still loads); a task file that does not load fails the zoo.
class LevelWorkerAddTask : public LevelWorker
{
public:
    static void Register();

    bool Load(File* file) override;
    bool Save(File* file) override;
    const char* GetTypeName() const override { return "add-task"; }
    // The task, in the setter's room when there is a setter of this zoo.
    bool AddToLevel(Level* level, PlacementGrid* grid) override;

    int GetTaskId() const { return m_taskId; }
    const std::string& GetFileName() const { return m_fileName; }
    // The task it made; null when none.
    Task* GetTask() const { return m_task.GetPtr(); }

private:
    int m_taskId = 0;
    std::string m_fileName;
    int m_state = Task::STATE_WAITING;
    int m_setterId = -1;
    RCPtr<Task> m_task;
};

} // namespace Tovu
