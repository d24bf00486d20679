#pragma once

#include "core/messages/Message.h"

namespace Tovu
{

// A game message that carries one float: the jump strength, speed or turn rate it asks for.
class PlayerMessage : public Message
{
public:
    static constexpr int JUMP = 10001;
    static constexpr int SET_SPEED = 10002;
    static constexpr int SET_TURN_RATE = 10003;

    PlayerMessage(const std::string& name, float interval, int senderId, int recipientId, int code,
                  float value)
        : Message(name, interval, senderId, recipientId, code), m_value(value)
    {
    }

    Message* Clone() const override
    {
        return new PlayerMessage(GetName(), GetInterval(), GetSenderId(), GetRecipientId(), GetCode(), m_value);
    }

    float GetValue() const { return m_value; }

private:
    float m_value;
};

} // namespace Tovu
