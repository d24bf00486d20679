#pragma once

#include "core/maths/BoundingSphere.h"
#include "core/base/RCPtr.h"
#include "world/objects/VisibleGameObject.h"
#include "zoo/pets/Award.h"
#include "zoo/pets/TaskMessage.h"
#include "zoo/pets/TaskTrigger.h"

#include <string>
#include <vector>
#include "zoo/record/ZooKinds.h"

namespace Tovu
{

// "task": an invisible goal for the player. It waits (47) until player 0's avatar stands in its
// sphere and its start trigger holds, is active (46) with its start message until its
// completion trigger holds, and is then done (45): its end message shows, player 0's history
// records it and its awards are given, once. A task set by a pet ends (2) when the pet goes.
// Other states are inert until a game message gives one. Task file: the sphere, the start
// trigger's name and body, the start and end messages, the completion trigger's name and body,
// the awards.
class Task : public VisibleGameObject
{
public:
    static constexpr unsigned KIND = ZooKind::TASK;

    static constexpr int STATE_DONE = 45;
    static constexpr int STATE_ACTIVE = 46;
    static constexpr int STATE_WAITING = 47;
    // Tasks inside awards inside tasks nest no deeper than this.
    static constexpr int MAX_NESTING = 8;

    Task();
    ~Task() override;

    // The task file's body; false at the first part that fails, after its report.
    bool Load(File& file) override;
    bool Save(File& file) const override;
    // The current message: the start message while active, the end message once done.
    void Draw() override;
    BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    void UpdateBoundingSphere(const Matrix& /*m*/) override {}
    const char* GetTypeName() const override { return "task"; }
    // The state machine, once a frame.
    void Update() override;
    void DrawShadow() override {}
    // Whatever the frustum.
    void DrawIfInFrustum(const Frustum& frustum) override;

    // The completion and start triggers learn the setter, then the task.
    void SetSetterId(int id);
    int GetSetterId() const { return m_setterId; }
    // 0 no message, 1 the start message, 2 the end message.
    int GetMessageMode() const { return m_messageMode; }
    TaskTrigger* GetStartTrigger() const { return m_startTrigger.GetPtr(); }
    TaskTrigger* GetCompletionTrigger() const { return m_completionTrigger.GetPtr(); }
    TaskMessage* GetStartMessage() const { return m_startMessage.GetPtr(); }
    TaskMessage* GetEndMessage() const { return m_endMessage.GetPtr(); }
    const std::vector<RCPtr<Award>>& GetAwards() const { return m_awards; }

    // Adds "task" to the game-object factory.
    static void Register();

private:
    // A trigger: its name line, then its body.
    RCPtr<TaskTrigger> LoadTrigger(File& file, const char* noName, const char* badName, const char* badBody);
    // A message: its number, then its body; null after a report.
    RCPtr<TaskMessage> LoadMessage(File& file, const char* failed);
    bool LoadAwards(File& file);
    void Complete();
    // "Unexpected state for task!" once for each state met.
    void ReportUnexpectedState();

    BoundingSphere m_sphere;
    RCPtr<TaskTrigger> m_startTrigger;
    RCPtr<TaskTrigger> m_completionTrigger;
    RCPtr<TaskMessage> m_startMessage;
    RCPtr<TaskMessage> m_endMessage;
    std::vector<RCPtr<Award>> m_awards;
    int m_setterId = -1;
    int m_messageMode = 0;
    int m_reportedState = -1;
};

enum class TaskFileResult
{
    LOADED,
    // Not opened (or a name reaching outside the data): "Failed to open task file: <name>".
    MISSING,
    // Its body did not load: "Failed to load task" after the part's report.
    BAD
};
// A task file of the data loaded into the task.
TaskFileResult LoadTaskFile(Task* task, const std::string& fileName);

} // namespace Tovu
