#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "scene/attribs/FadeAttrib.h"
#include "scene/solids/BillBoard.h"
#include "scene/effects/ExplosionEffect.h"

#include <string>
#include <vector>

namespace Tovu
{

class File;
class Task;

// What a task shows while it is active or once done, drawn every frame by the task: a text
// for the hint box (0), a speech bubble over the setter (1), a burst of hearts over it (2) or
// nothing (3). On file each is its number followed by its body.
class TaskMessage : public Shareable
{
public:
    explicit TaskMessage(Task* owner) : m_owner(owner) {}

    // Reads the body (the number is read already); false after a report through the file.
    virtual bool Load(File* file);
    // Writes the number, then the body.
    virtual bool Save(File* file) const = 0;
    // Once a frame while it is the task's current message.
    virtual void Show();

protected:
    // The task owns the message.
    Task* m_owner;
};

// 0: the text goes to the hint box the first time it shows.
class TaskText : public TaskMessage
{
public:
    using TaskMessage::TaskMessage;
    // One line, "$$$<id>" localised.
    bool Load(File* file) override;
    bool Save(File* file) const override;
    void Show() override;

    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
    bool m_shown = false;
};

// 1: a bubble over the setter with a small spinning object in it, found by one of three
// functions: 0 an id (the first argument), 1 the first fruit of that food name anywhere, 2 the
// first pet of that species in the current room (1 and 2 make a setter pet want that name).
class TaskSpeechBubble : public TaskMessage
{
public:
    using TaskMessage::TaskMessage;
    // The billboard, the function (0 to 2) and its arguments.
    bool Load(File* file) override;
    bool Save(File* file) const override;
    // Nothing without a setter, while it is carried, eaten or gone, or while the camera looks
    // from overhead; the background alone while the object is not found, gone, dead or has no
    // size to scale by. While it stands between the play camera and the avatar it fades, so
    // that pets crowding the avatar never hide it.
    void Show() override;

    int GetTargetId() const { return m_targetId; }
    float GetSpin() const { return m_spin; }

private:
    // The function's object id, or -1.
    int FindTarget() const;

    RCPtr<BillBoard> m_background;
    int m_targetId = -1;
    int m_function = 0;
    std::vector<std::string> m_arguments;
    float m_spin = 0.0f;
    Fade m_fade;
};

// 2: hearts burst once over the setter ("heartexplode.txt") when it first shows.
class TaskParticles : public TaskMessage
{
public:
    using TaskMessage::TaskMessage;
    bool Save(File* file) const override;
    // Nothing without a setter.
    void Show() override;

    const ExplosionEffect* GetEffect() const { return m_effect.GetPtr(); }

private:
    RCPtr<ExplosionEffect> m_effect;
};

// 3: nothing.
class TaskNoMessage : public TaskMessage
{
public:
    using TaskMessage::TaskMessage;
    bool Save(File* file) const override;
};

// The message of that number for the task; null for a number outside 0 to 3.
TaskMessage* CreateTaskMessage(int type, Task* owner);

} // namespace Tovu
