#pragma once

#include <mutex>

namespace Tovu
{

// One operating-system lock. The thread that holds it may lock it again (nothing relies on
// that). Created unlocked; not copyable.
class Mutex
{
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();

private:
    std::recursive_mutex m_mutex;
};

// Scoped lock: locks on construction; Unlock may release it early, after which the
// destructor does not unlock again.
class MutexLock
{
public:
    explicit MutexLock(Mutex& mutex);
    ~MutexLock();
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    void Unlock();

private:
    Mutex& m_mutex;
    bool m_held;
};

} // namespace Tovu
