#pragma once

#include "core/messages/Message.h"
#include "core/base/RCPtr.h"

#include <vector>

namespace Tovu
{

// The delayed game messages, earliest delivery time on top. Messages due at the same time come
// off in serial order, so a run delivers them in the same order every time.
class MessageQueue
{
public:
    void Push(const RCPtr<Message>& message);
    // The earliest message; the queue must not be empty.
    const RCPtr<Message>& Top() const;
    // Removes and returns the earliest message; the queue must not be empty.
    RCPtr<Message> Pop();
    bool IsEmpty() const { return m_heap.empty(); }
    int GetSize() const { return static_cast<int>(m_heap.size()); }
    void Clear();
    // Drops every queued message addressed to id; the others keep their order.
    void RemoveForRecipient(int id);

private:
    std::vector<RCPtr<Message>> m_heap;
};

} // namespace Tovu
