/*
 * Builds messages and numbers them in order of construction from one counter, which both
 * constructors here advance.
 */
#include "core/Message.h"

namespace Tovu
{

namespace
{

int s_nextSerial = 0;

} // namespace

Message::Message() : m_name("NULL MESSAGE"), m_serial(s_nextSerial++) {}

Message::Message(const std::string& name, float interval, int senderId, int recipientId, int code)
    : m_code(code),
      m_name(name),
      m_interval(interval),
      m_senderId(senderId),
      m_recipientId(recipientId),
      m_serial(s_nextSerial++)
{
}

Message* Message::Clone() const
{
    // Going through the constructor gives the clone a serial number of its own; the other fields
    // are carried over.
    return new Message(m_name, m_interval, m_senderId, m_recipientId, m_code);
}

void Message::Print(std::ostream& out) const
{
    out << m_serial << " " << m_name << " from: " << m_senderId << " to: " << m_recipientId
        << " code: " << m_code;
}

} // namespace Tovu
