#pragma once

#include "core/messages/Message.h"
#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "world/levels/LevelWorker.h"

#include <string>

namespace Tovu
{

class File;

// What a task gives once it is done, one of four kinds made by name from a task file, each
// with a body of its own there.
class Award : public Shareable
{
public:
    // Reads the kind's body; false after a report through the file.
    virtual bool Load(File* file) = 0;
    virtual bool Save(File* file) const = 0;
    // Gives it, once the task is done.
    virtual void Give() = 0;
    // The kind's name as on file.
    virtual const char* GetTypeName() const = 0;
};

// A new award of the kind named exactly so ("hearts", "award-set-activated", "award-lw",
// "message"); null for any other name.
Award* CreateAward(const std::string& typeName);

// "hearts": player 0's pending hearts grow by the number.
class AwardHearts : public Award
{
public:
    bool Load(File* file) override;
    bool Save(File* file) const override;
    void Give() override;
    const char* GetTypeName() const override { return "hearts"; }

private:
    int m_hearts = 0;
};

// "award-set-activated": items of the type become usable.
class AwardSetActivated : public Award
{
public:
    bool Load(File* file) override;
    // An empty type name is refused.
    bool Save(File* file) const override;
    void Give() override;
    const char* GetTypeName() const override { return "award-set-activated"; }

    const std::string& GetActivatedType() const { return m_typeName; }

private:
    std::string m_typeName;
};

// "award-lw": a level worker of any kind that joins the current level (and its saves) and adds
// its things at once.
class AwardGiveLevelWorker : public Award
{
public:
    bool Load(File* file) override;
    bool Save(File* file) const override;
    // A worker that fails to add its things is taken out of the level's workers again.
    void Give() override;
    const char* GetTypeName() const override { return "award-lw"; }

private:
    RCPtr<LevelWorker> m_worker;
};

// "message": a copy of the message is sent through the Engine.
class AwardSendMessage : public Award
{
public:
    bool Load(File* file) override;
    bool Save(File* file) const override;
    void Give() override;
    const char* GetTypeName() const override { return "message"; }
    const Message& GetMessage() const { return m_message; }

private:
    Message m_message;
};

} // namespace Tovu
