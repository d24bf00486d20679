#pragma once

#include <chrono>
#include <thread>

namespace TovuTest
{

// Polls until done() holds or the time runs out; false on time-out. Keeps tests of threads
// bounded in time.
template <class Done>
bool WaitUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace TovuTest
