#include "zoo/pets/LevelWorkerAddTask.h"

#include "core/files/File.h"
#include "core/base/ReportError.h"
#include "runtime/Engine.h"
#include "world/objects/FindGameObject.h"
#include "world/levels/Level.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "zoo/record/ZooSession.h"

namespace Tovu
{

void LevelWorkerAddTask::Register()
{
    SingleLevelWorkerFactory::Instance()->Add("add-task", [] { return static_cast<LevelWorker*>(new LevelWorkerAddTask); });
}

bool LevelWorkerAddTask::Load(File* file)
{
    if (!LoadRoomId(file)) {
        return false;
    }
    if (!file->GetInteger(&m_taskId)) {
        ReportError("Expected Task G.O. ID");
        return false;
    }
    if (!file->GetDataLine(&m_fileName)) {
        ReportError("Expected task filename");
        return false;
    }
    if (!file->GetInteger(&m_state)) {
        ReportError("Expected task state");
        return false;
    }
    if (!file->GetInteger(&m_setterId)) {
        ReportError("Expected task setter ID");
        return false;
    }
    return true;
}

bool LevelWorkerAddTask::Save(File* file)
{
    SaveRoomId(file);
    file->WriteComment("// ID");
    file->WriteInteger(m_taskId);
    file->WriteComment("// task filename");
    file->WriteString(m_fileName);
    file->WriteComment("// task state");
    // Only the task made here: another object may have taken its id since (a pet task, a
    // grave), and its state would revive or end this task at the next load.
    file->WriteInteger(m_task ? m_task->GetState() : m_state);
    file->WriteInteger(m_setterId);
    return !file->HasError();
}

bool LevelWorkerAddTask::AddToLevel(Level* level, PlacementGrid* /*grid*/)
{
    if (m_state == Task::STATE_DONE || m_state == GameObject::STATE_REMOVED || GetZooSession().visiting) {
        return true;
    }
    const RCPtr<Task> task = new Task;
    task->SetLevel(level);
    task->SetId(m_taskId);
    task->SetRoomId(GetRoomId());
    const TaskFileResult result = LoadTaskFile(task.GetPtr(), m_fileName);
    if (result == TaskFileResult::MISSING) {
        // One missing file must not lose the whole zoo; the entry stays as read.
        return true;
    }
    if (result == TaskFileResult::BAD) {
        return false;
    }
    task->SetState(m_state);
    if (m_setterId != -1) {
        task->SetSetterId(m_setterId);
        if (const RCPtr<GameObject> setter = FindGameObject<GameObject>(m_setterId)) {
            task->SetRoomId(setter->GetRoomId());
        }
    }
    m_task = task;
    AddGameObject(level, RCPtr<GameObject>(task.GetPtr()));
    return true;
}

} // namespace Tovu
