#pragma once

#include "core/base/Mutex.h"
#include "core/base/Shareable.h"

#include <atomic>

namespace Tovu
{

// A worker thread: subclasses say what it does. Held by RCPtr; the running thread keeps its
// object alive (through the ThreadRegistry) until its routine has ended, also when every other
// reference has gone.
class Thread : public Shareable
{
public:
    Thread();
    // Writes "DESTROYING THREAD <id> COUNT IS NOW: <running threads>" to the console.
    ~Thread() override;

    // What the thread does; runs on the new thread.
    virtual void Work() = 0;
    // Runs on the new thread after Work; does nothing by default.
    virtual void Finish();

    // Starts the operating-system thread, which runs Work, Finish and then leaves the registry.
    // False when no thread could be started: the object stays unstarted (id 0).
    bool Start();
    // Tells Work that its result is no longer wanted; neither waits for nor interrupts it.
    void Stop();
    bool IsStopped() const;
    // The number the start gave this thread, 0 before a successful Start.
    int GetId() const;

protected:
    // Stop sets the flag while holding this lock. A Work that hands its result to an owner
    // holds it for the check of the flag and the hand-over, so once Stop has returned the
    // worker no longer touches the owner. The lock belongs to the thread object, which lives
    // at least as long as the routine.
    Mutex& GetStopMutex();
    // The flag itself, for waits on the worker that poll it.
    const std::atomic<bool>& GetStopFlag() const;

private:
    friend class ThreadRegistry;

    static void ThreadProc(Thread* thread, int id);

    std::atomic<bool> m_stop;
    int m_id;
    int m_handle;
    Mutex m_stopMutex;
};

} // namespace Tovu
