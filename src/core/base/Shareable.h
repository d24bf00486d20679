#pragma once

#include <atomic>

namespace Tovu
{

// Base of every object held by RCPtr. The count is atomic because online requests are
// shared between the main thread and their worker threads.
class Shareable
{
public:
    Shareable() = default;
    Shareable(const Shareable&) : m_refCount(0) {}
    Shareable& operator=(const Shareable&) { return *this; }
    virtual ~Shareable() = default;

    int GetRefCount() const { return m_refCount.load(std::memory_order_relaxed); }

private:
    template <class T> friend class RCPtr;
    std::atomic<int> m_refCount{0};
};

} // namespace Tovu
