/*
 * Checks how objects are made, shared and destroyed by the reference-counting pointer, the factory
 * and the singleton. Counted adds one to an int of the test when it is deleted, which makes
 * deletions visible after the object is gone, and its virtual Kind tells which factory function
 * made an object. The singleton order can be seen only while a process exits, so that test logs
 * destructions in a child process and returns the verdict as its exit code.
 */
#include "core/base/Factory.h"
#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"
#include "core/base/Singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;

namespace
{

struct Counted : Shareable {
    // The pointer may be null, as in MakeFirst and MakeSecond; otherwise the int must outlive the
    // object, because the destructor writes to it.
    explicit Counted(int* deletions = nullptr) : m_deletions(deletions) {}
    ~Counted() override
    {
        if (m_deletions) {
            ++*m_deletions;
        }
    }
    virtual int Kind() const { return 1; }
    int* m_deletions;
};

struct OtherCounted : Counted {
    int Kind() const override { return 2; }
};

Counted* MakeFirst() { return new Counted; }
Counted* MakeSecond() { return new OtherCounted; }

} // namespace

TEST(RCPtr, CountsAndDeletesAtZero)
{
    int deletions = 0;
    auto* obj = new Counted(&deletions);
    {
        RCPtr<Counted> a(obj);
        EXPECT_EQ(obj->GetRefCount(), 1);
        {
            RCPtr<Counted> b = a;
            EXPECT_EQ(obj->GetRefCount(), 2);
        }
        EXPECT_EQ(obj->GetRefCount(), 1);
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(RCPtr, EdgeCases)
{
    struct Case {
        const char* name;
        // The checks run after this returns, so expectedDeletions includes the objects that die
        // with the function's own locals.
        void (*run)(int& deletions, int& countAfter);
        int expectedDeletions;
        int expectedCount;
    };
    const Case cases[] = {
        {"release of null does nothing",
         [](int&, int& count) {
             RCPtr<Counted>::Release(nullptr);
             count = 0;
         },
         0, 0},
        {"self-assignment keeps the count",
         [](int& deletions, int& count) {
             RCPtr<Counted> a(new Counted(&deletions));
             RCPtr<Counted>& alias = a;
             a = alias;
             // Assigning the raw pointer already held must not let the count reach zero on the
             // way, or the object would be deleted while still in use.
             a = a.GetPtr();
             count = a->GetRefCount();
         },
         1, 1},
        {"assignment from a copy of itself keeps the count",
         [](int& deletions, int& count) {
             RCPtr<Counted> a(new Counted(&deletions));
             // The copy makes the count 2 and the assignment leaves it there; both pointers then
             // go and the object is deleted once.
             RCPtr<Counted> copy = a;
             a = copy;
             count = a->GetRefCount();
         },
         1, 2},
        {"a product never held is not deleted by counting",
         [](int& deletions, int& count) {
             auto* loose = new Counted(&deletions);
             count = loose->GetRefCount();
             delete loose; // its owner destroys it in the ordinary way
             // Takes back the one the destructor has just added, so the expected 0 shows that no
             // other deletion happened.
             --deletions;
         },
         0, 0},
        {"reassignment releases the old object",
         [](int& deletions, int& count) {
             RCPtr<Counted> a(new Counted(&deletions));
             a = new Counted(&deletions);
             // Holds deletions here, not references: 1 means the old object went during the
             // assignment, and the second follows when a goes.
             count = deletions;
         },
         2, 1},
    };
    for (const Case& c : cases) {
        int deletions = 0;
        // No case expects -1, so one that forgets to set its count fails.
        int count = -1;
        c.run(deletions, count);
        EXPECT_EQ(deletions, c.expectedDeletions) << c.name;
        EXPECT_EQ(count, c.expectedCount) << c.name;
    }
}

TEST(Factory, UnknownKeyThenAddThenReplace)
{
    Factory<Counted, std::string> factory;
    EXPECT_EQ(factory.Create("thing"), nullptr);
    // A failed lookup must not leave an entry behind, which Has confirms below.
    EXPECT_EQ(factory.Create("thing"), nullptr) << "null every time";
    EXPECT_FALSE(factory.Has("thing"));

    factory.Add("thing", &MakeFirst);
    RCPtr<Counted> first(factory.Create("thing"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Kind(), 1);

    factory.Add("thing", &MakeSecond);
    RCPtr<Counted> second(factory.Create("thing"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Kind(), 2) << "the second Add replaces the first";
}

namespace
{

std::vector<std::string>& DestructionLog()
{
    // Built on the first call. The order test calls this before it registers its handler or
    // creates a service, so at exit the log is destroyed after all of them.
    static std::vector<std::string> log;
    return log;
}

// Created by the order test alone: a service that an earlier test of the same program created
// has its exit handler registered before the test's own, and is destroyed out of its sight.
struct ServiceA {
    ~ServiceA() { DestructionLog().push_back("A"); }
};
struct ServiceB {
    ~ServiceB() { DestructionLog().push_back("B"); }
};
// The service of the other Singleton tests.
struct ServiceC {
};

} // namespace

TEST(Singleton, SameInstanceEveryCall)
{
    EXPECT_EQ(Singleton<ServiceC>::Instance(), Singleton<ServiceC>::Instance());
}

TEST(Singleton, DestroyedInReverseOrderOfCreation)
{
    // Exit handlers run after main, so the check runs in a child process: a handler
    // registered before both services runs after both are destroyed.
    EXPECT_EXIT(
        {
            DestructionLog().clear();
            std::atexit([] {
                // The first service created must go last, giving B then A. _Exit ends the child at
                // once with the verdict, and any other log gives 4.
                const auto& log = DestructionLog();
                std::_Exit(log.size() == 2 && log[0] == "B" && log[1] == "A" ? 0 : 4);
            });
            Singleton<ServiceA>::Instance();
            Singleton<ServiceB>::Instance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
