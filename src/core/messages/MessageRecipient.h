#pragma once

#include "core/base/Shareable.h"

namespace Tovu
{

class File;
class Message;

// Base of everything a game message can be addressed to (every game object).
class MessageRecipient : public Shareable
{
public:
    // The state every recipient starts in, and the one a new game that resets the objects sets
    // again; what it means beyond that is each class's own (a takeable's is lying).
    static constexpr int STATE_INITIAL = 0;

    MessageRecipient() = default;
    ~MessageRecipient() override = default;

    // Reads the recipient from a data file; the base reads nothing and fails.
    virtual bool Load(File& file);
    // Handles a delivered message; the base takes the message's code as the new state.
    virtual void ReceiveMessage(const Message& message);
    // Stores the state code.
    virtual void SetState(int state);
    // True for game objects.
    virtual bool IsGameObject() const;
    // The name its type is made by, for reports; the base has none ("").
    virtual const char* GetTypeName() const;
    // The room it is kept in from now on; the base keeps no room.
    virtual void SetRoomId(int roomId);

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    int GetState() const { return m_state; }

private:
    int m_id = 0;
    int m_state = STATE_INITIAL;
};

} // namespace Tovu
