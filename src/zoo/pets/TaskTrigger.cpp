/*
 * Answers a task's two questions, whether it may start and whether it is done. CreateTaskTrigger
 * picks a class by the name in the file, and Load reads what that class needs. The task passes its
 * setter's id on through SetPetId, then asks IsTriggered frame by frame until it holds. The
 * answers come from the running game at each question; the walking trigger also needs a starting
 * point, which Reset takes.
 */
#include "zoo/pets/TaskTrigger.h"

#include "core/files/File.h"
#include "core/base/Timestamp.h"
#include "runtime/Engine.h"
#include "world/objects/FindGameObject.h"
#include "zoo/pets/Pet.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"

#include <climits>
#include <cmath>

namespace Tovu
{

namespace
{

// Straight distance, height included, that counts even while the avatar is still walking.
constexpr float MOVED_DISTANCE = 5.0f;
// A walk that ends this far from where the avatar stood is a walk, however short: a newcomer
// told to walk about clicks a little way off and is done. Less is the avatar settling.
constexpr float WALKED_DISTANCE = 0.25f;
constexpr float HUNGRY_TIME = 10.0f;

const char* const TIME_MESSAGE = "Expected time trigger: secs/min/hr/dw/dm/m/y/<window>";

PetTakeable* Carried()
{
    PetPlayer* const avatar = GetPlayerObject(0);
    return avatar ? avatar->GetCarried() : nullptr;
}

} // namespace

bool TaskTrigger::Load(File* /*file*/) { return true; }

bool TaskTrigger::Save(File* /*file*/) const { return true; }

// Task::Update calls this on the completion trigger as the task starts; a trigger that remembers
// nothing has nothing to do.
void TaskTrigger::Reset() {}

void TaskTrigger::SetPetId(const int id) { m_petId = id; }

Pet* TaskTrigger::GetPet() const
{
    // Only the id is kept, so a pet that has gone gives null here and not a stale pointer.
    return m_petId == -1 ? nullptr : FindGameObject<Pet>(m_petId);
}

bool Objective::Load(File* file)
{
    std::string op;
    if (!file->GetDataLine(&op) || (op != "and" && op != "or")) {
        file->ReportError("Expected operator, e.g. \"and\".");
        return false;
    }
    m_or = op == "or";
    int count = 0;
    if (!file->GetInteger(&count, 0, INT_MAX)) {
        file->ReportError("Expected number of objective pairs.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        int id = 0;
        if (!file->GetInteger(&id)) {
            file->ReportError("Expected game object ID in objective.");
            return false;
        }
        int state = 0;
        if (!file->GetInteger(&state)) {
            file->ReportError("Expected state ID in objective.");
            return false;
        }
        m_pairs.emplace_back(id, state);
    }
    return true;
}

bool Objective::Save(File* file) const
{
    file->WriteComment("// Objective: operator");
    file->WriteString(m_or ? "or" : "and");
    file->WriteComment("// Objective: no of pairs, then (game id, state) pairs");
    file->WriteInteger(static_cast<int>(m_pairs.size()));
    for (const auto& [id, state] : m_pairs) {
        file->WriteInteger(id);
        file->WriteInteger(state);
    }
    return true;
}

// Objects that do not exist take no part. With pairs (12, 45) and (13, 45), object 12 in state 45
// and 13 in state 46, "and" fails at the second pair and "or" holds at the first. When nothing
// decides, as with no pairs, "and" holds and "or" does not.
bool Objective::IsSatisfied() const
{
    Engine* const engine = Engine::Instance();
    for (const auto& [id, state] : m_pairs) {
        const RCPtr<MessageRecipient> object = engine->GetGameObject(id);
        if (!object) {
            continue;
        }
        if (!m_or && object->GetState() != state) {
            return false;
        }
        if (m_or && object->GetState() == state) {
            return true;
        }
    }
    return !m_or;
}

void Objective::ReplaceId(const int from, const int to)
{
    for (auto& pair : m_pairs) {
        if (pair.first == from) {
            pair.first = to;
        }
    }
}

// The caller takes the new object and reads its body next. Each name must equal what the class's
// GetTypeName returns, because Task::Save writes that and a later load looks it up here.
TaskTrigger* CreateTaskTrigger(const std::string& typeName)
{
    if (typeName == "objective") {
        return new TaskTriggerObjective;
    }
    if (typeName == "time") {
        return new TaskTriggerTime;
    }
    if (typeName == "player-moved") {
        return new TaskTriggerPlayerMoved;
    }
    if (typeName == "player-pickup") {
        return new TaskTriggerPlayerPickup;
    }
    if (typeName == "pickup-type") {
        return new TaskTriggerPickupType;
    }
    if (typeName == "always") {
        return new TaskTriggerAlways;
    }
    if (typeName == "hungry") {
        return new TaskTriggerHungry;
    }
    if (typeName == "eats") {
        return new TaskTriggerEats;
    }
    if (typeName == "hearts") {
        return new TaskTriggerHearts;
    }
    return nullptr;
}

bool TaskTriggerObjective::Load(File* file) { return m_objective.Load(file); }

bool TaskTriggerObjective::Save(File* file) const { return m_objective.Save(file); }

// A -1 in the file stands for the setter, whose id is not known while loading. Once replaced, the
// pairs hold the real id, so a second call with another id changes nothing.
void TaskTriggerObjective::SetPetId(const int id) { m_objective.ReplaceId(-1, id); }

bool TaskTriggerTime::Load(File* file)
{
    // The sign chooses the test in IsTriggered: from 0 up it is play time, below 0 the calendar
    // limits. The fields after it are read in both cases, so the file must have them.
    if (!file->GetFloat(&m_seconds, -PetPlayerInfo::MAX_PLAY_SECONDS, PetPlayerInfo::MAX_PLAY_SECONDS)) {
        file->ReportError(TIME_MESSAGE);
        return false;
    }
    for (int& field : m_fields) {
        if (!file->GetInteger(&field)) {
            file->ReportError(TIME_MESSAGE);
            return false;
        }
    }
    return true;
}

bool TaskTriggerTime::Save(File* file) const
{
    file->WriteFloat(m_seconds);
    for (const int field : m_fields) {
        file->WriteInteger(field);
    }
    return true;
}

bool TaskTriggerTime::IsTriggered()
{
    if (m_seconds >= 0.0f) {
        const PetPlayerInfo* const info = GetPetPlayerInfo(0);
        return info && info->GetPlayTime() > m_seconds;
    }
    const Timestamp now = Timestamp::Now();
    // Each limit is compared on its own, and a negative one is left out. With only the hour set,
    // to 17, the trigger holds at 17:59 and no longer at 18:00.
    const int limits[] = {m_fields[0], m_fields[1], m_fields[3], m_fields[4], m_fields[5]};
    const int clock[] = {now.GetMinute(), now.GetHour(), now.GetDay(), now.GetMonth(), now.GetYear()};
    for (int i = 0; i < 5; ++i) {
        if (limits[i] >= 0 && limits[i] < clock[i]) {
            return false;
        }
    }
    return true;
}

bool TaskTriggerPlayerMoved::IsTriggered()
{
    PetPlayer* const avatar = GetPlayerObject(0);
    if (!avatar) {
        return false;
    }
    // The first question only notes where the avatar stands, so without an earlier Reset the
    // trigger can hold at the second one at the earliest.
    if (!m_started) {
        Reset();
        return false;
    }
    const Vec3f moved = avatar->GetOrientation()->GetVertex() - m_start;
    // Horizontal distance, and only with the walk over: 0.3 aside counts once the avatar stands,
    // but not while it is still on its way.
    const bool walked = !avatar->IsWalking() && std::hypot(moved.x, moved.z) > WALKED_DISTANCE;
    return walked || moved.Length() > MOVED_DISTANCE;
}

void TaskTriggerPlayerMoved::Reset()
{
    // Without an avatar m_started stays as it is, so a trigger that has no start yet tries again
    // at the next question.
    if (PetPlayer* const avatar = GetPlayerObject(0)) {
        m_start = avatar->GetOrientation()->GetVertex();
        m_started = true;
    }
}

bool TaskTriggerPlayerPickup::Load(File* file)
{
    if (!file->GetInteger(&m_count, 0, INT_MAX)) {
        file->ReportError("Expected number of items for pickup trigger");
        return false;
    }
    return true;
}

bool TaskTriggerPlayerPickup::Save(File* file) const
{
    file->WriteInteger(m_count);
    return true;
}

// The count works as yes or no: 0 asks for nothing carried, which also holds without an avatar,
// and any other number asks for something carried.
bool TaskTriggerPlayerPickup::IsTriggered() { return (Carried() != nullptr) == (m_count != 0); }

bool TaskTriggerPickupType::Load(File* file)
{
    if (!file->GetDataLine(&m_typeName)) {
        file->ReportError("Expected typename for trigger");
        return false;
    }
    return true;
}

bool TaskTriggerPickupType::Save(File* file) const
{
    file->WriteString(m_typeName);
    return true;
}

bool TaskTriggerPickupType::IsTriggered()
{
    const PetTakeable* const carried = Carried();
    return carried && m_typeName == carried->GetTypeName();
}

bool TaskTriggerHungry::IsTriggered()
{
    const Pet* const pet = GetPet();
    return pet && pet->GetStats() && pet->GetStats()->GetHunger() > HUNGRY_TIME;
}

bool TaskTriggerEats::IsTriggered()
{
    Pet* const pet = GetPet();
    // Holds only at a hunger of exactly 0; a pet that is merely less hungry goes on wanting its
    // food.
    if (!pet || !pet->GetStats() || pet->GetStats()->GetHunger() != 0.0f) {
        return false;
    }
    // Ends the wish that the task's speech bubble gave the pet.
    pet->SetWantedFood("");
    return true;
}

bool TaskTriggerHearts::Load(File* file)
{
    if (!file->GetInteger(&m_hearts, 0, PetPlayerInfo::MAX_HEARTS)) {
        file->ReportError("Expected number of hearts");
        return false;
    }
    return true;
}

bool TaskTriggerHearts::Save(File* file) const
{
    file->WriteComment("// Num hearts");
    file->WriteInteger(m_hearts);
    return true;
}

bool TaskTriggerHearts::IsTriggered()
{
    const PetPlayerInfo* const info = GetPetPlayerInfo(0);
    // The number itself is not enough: with 3 in the file, 3 hearts do not trigger it and 4 do.
    return info && info->GetHearts() > m_hearts;
}

} // namespace Tovu
