/*
 * Keeps delayed messages in a binary heap held in a vector, with LaterThan as the ordering for
 * every heap operation. The delivery time must be set before Push, because the heap does not
 * notice a later change.
 */
#include "core/messages/MessageQueue.h"

#include <algorithm>

namespace Tovu
{

namespace
{

// Heap order for std::push_heap: "a comes out after b".
bool LaterThan(const RCPtr<Message>& a, const RCPtr<Message>& b)
{
    // The standard heap puts its greatest element in front, so the comparison is reversed: with a
    // due at 5.0 and b at 3.0 it is true, and b comes out first.
    if (a->GetDeliveryTime() != b->GetDeliveryTime()) {
        return a->GetDeliveryTime() > b->GetDeliveryTime();
    }
    return a->GetSerial() > b->GetSerial();
}

} // namespace

void MessageQueue::Push(const RCPtr<Message>& message)
{
    m_heap.push_back(message);
    std::push_heap(m_heap.begin(), m_heap.end(), LaterThan);
}

const RCPtr<Message>& MessageQueue::Top() const { return m_heap.front(); }

RCPtr<Message> MessageQueue::Pop()
{
    // pop_heap only moves the earliest message to the back; it is copied out before pop_back
    // destroys that slot.
    std::pop_heap(m_heap.begin(), m_heap.end(), LaterThan);
    RCPtr<Message> top = m_heap.back();
    m_heap.pop_back();
    return top;
}

void MessageQueue::Clear() { m_heap.clear(); }

void MessageQueue::RemoveForRecipient(int id)
{
    std::erase_if(m_heap, [id](const RCPtr<Message>& m) { return m->GetRecipientId() == id; });
    // Erasing from the middle breaks the heap order, so it is rebuilt before the next Push or Pop.
    std::make_heap(m_heap.begin(), m_heap.end(), LaterThan);
}

} // namespace Tovu
