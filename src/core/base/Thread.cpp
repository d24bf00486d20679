/*
 * Carries a worker from Start to its end, with the registry giving it its id and holding a
 * reference while ThreadProc runs.
 */
#include "core/base/Thread.h"

#include "core/base/ReportError.h"
#include "core/base/ThreadRegistry.h"

#include <string>

namespace Tovu
{

Thread::Thread() : m_stop(false), m_id(0), m_handle(0) {}

Thread::~Thread()
{
    // GetCount takes the registry's lock, so the last reference must not be dropped while that
    // lock is held.
    ReportError("DESTROYING THREAD " + std::to_string(m_id) + " COUNT IS NOW: " +
                std::to_string(ThreadRegistry::Instance()->GetCount()));
}

void Thread::Finish() {}

bool Thread::Start()
{
    // The object must already be held by an RCPtr: when no thread starts, the registry drops its
    // own reference, which would delete an object nobody else holds.
    return ThreadRegistry::Instance()->Start(this);
}

void Thread::Stop()
{
    MutexLock lock(m_stopMutex);
    m_stop.store(true);
}

bool Thread::IsStopped() const
{
    return m_stop.load();
}

int Thread::GetId() const
{
    return m_id;
}

Mutex& Thread::GetStopMutex()
{
    return m_stopMutex;
}

const std::atomic<bool>& Thread::GetStopFlag() const
{
    return m_stop;
}

void Thread::ThreadProc(Thread* thread, int id)
{
    thread->Work();
    thread->Finish();
    // The registry's entry is the reference that kept the object alive; it may go here.
    ThreadRegistry::Instance()->Remove(id);
}

} // namespace Tovu
