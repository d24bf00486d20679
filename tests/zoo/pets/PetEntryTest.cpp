// The stored body of a pet's "add-pet" entry: read and written back as it was, each missing
// field with its message, the localised name, and which entries make a pet, in which stage and
// under which id.
#include "core/files/StringTable.h"
#include "runtime/Engine.h"
#include "support/EngineTesting.h"
#include "support/MemoryText.h"
#include "world/characters/CharacterGameObject.h"
#include "zoo/pets/PetEntry.h"
#include "zoo/pets/PetSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The entry of a rabbit in stage 1, as the writer lays it out, cut into its fields; each
// field's message when the entry ends before it.
struct Field
{
    // One or more whole lines, with their headings and the last line end, so that joining the
    // texts gives a valid entry.
    std::string text;
    const char* missing;
};

// Ends in two counted lists of likings, one by name and one by id; the last pair, 5006 with -3.0,
// is the one the reading test asks for.
const std::string STATS = "// Pet stats\n1.500000\n2.000000\n3.000000\n4.000000\n1\ncharacter\n2.000000\n1\n5006\n-3.000000\n";
const std::string ORIENTATION = "// Translation x, y, z\n4.000000\n0.000000\n-2.500000\n// Rotation x, y, z\n"
                                "0.000000\n90.000000\n0.000000\n";
// A list of one task with both positions at 0, so the first task handed out is the one named here.
const std::string TASKS = "// Tasklist: size, filenames\n1\npet-task-pet2.txt\n// Tasklist loop pos\n0\n"
                          "// Tasklist current pos\n0\n";

// The tests address these fields by index, among them 5 for the current stage, 9 for the state, 11
// and 13 for the two flags, 12 and 14 for what the flags announce. A field put in between shifts
// them all. The three strings used here must be defined above, since globals of one file are built
// in the order of their definitions.
const std::vector<Field> FIELDS = {
    {"// Room ID\n0\n", "Expected room ID for Pet Levwl Worker"},
    {"// num stages\n2\n", "Expected num stages"},
    {"// num meshes this stage\n1\n", "Expected num meshes for stage"},
    {"// meshes follow\negg\n", "Expected mesh name"},
    {"// num meshes this stage\n2\n// meshes follow\nrabbit-arms-1\nrabbit-body-3\n", "Expected num meshes for stage"},
    {"// current stage\n1\n", "Expected current stage"},
    {"// carnivore\n0\n", "Expected carnivore flag"},
    {"// size\n0.800000\n", "Expected size"},
    {STATS, "Failed to load pet stats"},
    {"0\n", "Expected state"},
    {"5001\n", "Expected Pet ID or -1"},
    {"1\n", "Expected Pet has OR flag"},
    {ORIENTATION, "Failed to load last OR for pet"},
    {"1\n", "Expected display name flag for pet"},
    {"Nibbles\n", "Expected pet name"},
    {TASKS, "Failed to load task list for pet"},
};

// Holds the first so many fields: Entry(0) is empty, Entry(5) ends after the meshes of the second
// stage, and without an argument the entry is whole.
std::string Entry(size_t fields = FIELDS.size())
{
    std::string text;
    for (size_t i = 0; i < fields; ++i) {
        text += FIELDS[i].text;
    }
    return text;
}

// The entry with field i replaced.
std::string EntryWith(size_t i, const std::string& field)
{
    // Fields count from 0. The replacement goes in as it stands, so it has to bring its own line
    // end and any heading.
    std::string text;
    for (size_t f = 0; f < FIELDS.size(); ++f) {
        text += f == i ? field : FIELDS[f].text;
    }
    return text;
}

// With fromPet false the entry is written as a stored one; the flag also decides how a failed
// block is named, as the last test shows.
std::string Saved(const PetEntry& entry, bool fromPet = false)
{
    return SavedText([&](File* file) { return entry.Save(file, fromPet); });
}

class PetEntryTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Comes after the base has set up the engine. The ids that ChooseId hands out come from
        // the range in these settings, which one test below narrows.
        ReloadPetSettings();
    }

    // Returns what the entry's own Load returned and catches everything it printed, so even a
    // failing read leaves the test output quiet. A caller that cares for the messages passes
    // console.
    static bool Load(PetEntry* entry, const std::string& text, std::string* console = nullptr)
    {
        MemoryText in(text);
        bool ok = false;
        const std::string lines = ConsoleOf([&] { return entry->Load(in.Get()); }, &ok);
        if (console != nullptr) {
            *console = lines;
        }
        return ok;
    }

    // A plain character and not a pet: for the choice of an id it only matters that the number is
    // taken.
    static void AddObject(int id)
    {
        const RCPtr<CharacterGameObject> object = new CharacterGameObject;
        object->SetId(id);
        Engine::Instance()->AddGameObject(0, 0, object);
    }
};

// The values read are checked one by one first, then the text as a whole, so an error made alike
// in reading and writing cannot cancel itself out.
TEST_F(PetEntryTest, ReadsItsFieldsAndWritesThemBackAsTheyWere)
{
    PetEntry entry;
    ASSERT_TRUE(Load(&entry, Entry()));
    EXPECT_EQ(entry.roomId, 0);
    EXPECT_EQ(entry.stageNames, (std::vector<std::vector<std::string>>{{"egg"}, {"rabbit-arms-1", "rabbit-body-3"}}));
    EXPECT_EQ(entry.currentStage, 1);
    EXPECT_FLOAT_EQ(entry.size, 0.8f);
    EXPECT_FLOAT_EQ(entry.stats->GetLikingForId(5006), -3.0f);
    EXPECT_EQ(entry.petId, 5001);
    EXPECT_EQ(entry.orientation, Orientation(4.0f, 0.0f, -2.5f, 0.0f, 90.0f, 0.0f));
    EXPECT_EQ(entry.name, "Nibbles");
    EXPECT_EQ(entry.taskList->GetNext(), "pet-task-pet2.txt");
    PetEntry again;
    // A second entry is read for the writing, since GetNext was called on the first one's task
    // list and the list's position is part of what is saved.
    ASSERT_TRUE(Load(&again, Entry()));
    EXPECT_EQ(Saved(again), Entry());
}

// Entry(i) holds the fields before i, so field i is the first one that the reader misses; with i =
// 0 it gets an empty text.
TEST_F(PetEntryTest, EachMissingFieldGivesItsMessage)
{
    for (size_t i = 0; i < FIELDS.size(); ++i) {
        PetEntry entry;
        std::string console;
        EXPECT_FALSE(Load(&entry, Entry(i), &console)) << FIELDS[i].missing;
        // The line end is part of what is searched for, so the message must end where the table
        // says and not run on into a longer one.
        EXPECT_NE(console.find(std::string(FIELDS[i].missing) + "\n"), std::string::npos)
            << "cut before field " << i << ":\n" << console;
    }
    // What was read before the missing field stays.
    PetEntry entry;
    // Entry(6) ends just after the current stage; the carnivore flag is what fails.
    EXPECT_FALSE(Load(&entry, Entry(6)));
    EXPECT_EQ(entry.currentStage, 1);
    EXPECT_EQ(entry.stageNames.size(), 2u);
}

TEST_F(PetEntryTest, FlagsDecideWhatFollowsAndWhatIsWritten)
{
    // No orientation, no name: nothing of either is read or written.
    std::string text;
    for (size_t f = 0; f < FIELDS.size(); ++f) {
        // Leaves out the orientation and the name; the line below sets to 0 the flags 11 and 13
        // that announce them. Flag and content must change together, or the reader would take the
        // next field for the missing one.
        if (f == 12 || f == 14) {
            continue;
        }
        text += f == 11 || f == 13 ? "0\n" : FIELDS[f].text;
    }
    PetEntry entry;
    ASSERT_TRUE(Load(&entry, text));
    EXPECT_EQ(entry.hasOrientation, 0);
    // Writing an entry without orientation prints a line even though it succeeds, and the line is
    // checked as well.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Saved(entry), text);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NO ORIENTATION FOR PET!!\n");
}

TEST_F(PetEntryTest, ANameOfTheLanguageFileBecomesItsText)
{
    // The entry in the next lines refers to number 58 of this table by "$$$58".
    Folder().Write("pet-names.txt", "1\n1\n58=Sir Hops\n");
    ASSERT_TRUE(StringTable::Load("pet-names.txt"));
    PetEntry entry;
    ASSERT_TRUE(Load(&entry, EntryWith(14, "$$$58\n")));
    EXPECT_EQ(entry.name, "Sir Hops");
    // The text that was looked up is written and not the reference, so from the first save on the
    // name no longer depends on the language file.
    EXPECT_EQ(Saved(entry), EntryWith(14, "Sir Hops\n"));
}

// A name no player could type is refused where it stands; the rest of the entry still reads, the
// pet unnamed, and is written without it.
TEST_F(PetEntryTest, ANameThatBreaksTheNameRulesIsRefusedWithItsLineAndTheEntryReadsOn)
{
    struct Case
    {
        const char* what;
        std::string name;
    };
    const Case cases[] = {
        {"a sign", "Nib!bles"},
        {"a control byte", "Nib\x01bles"},
        {"bytes above 127", "J\xc3\xb6rg"},
        {"33 letters", std::string(33, 'b')},
    };
    // The name's line: every line before it, counted from 1.
    const std::string before = Entry(14);
    const int line = static_cast<int>(std::count(before.begin(), before.end(), '\n')) + 1;
    std::string unnamed;
    for (size_t f = 0; f < FIELDS.size(); ++f) {
        // What a refused name leaves behind: its flag written as 0 and no name line, which is the
        // same as for a pet that had no name.
        unnamed += f == 13 ? "0\n" : f == 14 ? "" : FIELDS[f].text;
    }
    for (const Case& c : cases) {
        PetEntry entry;
        std::string console;
        // Load still returns true: a bad name costs the pet its name and not the whole entry.
        EXPECT_TRUE(Load(&entry, EntryWith(14, c.name + "\n"), &console)) << c.what;
        EXPECT_NE(console.find("Line " + std::to_string(line) + ": \nRefused a name"), std::string::npos)
            << c.what << ":\n" << console;
        EXPECT_EQ(console.find(c.name), std::string::npos) << c.what << ": the bytes are not echoed";
        EXPECT_EQ(entry.name, "") << c.what;
        // The task list stands behind the name in the entry, so reading it correctly shows that
        // the reader went on from the right line.
        EXPECT_EQ(entry.taskList->GetNext(), "pet-task-pet2.txt") << c.what;
        EXPECT_EQ(Saved(entry), unnamed) << c.what;
    }
    // 32 letters are a name.
    PetEntry longest;
    // The longest name allowed; the refused case above has one letter more.
    ASSERT_TRUE(Load(&longest, EntryWith(14, std::string(32, 'b') + "\n")));
    EXPECT_EQ(longest.name, std::string(32, 'b'));
}

// Such an entry loads without failure, and MakesPet alone says that no pet comes of it. Writing it
// back unchanged keeps the zoo file's entry instead of dropping it.
TEST_F(PetEntryTest, EatenAndEmptyEntriesMakeNoPetAndAreWrittenAsRead)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::string console;
    };
    // The first two cases change the state, field 9, to 9 or 2. The third sets the number of
    // stages to 0 and must then leave out fields 1 to 4 as well, so it goes on with what follows
    // Entry(5), the current stage.
    const Case cases[] = {
        {"being eaten", EntryWith(9, "9\n"), ""},
        {"dead", EntryWith(9, "2\n"), ""},
        {"no stages",
         FIELDS[0].text + "// num stages\n0\n" + Entry().substr(Entry(5).size()),
         "Pet entry has no stages\n"},
    };
    for (const Case& c : cases) {
        PetEntry entry;
        ASSERT_TRUE(Load(&entry, c.text)) << c.what;
        // Starts as true, so that the false checked below can only come from MakesPet.
        bool makes = true;
        EXPECT_EQ(ConsoleOf([&] { return entry.MakesPet(); }, &makes), c.console) << c.what;
        EXPECT_FALSE(makes) << c.what;
        EXPECT_EQ(Saved(entry), c.text) << c.what;
    }
    PetEntry alive;
    // The unchanged entry is the counterpart: it differs from the first two cases in its state
    // alone.
    ASSERT_TRUE(Load(&alive, Entry()));
    EXPECT_TRUE(alive.MakesPet());
}

TEST_F(PetEntryTest, AStageOutsideTheListIsBroughtIntoIt)
{
    struct Case
    {
        int stored;
        int start;
        // Whether a message about the stage is expected.
        bool line;
    };
    // With two stages 0 and 1 are good and pass silently. 2 and 57 are brought down to 1, the last
    // stage, -1 is brought up to 0, and these three print the message.
    for (const Case& c : {Case{0, 0, false}, Case{1, 1, false}, Case{2, 1, true}, Case{57, 1, true}, Case{-1, 0, true}}) {
        PetEntry entry;
        ASSERT_TRUE(Load(&entry, EntryWith(5, "// current stage\n" + std::to_string(c.stored) + "\n")));
        testing::internal::CaptureStdout();
        EXPECT_EQ(entry.GetStartStage(), c.start) << c.stored;
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(console.find("is not one of its 2 stages") != std::string::npos, c.line) << c.stored << ": " << console;
    }
}

TEST_F(PetEntryTest, AnEntryWithoutIdTakesTheFirstFreeOneOfThePets)
{
    PetEntry entry;
    // Nothing is taken yet, so this is the low end of the range.
    EXPECT_EQ(entry.ChooseId(), 5000);
    AddObject(5000);
    AddObject(5002);
    // 5000 and 5002 are taken: the gap between them is filled before the range goes on.
    EXPECT_EQ(entry.ChooseId(), 5001);
    entry.petId = 5002;
    // An id the entry already has is kept as it is, even though an object now holds 5002; the
    // search is for entries without one.
    EXPECT_EQ(entry.ChooseId(), 5002);
}

TEST_F(PetEntryTest, AFullRangeGivesNoId)
{
    // Both ends belong to the range, so two objects fill it. The new numbers count after the
    // reload in the next line.
    LoadSettings("lower-pet 7\nupper-pet 8\n");
    ReloadPetSettings();
    AddObject(7);
    AddObject(8);
    PetEntry entry;
    bool chosen = true;
    // Neither the 0 of a failure nor an id of the range, so the check below sees whether ChooseId
    // really gave its answer.
    int id = -1;
    const std::string console = ConsoleOf([&] { id = entry.ChooseId(); return id != 0; }, &chosen);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(console, "No free id for pet\n");
    // The failed search leaves the entry without an id, so it can be asked again later.
    EXPECT_EQ(entry.petId, -1);
}

TEST_F(PetEntryTest, ALivePetsFailedBlocksAreNamedAsItsOwn)
{
    PetEntry entry;
    ASSERT_TRUE(Load(&entry, Entry()));
    File file(false, File::IMPL_MEM);
    // A file that is not open fails every write.
    bool ok = true;
    // The save gets as far as the stats block although this file takes nothing, and then reports
    // that block; the flag picks the wording, for a live pet here and for a stored entry below.
    const std::string live = ConsoleOf([&] { return entry.Save(&file, true); }, &ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(live.find("Failed to save stats for pet"), std::string::npos) << live;
    const std::string stored = ConsoleOf([&] { return entry.Save(&file, false); }, &ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(stored.find("Failed to save (static) pet stats"), std::string::npos) << stored;
}

} // namespace
