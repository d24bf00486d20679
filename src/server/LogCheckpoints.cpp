#include "server/LogCheckpoints.h"

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace Tovu
{

namespace
{

class Checkpointer
{
public:
    ~Checkpointer()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_asked.notify_one();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    void Ask(const std::string& path, std::mutex* writers)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_pending.emplace(path, writers);
            // Started by the first ask, after any checker has been forked.
            if (!m_thread.joinable()) {
                m_thread = std::thread([this] { Serve(); });
            }
        }
        m_asked.notify_one();
    }

private:
    void Serve()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_asked.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
            // What is still asked at the end is checkpointed as the last connection closes.
            if (m_stopping) {
                return;
            }
            const auto [path, writers] = *m_pending.begin();
            m_pending.erase(m_pending.begin());
            lock.unlock();
            Checkpoint(path, writers);
            lock.lock();
        }
    }

    static void Checkpoint(const std::string& path, std::mutex* writers)
    {
        sqlite3* db = nullptr;
        // A connection finds the log at its first read; until then it has none to checkpoint.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK) {
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            // Under a steady stream of uploads a checkpoint beside the writers never finds the log
            // copied whole, and the log would grow without end.
            const std::lock_guard<std::mutex> held(*writers);
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        sqlite3_close(db);
    }

    std::mutex m_mutex;
    std::condition_variable m_asked;
    std::set<std::pair<std::string, std::mutex*>> m_pending;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace

void AskForCheckpoint(const std::string& path, std::mutex* writers)
{
    static Checkpointer checkpointer;
    checkpointer.Ask(path, writers);
}

} // namespace Tovu
