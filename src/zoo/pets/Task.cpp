/*
 * Runs one goal of the player from its file to its awards. Load builds the sphere, triggers,
 * messages and awards in a fixed order, and Save writes them back in the same one. Update then
 * takes the state from waiting to active to done, polling the start trigger first and the
 * completion trigger after it, and Complete gives the awards. Draw goes by m_messageMode, which
 * changes just before the state does. SetSetterId has to come after Load, since it passes the id
 * to the triggers held at that moment.
 */
#include "zoo/pets/Task.h"

#include "core/files/File.h"
#include "core/base/ReportError.h"
#include "core/base/Timestamp.h"
#include "runtime/Engine.h"
#include "world/objects/FindGameObject.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/ZooSession.h"
#include "zoo/view/TutorialBox.h"

#include <climits>
#include <iostream>

namespace Tovu
{

namespace
{

// Which message shows: 0 none (the mode a task starts in), then its start and its end message.
constexpr int MODE_START = 1;
constexpr int MODE_END = 2;

// One more task load under way for as long as it lives.
class LoadDepth
{
public:
    // The count is kept in the session, not in a task, because a task inside an award is another
    // object whose Load has to see the loads around it.
    LoadDepth() { ++GetZooSession().taskLoadDepth; }
    // Runs on every return from Load, so a failed load leaves the count as it found it.
    ~LoadDepth() { --GetZooSession().taskLoadDepth; }
    LoadDepth(const LoadDepth&) = delete;
    LoadDepth& operator=(const LoadDepth&) = delete;
};

} // namespace

Task::Task()
{
    AddKind(KIND);
    SetDrawLast(true);
}

Task::~Task() = default;

void Task::Register()
{
    SingleGameObjectFactory::Instance()->Add("task", [] { return static_cast<GameObject*>(new Task); });
}

RCPtr<TaskTrigger> Task::LoadTrigger(File& file, const char* noName, const char* badName, const char* badBody)
{
    std::string name;
    if (!file.GetDataLine(&name)) {
        ReportError(noName);
        return nullptr;
    }
    // The body that follows is in the named class's own format, so an unknown name cannot be
    // skipped over and ends the load.
    const RCPtr<TaskTrigger> trigger = CreateTaskTrigger(name);
    if (!trigger) {
        ReportError(badName);
        return nullptr;
    }
    if (!trigger->Load(&file)) {
        ReportError(badBody);
        return nullptr;
    }
    return trigger;
}

RCPtr<TaskMessage> Task::LoadMessage(File& file, const char* failed)
{
    int type = 0;
    if (!file.GetInteger(&type)) {
        file.ReportError("Expected task message type int");
        ReportError(failed);
        return nullptr;
    }
    const RCPtr<TaskMessage> message = CreateTaskMessage(type, this);
    if (!message || !message->Load(&file)) {
        ReportError(failed);
        return nullptr;
    }
    return message;
}

bool Task::LoadAwards(File& file)
{
    int count = 0;
    if (!file.GetInteger(&count, 0, INT_MAX)) {
        file.ReportError("Expected num awards");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file.GetDataLine(&name)) {
            file.ReportError("Expected award name.");
            return false;
        }
        const RCPtr<Award> award = CreateAward(name);
        if (!award) {
            file.ReportError("Bad award type");
            return false;
        }
        if (!award->Load(&file)) {
            file.ReportError("Failed to load award");
            return false;
        }
        // An award joins the list only once its body is read; those read before a failure stay in
        // it.
        m_awards.push_back(award);
    }
    return true;
}

bool Task::Load(File& file)
{
    const LoadDepth depth;
    // The count includes this load: with a limit of 8 the outermost task sees 1, the eighth level
    // still loads and the ninth is refused before any of its body is read.
    if (GetZooSession().taskLoadDepth > MAX_NESTING) {
        file.ReportError("Task: nested too deep");
        return false;
    }
    if (!m_sphere.Load(&file)) {
        ReportError("Task: failed to load b sphere");
        return false;
    }
    m_startTrigger = LoadTrigger(file, "Task: expected trigger name", "Task: bad trigger type name",
                                 "Task: failed to load trigger objective");
    if (!m_startTrigger) {
        return false;
    }
    m_startMessage = LoadMessage(file, "Task: failed to load start text");
    if (!m_startMessage) {
        return false;
    }
    m_endMessage = LoadMessage(file, "Task: failed to load end text");
    if (!m_endMessage) {
        return false;
    }
    m_completionTrigger = LoadTrigger(file, "Task: expected completion trigger name", "Task: bad completion trigger type name",
                                      "Task: failed to load completion trigger");
    if (!m_completionTrigger) {
        return false;
    }
    return LoadAwards(file);
}

bool Task::Save(File& file) const
{
    m_sphere.Save(&file);
    // A trigger's Save writes only its body, so its name goes out here; a message writes its own
    // number.
    file.WriteString(m_startTrigger ? m_startTrigger->GetTypeName() : "");
    if (m_startTrigger) {
        m_startTrigger->Save(&file);
    }
    if (m_startMessage) {
        m_startMessage->Save(&file);
    }
    if (m_endMessage) {
        m_endMessage->Save(&file);
    }
    file.WriteString(m_completionTrigger ? m_completionTrigger->GetTypeName() : "");
    if (m_completionTrigger) {
        m_completionTrigger->Save(&file);
    }
    file.WriteComment("// num awards");
    file.WriteInteger(static_cast<int>(m_awards.size()));
    for (const RCPtr<Award>& award : m_awards) {
        file.WriteComment("// award ");
        file.WriteString(award->GetTypeName());
        if (!award->Save(&file)) {
            file.ReportError("Failed to save awards");
            return false;
        }
    }
    return !file.HasError();
}

void Task::Draw()
{
    if (m_messageMode == MODE_START && m_startMessage) {
        m_startMessage->Show();
    } else if (m_messageMode == MODE_END && m_endMessage) {
        m_endMessage->Show();
    }
}

// The sphere marks where the player must stand, not where a message appears, so culling by it
// could drop a bubble in view or keep a text from the hint box.
void Task::DrawIfInFrustum(const Frustum& /*frustum*/) { Draw(); }

void Task::SetSetterId(const int id)
{
    if (m_completionTrigger) {
        m_completionTrigger->SetPetId(id);
    }
    if (m_startTrigger) {
        m_startTrigger->SetPetId(id);
    }
    m_setterId = id;
}

void Task::Update()
{
    const int state = GetState();
    // Comes before the setter check, so a finished task keeps its state after its pet has gone.
    if (state == STATE_DONE) {
        return;
    }
    // The setter is looked up anew on each update, and its absence ends a waiting or active task
    // without awards; -1 means there is none to lose.
    if (m_setterId != -1) {
        const RCPtr<MessageRecipient> setter = Engine::Instance()->GetGameObject(m_setterId);
        if (!setter || setter->GetState() == STATE_REMOVED) {
            SetState(STATE_REMOVED);
            return;
        }
    }
    if (state == STATE_ACTIVE) {
        if (m_completionTrigger && m_completionTrigger->IsTriggered()) {
            Complete();
        }
        return;
    }
    if (state == STATE_WAITING) {
        PetPlayer* const avatar = GetPlayerObject(0);
        const BoundingSphere* const sphere = avatar ? avatar->GetBoundingSphere() : nullptr;
        // The order matters, because asking a trigger can change something: "player-moved" notes
        // its starting point at the first question and "eats" clears the pet's wanted food. So the
        // start trigger is asked only while the avatar touches the sphere.
        if (sphere && sphere->Intersects(m_sphere) && m_startTrigger && m_startTrigger->IsTriggered()) {
            // A "player-moved" completion trigger takes the avatar's present place as its start
            // here. It is first asked on the next update.
            if (m_completionTrigger) {
                m_completionTrigger->Reset();
            }
            m_messageMode = MODE_START;
            SetState(STATE_ACTIVE);
        }
        return;
    }
    ReportUnexpectedState();
}

void Task::Complete()
{
    // Mode and state change before the awards are given, so award code that reaches this task
    // finds it done, and a further Update returns at once instead of giving them twice.
    m_messageMode = MODE_END;
    SetState(STATE_DONE);
    // Takes back the start text, which TaskText put in the hint box under this task's id.
    TutorialBox::Instance()->Withdraw(GetId());
    if (PetPlayerInfo* const info = GetPetPlayerInfo(0)) {
        info->GetTaskHistory().AddEntry({static_cast<int>(Timestamp::Now().GetSeconds()), m_setterId});
    }
    // A copy: an award may change what the task holds.
    const std::vector<RCPtr<Award>> awards = m_awards;
    for (const RCPtr<Award>& award : awards) {
        award->Give();
    }
    // The setter may ask again: whatever trigger completed the task.
    if (m_setterId != -1) {
        const RCPtr<Pet> pet = FindGameObject<Pet>(m_setterId);
        // An award may have set the pet another task by now; only this one is taken off it.
        if (pet && pet->GetTaskId() == GetId()) {
            pet->SetTask(nullptr);
        }
    }
}

void Task::ReportUnexpectedState()
{
    // Only the last reported state is remembered: states 3, 3, 5, 3 on successive updates print
    // three lines.
    if (m_reportedState != GetState()) {
        m_reportedState = GetState();
        std::cout << "Unexpected state for task!\n";
    }
}

TaskFileResult LoadTaskFile(Task* task, const std::string& fileName)
{
    File file(true, File::IMPL_DATA);
    // Zoo files come from outside: a task file name must not reach out of the data.
    if (!File::IsSafeName(fileName) || !file.OpenRead(fileName)) {
        ReportError("Failed to open task file: " + fileName);
        return TaskFileResult::MISSING;
    }
    // A failure leaves the parts loaded so far in the task, so on BAD the caller holds an
    // incomplete one.
    if (!task->Load(file)) {
        file.ReportError("Failed to load task");
        return TaskFileResult::BAD;
    }
    return TaskFileResult::LOADED;
}

} // namespace Tovu
