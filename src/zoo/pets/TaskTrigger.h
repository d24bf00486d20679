#pragma once

#include "core/base/Shareable.h"
#include "core/maths/Vec3f.h"

#include <string>
#include <utility>
#include <vector>

namespace Tovu
{

class File;
class Pet;

// A task's condition to start or to complete, one of nine kinds made by name from a task file,
// with a body of its own there. It may know the pet that set the task.
class TaskTrigger : public Shareable
{
public:
    // Reads the kind's body; false after a report through the file.
    virtual bool Load(File* file);
    // Writes the kind's body.
    virtual bool Save(File* file) const;
    // Whether the condition holds now.
    virtual bool IsTriggered() = 0;
    // The kind's name as on file.
    virtual const char* GetTypeName() const = 0;
    // The task starts; nothing here.
    virtual void Reset();
    // The pet that set the task.
    virtual void SetPetId(int id);

    // The pet of that id; null for -1 or when it is no pet.
    Pet* GetPet() const;

protected:
    int m_petId = -1;
};

// Pairs of (game object id, state) joined by "and" or "or"; a missing object is skipped, so
// "and" over missing objects holds and "or" does not.
class Objective
{
public:
    bool Load(File* file);
    bool Save(File* file) const;
    bool IsSatisfied() const;
    // Every pair of object from names the object to instead.
    void ReplaceId(int from, int to);

    const std::vector<std::pair<int, int>>& GetPairs() const { return m_pairs; }

private:
    bool m_or = false;
    std::vector<std::pair<int, int>> m_pairs;
};

// A new trigger of the kind named exactly so: "objective", "time", "player-moved",
// "player-pickup", "pickup-type", "always", "hungry", "eats", "hearts"; null for any other name.
TaskTrigger* CreateTaskTrigger(const std::string& typeName);

// "objective": its objective holds. The pet that set the task is the objective's id -1; the
// trigger itself has no pet.
class TaskTriggerObjective : public TaskTrigger
{
public:
    bool Load(File* file) override;
    bool Save(File* file) const override;
    bool IsTriggered() override { return m_objective.IsSatisfied(); }
    const char* GetTypeName() const override { return "objective"; }
    // Pairs of id -1 take the id.
    void SetPetId(int id) override;

    const Objective& GetObjective() const { return m_objective; }

private:
    Objective m_objective;
};

// "time": seconds 0 or more: player 0 has played longer; else the local clock is at or before
// every clock field that is not negative (minute, hour, day of month, month, year; day of week
// and window are kept but not tested).
class TaskTriggerTime : public TaskTrigger
{
public:
    bool Load(File* file) override;
    bool Save(File* file) const override;
    bool IsTriggered() override;
    const char* GetTypeName() const override { return "time"; }

private:
    float m_seconds = 0.0f;
    // Minute, hour, day of week, day of month, month, year, window.
    int m_fields[7] = {-1, -1, -1, -1, -1, -1, 0};
};

// "player-moved": player 0's avatar has walked: it stands still away from where it stood when the
// task started (a walk however short ended there), or it is more than 5.0 from there.
// A trigger never reset (a task loaded active, or made active by a message) starts from where
// the avatar stands when it is first asked, not from the origin.
class TaskTriggerPlayerMoved : public TaskTrigger
{
public:
    bool IsTriggered() override;
    const char* GetTypeName() const override { return "player-moved"; }
    // Where the avatar stands now.
    void Reset() override;

private:
    Vec3f m_start;
    bool m_started = false;
};

// "player-pickup": whether the avatar carries something is whether the count is not 0.
class TaskTriggerPlayerPickup : public TaskTrigger
{
public:
    bool Load(File* file) override;
    bool Save(File* file) const override;
    bool IsTriggered() override;
    const char* GetTypeName() const override { return "player-pickup"; }

private:
    int m_count = 0;
};

// "pickup-type": the avatar carries an object of exactly that type name.
class TaskTriggerPickupType : public TaskTrigger
{
public:
    bool Load(File* file) override;
    bool Save(File* file) const override;
    bool IsTriggered() override;
    const char* GetTypeName() const override { return "pickup-type"; }

private:
    std::string m_typeName;
};

// "always".
class TaskTriggerAlways : public TaskTrigger
{
public:
    bool IsTriggered() override { return true; }
    const char* GetTypeName() const override { return "always"; }
};

// "hungry": the setter pet has not eaten for more than 10 s.
class TaskTriggerHungry : public TaskTrigger
{
public:
    bool IsTriggered() override;
    const char* GetTypeName() const override { return "hungry"; }
};

// "eats": the setter pet has just eaten (hunger exactly 0); its wanted food is then cleared.
class TaskTriggerEats : public TaskTrigger
{
public:
    bool IsTriggered() override;
    const char* GetTypeName() const override { return "eats"; }
};

// "hearts": player 0 has more hearts than the number.
class TaskTriggerHearts : public TaskTrigger
{
public:
    bool Load(File* file) override;
    bool Save(File* file) const override;
    bool IsTriggered() override;
    const char* GetTypeName() const override { return "hearts"; }

private:
    int m_hearts = 0;
};

} // namespace Tovu
