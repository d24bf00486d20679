#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tovu
{

// The access log on standard error, one line a request, gathered by each serving thread and
// written many lines a call: when a thread's lines fill a block, within a second of a line
// being added, and all of them when the log ends at a clean stop. A thread adds without taking
// a lock another serving thread takes.
class AccessLog
{
public:
    AccessLog();
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    // line: one whole line, its end included.
    void Add(const char* line, std::size_t length);

    // The lines of one thread not written yet.
    struct Lines
    {
        std::mutex mutex;
        std::string text;
    };

private:
    Lines* Own();
    void WriteEverySecond();

    // Told apart from a log that ended before at the same address.
    const unsigned long long m_number;
    std::mutex m_threadsMutex;
    std::vector<std::unique_ptr<Lines>> m_threads;
    std::mutex m_stopMutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::thread m_writer;
};

} // namespace Tovu
