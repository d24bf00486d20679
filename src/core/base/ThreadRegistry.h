#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Thread.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Tovu
{

// The running worker threads. Each started thread is an entry until its routine calls Remove;
// the entry's reference keeps the thread object alive meanwhile. At program exit the still
// running threads are stopped and joined with a short deadline.
class ThreadRegistry
{
public:
    // Created on first use and never destroyed (see Instance in the source).
    static ThreadRegistry* Instance();

    // Under the lock, erases the entry with that id (an unknown id changes nothing).
    void Remove(int id);
    // Under the lock, the number of entries (threads started and not yet ended).
    int GetCount();

    // Stops every running thread and waits until all have ended or the deadline has passed;
    // ended threads are joined, threads still running after the deadline are left detached.
    // True when none was left running. Runs at exit by itself; callable before.
    bool StopAndJoin(std::chrono::milliseconds deadline);

private:
    friend class Thread;

    struct Entry
    {
        RCPtr<Thread> thread;
        std::thread handle;
    };

    ThreadRegistry() = default;

    // Gives the thread its id, starts its routine and adds its entry; false when the system
    // could not start a thread.
    bool Start(Thread* thread);
    // Joins threads that have left the registry; called without the lock held, because an
    // ending thread takes the lock once more when its object is destroyed.
    void JoinEnded();

    static void StopAndJoinAtExit();

    // A plain std::mutex rather than Mutex: StopAndJoin waits on a condition variable.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<int, Entry> m_entries;
    std::vector<std::thread> m_ended;
    int m_lastId = 0;
};

} // namespace Tovu
