#include "support/DemoSoak.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace TovuTest
{

namespace
{

constexpr double kInputAfter = 2.0;
// The heap in use swings by up to 2.9 MB from one minute to the next with no trend (30 paced
// minutes: 27.3 to 31.5 MB, the halves' medians 30.1 and 29.7 MB): a leak is a shift of the
// second half's median from the first's, not the largest swing.
constexpr long long kHeapGrowthLimit = 1024 * 1024;
constexpr int kSettledEntries = 5;
// Entries each half needs for its median to stand above the swing.
constexpr size_t kEntriesPerHalf = 5;
// Game seconds each of three entries in turn takes, with the default settings: a key two seconds
// in and the title's 3 s; a click two seconds in and the menu's 20 s; the 30 s time-out, its fade
// and the title's 3 s.
constexpr double kCycleSeconds = (2.0 + 3.0) + (2.0 + 20.0) + (30.0 + 1.0 + 3.0);

bool IsErrorLine(const std::string& line)
{
    for (const char* word : {"Failed", "Expected", "rror", "Couldn't", "Missing", "Bad "}) {
        if (line.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

DemoSoak::Input DemoSoak::OnFrame(const std::string& state, const double seconds, const double frameMs)
{
    if (m_loadedAt < 0.0 && state == "pet-title") {
        m_loadedAt = seconds;
    }
    if (m_loadedAt >= 0.0 && state != "pet-title" && state != "pet-demo" && state != "pet-main-menu" &&
        (m_wrongStates.empty() || m_wrongStates.back() != state)) {
        m_wrongStates.push_back(state);
    }
    Input input = NONE;
    if (state == "pet-demo" && m_previous != "pet-demo") {
        ++m_entries;
        m_enteredAt = seconds;
        m_sent = false;
        m_heapAtEntries.push_back(HeapInUse());
        m_entryFrameMs.push_back(frameMs);
    } else if (state == "pet-demo" && !m_sent && seconds - m_enteredAt >= kInputAfter) {
        m_sent = true;
        input = m_entries % 3 == 1 ? KEY_RELEASE : m_entries % 3 == 2 ? START_CLICK : NONE;
    }
    m_previous = state;
    return input;
}

std::vector<std::string> DemoSoak::Verdict(const double seconds, const std::string& console,
                                           const std::string& errorLog) const
{
    std::vector<std::string> failures;
    for (const std::string& state : m_wrongStates) {
        failures.push_back("state " + state + " after loading");
    }
    for (const std::string* text : {&console, &errorLog}) {
        std::istringstream lines(*text);
        for (std::string line; std::getline(lines, line);) {
            if (text == &errorLog || IsErrorLine(line)) {
                failures.push_back("error line: " + line);
            }
        }
    }
    // The first entry comes 3 s after the title; then three every cycle.
    const double played = m_loadedAt < 0.0 ? 0.0 : seconds - m_loadedAt - 3.0;
    const int allowed = played < 0.0 ? 0 : 1 + static_cast<int>(played / kCycleSeconds * 3.0);
    if (m_entries * 10 < allowed * 9) {
        failures.push_back("demo entries " + std::to_string(m_entries) + " of " + std::to_string(allowed) + " allowed");
    }
    const long long growth = HeapGrowth();
    if (growth > kHeapGrowthLimit) {
        failures.push_back("heap in use grew by " + std::to_string(growth / 1024) + " KiB from the first half of the entries "
                           "after entry " + std::to_string(kSettledEntries) + " to the second (medians)");
    }
    return failures;
}

long long DemoSoak::HeapGrowth() const
{
    if (m_heapAtEntries.size() < kSettledEntries + 2 * kEntriesPerHalf || m_heapAtEntries.front() < 0) {
        return 0;
    }
    const auto median = [](std::vector<long long> heap) {
        std::sort(heap.begin(), heap.end());
        return heap[heap.size() / 2];
    };
    const auto settled = m_heapAtEntries.begin() + kSettledEntries;
    const auto middle = settled + (m_heapAtEntries.end() - settled) / 2;
    return median({middle, m_heapAtEntries.end()}) - median({settled, middle});
}

std::string DemoSoak::Figures(const double seconds, const std::string& state) const
{
    char line[200];
    const long long heap = HeapInUse();
    std::snprintf(line, sizeof line, "%5.1f min: RSS %lld KiB, heap in use %lld KiB, demo entries %d, state %s",
                  seconds / 60.0, ResidentKiB(), heap < 0 ? -1 : heap / 1024, m_entries, state.c_str());
    return line;
}

std::string DemoSoak::ActivationFigures() const
{
    constexpr size_t kMeasured = 20;
    std::vector<double> ms(m_entryFrameMs.begin(), m_entryFrameMs.begin() + std::min(kMeasured, m_entryFrameMs.size()));
    if (ms.empty()) {
        return "activation frame: no entries";
    }
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    const double median = n % 2 == 1 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2.0;
    char line[160];
    std::snprintf(line, sizeof line, "activation frame: median %.1f ms of the first %zu entries (%.1f to %.1f)", median, n,
                  ms.front(), ms.back());
    return line;
}

long long HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return -1;
#else
    return static_cast<long long>(mallinfo2().uordblks);
#endif
}

long long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    statm >> size >> resident;
    return resident * static_cast<long long>(sysconf(_SC_PAGESIZE)) / 1024;
}

} // namespace TovuTest
