#include "core/base/ThreadRegistry.h"

#include <cstdlib>
#include <system_error>

namespace Tovu
{

ThreadRegistry* ThreadRegistry::Instance()
{
    // Never destroyed: threads can end, and thread objects be released, while the other
    // singletons are torn down at exit, in any order; each of those touches the registry.
    // A registry destroyed among them would be used after it was freed. The exit handler
    // below stops and joins the threads instead.
    static ThreadRegistry* const s_instance = [] {
        ThreadRegistry* const registry = new ThreadRegistry;
        std::atexit(&StopAndJoinAtExit);
        return registry;
    }();
    return s_instance;
}

bool ThreadRegistry::Start(Thread* thread)
{
    JoinEnded();
    // The lock is held while the thread starts, so its Remove cannot come before its entry.
    std::lock_guard<std::mutex> lock(m_mutex);
    const int id = m_lastId + 1;
    thread->m_id = id;
    thread->m_handle = id;
    Entry entry;
    entry.thread = thread;
    try {
        entry.handle = std::thread(&Thread::ThreadProc, thread, id);
    } catch (const std::system_error&) {
        thread->m_id = 0;
        thread->m_handle = 0;
        return false;
    }
    m_lastId = id;
    m_entries.emplace(id, std::move(entry));
    return true;
}

void ThreadRegistry::Remove(int id)
{
    RCPtr<Thread> released;  // let go after the lock: the object's destructor takes it again
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_entries.find(id);
        if (found == m_entries.end()) {
            return;
        }
        released = found->second.thread;
        if (found->second.handle.joinable()) {
            m_ended.push_back(std::move(found->second.handle));
        }
        m_entries.erase(found);
    }
    m_changed.notify_all();
}

int ThreadRegistry::GetCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_entries.size());
}

bool ThreadRegistry::StopAndJoin(std::chrono::milliseconds deadline)
{
    bool allEnded;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (auto& [id, entry] : m_entries) {
            entry.thread->Stop();
        }
        allEnded = m_changed.wait_for(lock, deadline, [this] { return m_entries.empty(); });
        if (!allEnded) {
            // These keep their entries (and so their objects) until their routines end.
            for (auto& [id, entry] : m_entries) {
                if (entry.handle.joinable()) {
                    entry.handle.detach();
                }
            }
        }
    }
    JoinEnded();
    return allEnded;
}

void ThreadRegistry::JoinEnded()
{
    std::vector<std::thread> ended;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ended.swap(m_ended);
    }
    for (std::thread& handle : ended) {
        handle.join();
    }
}

void ThreadRegistry::StopAndJoinAtExit()
{
    Instance()->StopAndJoin(std::chrono::milliseconds(1000));
}

} // namespace Tovu
