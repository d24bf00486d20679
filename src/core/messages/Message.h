#pragma once

#include "core/base/Shareable.h"

#include <ostream>
#include <string>

namespace Tovu
{

class File;

// A game message: a code for the recipient with the given id, delivered at once (interval 0)
// or after interval seconds of game time. Every message constructed, clones included, takes the
// next serial number of one process-wide counter.
class Message : public Shareable
{
public:
    // The longest delay a file may give a message, in seconds (about 31 years): the delivery
    // time it adds up to stays a time the queue can hold.
    static constexpr float MAX_INTERVAL = 1.0e9f;

    Message();
    Message(const std::string& name, float interval, int senderId, int recipientId, int code);
    ~Message() override = default;

    // A new message with the same name, interval, sender, recipient and code; a new serial
    // number and no delivery time.
    virtual Message* Clone() const;
    // Writes "<serial> <name> from: <sender> to: <recipient> code: <code>", no line end.
    virtual void Print(std::ostream& out) const;
    // Reads the code, the last value of a message block.
    virtual bool LoadCode(File& file);

    // Reads a message block (name, interval, recipient id, code); stops at the first missing
    // value, or an interval beyond MAX_INTERVAL either way, and reports it through the file. The sender id stays as constructed.
    bool Load(File& file);
    // Writes the message block; the sender id and the delivery time are not stored.
    bool Save(File& file) const;

    // Due time = now + interval, in game seconds.
    void SetDeliveryTime(double now) { m_deliveryTime = now + m_interval; }

    const std::string& GetName() const { return m_name; }
    float GetInterval() const { return m_interval; }
    double GetDeliveryTime() const { return m_deliveryTime; }
    int GetSenderId() const { return m_senderId; }
    int GetRecipientId() const { return m_recipientId; }
    int GetCode() const { return m_code; }
    int GetSerial() const { return m_serial; }

protected:
    int m_code = 0;

private:
    std::string m_name;
    float m_interval = 0.0f;
    // Double: a float due time loses the frame step after a few days of running.
    double m_deliveryTime = 0.0;
    int m_senderId = 0;
    int m_recipientId = 0;
    int m_serial;
};

} // namespace Tovu
