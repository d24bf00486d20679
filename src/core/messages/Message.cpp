/*
 * Builds, copies, prints and stores messages. Both constructors draw from one serial counter, and
 * MessageQueue uses that serial to order messages due at the same time. Load and Save share one
 * block layout, so a change to the order of values in one must be made in the other.
 */
#include "core/messages/Message.h"

#include "core/files/File.h"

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

// Going through the constructor gives the copy a later serial, so it leaves the queue after the
// original when both are due together. A derived class must override this, or its clone is a plain
// Message.
Message* Message::Clone() const
{
    return new Message(m_name, m_interval, m_senderId, m_recipientId, m_code);
}

void Message::Print(std::ostream& out) const
{
    out << m_serial << " " << m_name << " from: " << m_senderId << " to: " << m_recipientId
        << " code: " << m_code;
}

bool Message::LoadCode(File& file)
{
    if (!file.GetInteger(&m_code)) {
        file.ReportError("Expected message code.");
        return false;
    }
    return true;
}

// Values are stored as they are read, so a failure part way leaves the earlier ones replaced.
bool Message::Load(File& file)
{
    if (!file.GetDataLine(&m_name)) {
        file.ReportError("Expected message name.");
        return false;
    }
    // Negative intervals down to the limit are accepted; SetDeliveryTime then gives a due time
    // before now.
    if (!file.GetFloat(&m_interval, -MAX_INTERVAL, MAX_INTERVAL)) {
        file.ReportError("Expected message time interval.");
        return false;
    }
    if (!file.GetInteger(&m_recipientId)) {
        file.ReportError("Expected message recipient ID.");
        return false;
    }
    // The call is virtual, so a derived class can read its code in another form and keep the rest
    // of the block.
    return LoadCode(file);
}

bool Message::Save(File& file) const
{
    file.WriteComment("// Messsage name");
    file.WriteString(m_name);
    file.WriteComment("// Message interval");
    file.WriteFloat(m_interval);
    file.WriteComment("// Message recipient ID");
    file.WriteInteger(m_recipientId);
    file.WriteComment("// Message code");
    file.WriteInteger(m_code);
    return true;
}

} // namespace Tovu
