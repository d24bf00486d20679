/*
 * Makes the tasks that pets set for the player. CreatePetTask finds a free id, picks a task file
 * from the pet's own list or from a rotation shared by the pets, loads it and files the task with
 * the Engine. When the id range is full, finished tasks are cleared out once to make room.
 */
#include "zoo/pets/PetTask.h"

#include "runtime/Engine.h"
#include "runtime/SoundRateLimiter.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServer.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/Task.h"
#include "zoo/record/ZooSession.h"
#include "zoo/view/Hints.h"

#include <iostream>
#include <vector>

namespace Tovu
{

namespace
{


struct TaskRange
{
    int lower;
    int upper;
};

TaskRange PetTaskRange()
{
    Engine* const engine = Engine::Instance();
    return TaskRange{static_cast<int>(engine->GetConfigFloat("lower-pet-task")),
                     static_cast<int>(engine->GetConfigFloat("upper-pet-task"))};
}

// Done and ended pet tasks never leave by themselves; a long game fills the range with them.
void EraseFinishedPetTasks()
{
    const TaskRange range = PetTaskRange();
    Engine* const engine = Engine::Instance();
    std::vector<int> finished;
    // The ids are collected first and erased afterwards, since erasing during the walk could
    // invalidate the iterator. Both ends of the range belong to it.
    for (const auto& [id, object] : engine->GetGameObjects()) {
        const Task* const task = dynamic_cast<const Task*>(object.GetPtr());
        if (task && id >= range.lower && id <= range.upper &&
            (task->GetState() == Task::STATE_DONE || task->GetState() == GameObject::STATE_REMOVED)) {
            finished.push_back(id);
        }
    }
    for (const int id : finished) {
        engine->EraseGameObject(id);
    }
}

int FreePetTaskId()
{
    const TaskRange range = PetTaskRange();
    int id = FindFreeId(range.lower, range.upper);
    // Finished tasks are kept until the range is full; if the second search gives 0 too, every id
    // is held by something that could not be cleared.
    if (id == 0) {
        EraseFinishedPetTasks();
        id = FindFreeId(range.lower, range.upper);
    }
    return id;
}

} // namespace

const char* NextPetTaskFile()
{
    static const char* const files[] = {"pet-task-pet1.txt", "pet-task-pet2.txt", "pet-task-pet3.txt", "pet-task-pet4.txt"};
    // The turn is counted up after use: 0 gives the first file, 3 the fourth and 4 the first
    // again.
    return files[GetZooSession().petTaskTurn++ % 4];
}

// Answers null when no task could be made. The task is not entered in the pet here; that is done
// by Pet::SetTask.
Task* CreatePetTask(Pet* pet)
{
    const RCPtr<Level> level = LevelServer::Instance()->GetCurrentLevel();
    if (!level) {
        return nullptr;
    }
    const int id = FreePetTaskId();
    if (id == 0) {
        std::cout << "No free id for a pet task\n";
        return nullptr;
    }
    TaskList* const list = pet->GetTaskList();
    // A carnivore gets tasks only from its own list, never from the shared rotation.
    if ((!list || list->IsEmpty()) && pet->IsCarnivore()) {
        return nullptr;
    }
    // Chosen after the refusals above, so those do not use up a turn of the rotation; a file that
    // fails to load does.
    const std::string fileName = list && !list->IsEmpty() ? list->GetNext() : std::string(NextPetTaskFile());
    const RCPtr<Task> task = new Task;
    task->SetLevel(level.GetPtr());
    task->SetId(id);
    task->SetRoomId(pet->GetRoomId());
    if (LoadTaskFile(task.GetPtr(), fileName) != TaskFileResult::LOADED) {
        return nullptr;
    }
    // State and setter are set after loading, so they hold whatever the file gave.
    task->SetState(Task::STATE_WAITING);
    task->SetSetterId(pet->GetId());
    // Only a fully loaded task is filed; on the earlier returns it is released and its id stays
    // free.
    Engine::Instance()->AddGameObject(level->GetId(), pet->GetRoomId(), RCPtr<MessageRecipient>(task.GetPtr()));
    ShowHint(Hint::FIRST_TASK);
    SoundRateLimiter::Instance()->PlayWav("rubber_ducky.wav", 1.0f);
    return task.GetPtr();
}

} // namespace Tovu
