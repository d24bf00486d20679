/*
 * Buffers log lines by thread and writes them to standard error in large pieces. Add appends to
 * the calling thread's own buffer and writes it out once it is full, while a background thread
 * empties all buffers twice a second and the destructor does so one last time. Text is swapped out
 * under a buffer's lock and written after the lock is released, so a slow write does not block the
 * buffer. No thread may call Add once destruction has begun.
 */
#include "server/AccessLog.h"

#include <atomic>
#include <chrono>

#include <unistd.h>

namespace Tovu
{

namespace
{

constexpr std::size_t kBlockBytes = 16 * 1024;

// The first log gets number 1, so the 0 a new thread starts with matches no log.
std::atomic<unsigned long long> g_logsMade{0};

// This thread's lines, and the log they belong to.
thread_local unsigned long long t_logNumber = 0;
thread_local AccessLog::Lines* t_lines = nullptr;

void WriteOut(const std::string& text)
{
    std::size_t written = 0;
    // One call may take only part of the text; the rest is offered again from where it stopped.
    while (written < text.size()) {
        const ssize_t n = write(STDERR_FILENO, text.data() + written, text.size() - written);
        // A log that cannot be written leaves nothing else to tell.
        if (n <= 0) {
            return;
        }
        written += static_cast<std::size_t>(n);
    }
}

// Takes the lines out under their lock and writes them after it.
void Drain(AccessLog::Lines* lines)
{
    std::string text;
    {
        const std::lock_guard<std::mutex> lock(lines->mutex);
        text.swap(lines->text);
    }
    WriteOut(text);
}

} // namespace

// m_writer is declared last, so its thread starts when the mutexes and the flag it uses already
// exist.
AccessLog::AccessLog() : m_number(++g_logsMade), m_writer([this] { WriteEverySecond(); }) {}

AccessLog::~AccessLog()
{
    {
        const std::lock_guard<std::mutex> lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopped.notify_one();
    // After the join no writer runs, so the buffers can be walked without m_threadsMutex.
    m_writer.join();
    for (const std::unique_ptr<Lines>& lines : m_threads) {
        Drain(lines.get());
    }
}

AccessLog::Lines* AccessLog::Own()
{
    // The shared lock is taken only when the thread's number differs from this log's, as on its
    // first line here.
    if (t_logNumber != m_number) {
        const std::lock_guard<std::mutex> lock(m_threadsMutex);
        m_threads.push_back(std::make_unique<Lines>());
        t_lines = m_threads.back().get();
        t_logNumber = m_number;
    }
    return t_lines;
}

void AccessLog::Add(const char* line, const std::size_t length)
{
    Lines* lines = Own();
    std::string full;
    {
        const std::lock_guard<std::mutex> lock(lines->mutex);
        lines->text.append(line, length);
        if (lines->text.size() >= kBlockBytes) {
            full.swap(lines->text);
        }
    }
    // Empty unless a block was filled, and then nothing is written.
    WriteOut(full);
}

void AccessLog::WriteEverySecond()
{
    std::unique_lock<std::mutex> stop(m_stopMutex);
    while (!m_stopping) {
        // Twice a second, so that no line waits longer than one.
        m_stopped.wait_for(stop, std::chrono::milliseconds(500));
        // The pointers are copied so that new threads can register during the writes. They stay
        // valid because entries are not removed while the writer runs, and growing the vector
        // moves only the owning pointers.
        std::vector<Lines*> threads;
        {
            const std::lock_guard<std::mutex> lock(m_threadsMutex);
            for (const std::unique_ptr<Lines>& lines : m_threads) {
                threads.push_back(lines.get());
            }
        }
        for (Lines* lines : threads) {
            Drain(lines);
        }
    }
}

} // namespace Tovu
