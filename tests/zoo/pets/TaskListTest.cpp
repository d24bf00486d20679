// A pet's task list: the turn with its loop position, an empty list, positions outside the list,
// and the block's messages.
#include "support/MemoryText.h"
#include "zoo/pets/TaskList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Each call to GetNext moves the list's own position on, so the names depend on the calls made
// before; asking for more names than the list holds shows where it wraps to.
std::vector<std::string> Next(TaskList* list, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(list->GetNext());
    }
    return names;
}

TEST(TaskListTest, HandsOutItsFilesInTurnFromTheLoopPosition)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::vector<std::string> handed;
    };
    // The bytes hold the size, the names, the loop position and the current position. With "loop
    // 1", C at index 2 is followed by index 1, giving B, and A is not handed out again. A current
    // position of 3 in a list of three starts at A, not at the loop position, and a loop position
    // of -1 or 7 wraps to A. An empty list hands out empty strings.
    const Case cases[] = {
        {"loop 1", "3\nA\nB\nC\n1\n0\n", {"A", "B", "C", "B", "C", "B"}},
        {"loop 0", "3\nA\nB\nC\n0\n0\n", {"A", "B", "C", "A"}},
        {"starting at C", "3\nA\nB\nC\n1\n2\n", {"C", "B", "C"}},
        {"one file", "1\nA\n0\n0\n", {"A", "A", "A"}},
        {"current beyond the list", "3\nA\nB\nC\n1\n3\n", {"A", "B", "C", "B"}},
        {"negative loop position", "3\nA\nB\nC\n-1\n0\n", {"A", "B", "C", "A"}},
        {"loop beyond the list", "2\nA\nB\n7\n1\n", {"B", "A", "B"}},
        {"empty", "0\n0\n0\n", {"", ""}},
        {"empty with positions", "0\n4\n9\n", {"", ""}},
    };
    for (const Case& c : cases) {
        TaskList list;
        MemoryText in(c.bytes);
        ASSERT_TRUE(list.Load(in.Get())) << c.what;
        EXPECT_EQ(Next(&list, static_cast<int>(c.handed.size())), c.handed) << c.what;
    }
}

TEST(TaskListTest, SavesItsPositionsAsTheyMoved)
{
    TaskList list;
    // Comment lines stand before the values here, while the other tests load bare values; Load
    // takes both forms.
    MemoryText in("// Tasklist: size, filenames\n3\nA\nB\nC\n// Tasklist loop pos\n1\n// Tasklist current pos\n0\n");
    ASSERT_TRUE(list.Load(in.Get()));
    EXPECT_FALSE(list.IsEmpty());
    // Two turns move the current position from 0 to 2, the only value that differs in the saved
    // text.
    list.GetNext();
    list.GetNext();
    bool ok = false;
    EXPECT_EQ(SavedText([&list](File* file) { return list.Save(file); }, &ok),
              "// Tasklist: size, filenames\n3\nA\nB\nC\n// Tasklist loop pos\n1\n// Tasklist current pos\n2\n");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(TaskList().IsEmpty());
}

TEST(TaskListTest, MissingValuesAreReported)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Each text breaks off one value later in the reading order, except the huge size, which must
    // fail at the first absent name like any other short list.
    const Case cases[] = {
        {"no size", "", "Expected tasklist size"},
        {"a name missing", "2\nA\n", "Expected tasklist string"},
        {"a huge size", "2000000000\nA\n", "Expected tasklist string"},
        {"no loop position", "1\nA\n", "Expected tasklist loop pos"},
        {"no current position", "1\nA\n0\n", "Expected tasklist current pos"},
    };
    for (const Case& c : cases) {
        TaskList list;
        MemoryText in(c.bytes);
        // Starts true, so the check below holds only if the failed load cleared it.
        bool ok = true;
        const std::string console = ConsoleOf([&] { return list.Load(in.Get()); }, &ok);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_NE(console.find(c.message), std::string::npos) << c.what << ": " << console;
    }
}

} // namespace
