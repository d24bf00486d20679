#include "core/base/Mutex.h"
#include "core/base/RCPtr.h"
#include "core/base/Thread.h"
#include "core/base/ThreadRegistry.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Tovu::RCPtr;
using Tovu::Thread;
using Tovu::ThreadRegistry;

using TovuTest::WaitUntil;

// Records what ran on which thread; Work waits until the test opens the gate (bounded).
class RecordingThread : public Thread
{
public:
    explicit RecordingThread(std::atomic<bool>* destroyed) : m_destroyed(destroyed) {}
    ~RecordingThread() override { m_destroyed->store(true); }

    void Work() override
    {
        WaitUntil([this] { return gate.load() || IsStopped(); });
        std::lock_guard<std::mutex> lock(m_mutex);
        steps.push_back("work");
        workThread = std::this_thread::get_id();
    }
    void Finish() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        steps.push_back("finish");
    }

    std::atomic<bool> gate{false};
    std::vector<std::string> steps;
    std::thread::id workThread;

private:
    std::mutex m_mutex;
    std::atomic<bool>* m_destroyed;
};

TEST(MutexTest, EarlyUnlockIsNotRepeated)
{
    Tovu::Mutex mutex;
    std::atomic<bool> otherHeld{false};
    {
        Tovu::MutexLock lock(mutex);
        lock.Unlock();
        std::thread([&] {
            mutex.Lock();
            mutex.Unlock();
        }).join();  // would block forever if the early unlock had not released it
        mutex.Lock();
    }  // the destructor must not release the lock taken above
    std::thread other([&] {
        mutex.Lock();
        otherHeld = true;
        mutex.Unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otherHeld.load());
    mutex.Unlock();
    other.join();
    EXPECT_TRUE(otherHeld.load());
}

TEST(ThreadTest, UnstartedThreadReportsZeros)
{
    EXPECT_EQ(ThreadRegistry::Instance()->GetCount(), 0);
    ThreadRegistry::Instance()->Remove(12345);
    EXPECT_EQ(ThreadRegistry::Instance()->GetCount(), 0);

    std::atomic<bool> destroyed{false};
    testing::internal::CaptureStdout();
    {
        RCPtr<RecordingThread> thread = new RecordingThread(&destroyed);
        EXPECT_EQ(thread->GetId(), 0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DESTROYING THREAD 0 COUNT IS NOW: 0\n");
    EXPECT_TRUE(destroyed.load());
}

// The owner lets go while the thread still runs: the running routine keeps the object alive,
// Work and Finish run on the worker in order, and the object goes when the routine ends.
TEST(ThreadTest, RunningThreadOutlivesItsOwner)
{
    std::atomic<bool> destroyed{false};
    RCPtr<RecordingThread> thread = new RecordingThread(&destroyed);
    RecordingThread* const raw = thread.GetPtr();
    ASSERT_TRUE(thread->Start());
    EXPECT_GT(raw->GetId(), 0);
    EXPECT_EQ(ThreadRegistry::Instance()->GetCount(), 1);

    thread = nullptr;
    EXPECT_FALSE(destroyed.load());
    raw->gate = true;
    ASSERT_TRUE(WaitUntil([&] { return destroyed.load(); }));
    EXPECT_EQ(ThreadRegistry::Instance()->GetCount(), 0);
}

TEST(ThreadTest, WorkThenFinishOnTheWorker)
{
    std::atomic<bool> destroyed{false};
    RCPtr<RecordingThread> thread = new RecordingThread(&destroyed);
    ASSERT_TRUE(thread->Start());
    thread->gate = true;
    ASSERT_TRUE(WaitUntil([] { return ThreadRegistry::Instance()->GetCount() == 0; }));
    // Joined here, so the worker's writes are visible.
    ASSERT_TRUE(ThreadRegistry::Instance()->StopAndJoin(std::chrono::seconds(5)));
    EXPECT_EQ(thread->steps, (std::vector<std::string>{"work", "finish"}));
    EXPECT_NE(thread->workThread, std::this_thread::get_id());
    EXPECT_FALSE(destroyed.load());
}

// What the program does at exit: every running thread is told to stop and joined.
TEST(ThreadTest, StopAndJoinEndsRunningThreads)
{
    std::atomic<bool> destroyed[3] = {false, false, false};
    std::vector<RCPtr<RecordingThread>> threads;
    for (std::atomic<bool>& flag : destroyed) {
        threads.push_back(new RecordingThread(&flag));
        ASSERT_TRUE(threads.back()->Start());
    }
    EXPECT_EQ(ThreadRegistry::Instance()->GetCount(), 3);
    EXPECT_TRUE(ThreadRegistry::Instance()->StopAndJoin(std::chrono::seconds(5)));
    EXPECT_EQ(ThreadRegistry::Instance()->GetCount(), 0);
    for (const RCPtr<RecordingThread>& thread : threads) {
        EXPECT_TRUE(thread->IsStopped());
        EXPECT_EQ(thread->steps.size(), 2u);
    }
}

// Makes every new thread ask for more stack than the address space holds, so the system
// refuses to start it; restores the default on destruction.
class ThreadStartRefused
{
public:
    ThreadStartRefused()
    {
        pthread_getattr_default_np(&m_saved);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, std::size_t(1) << 50);
        m_active = pthread_setattr_default_np(&huge) == 0;
        pthread_attr_destroy(&huge);
    }
    ~ThreadStartRefused()
    {
        pthread_setattr_default_np(&m_saved);
        pthread_attr_destroy(&m_saved);
    }
    bool IsActive() const { return m_active; }

private:
    pthread_attr_t m_saved;
    bool m_active = false;
};

TEST(ThreadTest, StartFailureLeavesTheThreadUnstarted)
{
    std::atomic<bool> destroyed{false};
    RCPtr<RecordingThread> thread = new RecordingThread(&destroyed);
    {
        ThreadStartRefused refused;
        ASSERT_TRUE(refused.IsActive());
        EXPECT_FALSE(thread->Start());
    }
    EXPECT_EQ(thread->GetId(), 0);
    EXPECT_EQ(ThreadRegistry::Instance()->GetCount(), 0);
    // Starting works again once threads can be made.
    thread->gate = true;
    EXPECT_TRUE(thread->Start());
    EXPECT_TRUE(ThreadRegistry::Instance()->StopAndJoin(std::chrono::seconds(5)));
}

} // namespace
