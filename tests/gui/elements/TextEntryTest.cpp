/*
 * Drives a text entry with key presses, arrows and pastes, and checks the text, the cursor, the
 * refused characters and what is drawn. The fixture writes small letter and cursor files and
 * installs a recording renderer, so widths are known and drawing can be read back as a list of
 * calls. Most tests pass through Run, which sets the limit before loading, because loading is
 * where the limit takes effect, and then empties the entry. Tests that look at drawing clear the
 * recorder first, so that earlier calls are not counted.
 */
#include "gui/elements/TextEntry.h"

#include "core/maths/Colour.h"
#include "render/gl/TovuGL.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "support/LetterFixtures.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Negative, so that they cannot collide with a virtual-key code in the same field.
enum { LEFT = -1, RIGHT = -2, PASTE = -3 };

// One input of a case: a key press (a virtual-key code), an arrow press, or a paste.
struct Input
{
    int key;
    // Read only when the key is PASTE; the other inputs leave it empty.
    std::string pasted;
};

class TextEntryTest : public LetterTest
{
protected:
    void SetUp() override
    {
        LetterTest::SetUp();
        RegisterDefaultSettings();
        gl = RecordingGL::Install();
        // Each letter is 0.5 wide, which the width and position tests count on: three letters make
        // 1.5. Characters such as J or 1 get no file here, yet the cases below expect them in the
        // text all the same.
        for (const char* key : {"a", "b", "c", "x", "y", "space"}) {
            WriteLetter(key, 0.5f);
        }
        LeafSpec bar;
        bar.vertices = WallSquare();
        Write("cursor.comp", CompFile({{WriteLeaf("cursor", bar), {0, 0, 0, 0, 0, 0}}}));
        Engine::Instance()->SetConfigValue("enter-text-max", "9");
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the renderer is taken out before the base fixture goes. The
        // member still holds its own reference to the recorder.
        TovuGL::SetImpl(nullptr);
        LetterTest::TearDown();
    }

    // Loads an entry with the limit setting, then gives it the inputs; the characters refused,
    // for room and as no name's.
    TextEntry::Refused Run(TextEntry* entry, const char* limit, const std::vector<Input>& inputs)
    {
        Engine::Instance()->SetConfigValue("enter-text-max", limit);
        EXPECT_TRUE(entry->Load());
        entry->SetText("", 0);
        // Sums over the whole run. A paste reports its own counts, while a key adds at most one to
        // either of them.
        TextEntry::Refused refused;
        ConsoleLines([&] {
            for (const Input& input : inputs) {
                if (input.key == LEFT) {
                    entry->OnLeftKey(true);
                } else if (input.key == RIGHT) {
                    entry->OnRightKey(true);
                } else if (input.key == PASTE) {
                    const TextEntry::Refused pasted = entry->Paste(input.pasted);
                    refused.full += pasted.full;
                    refused.notKept += pasted.notKept;
                } else {
                    const int answer = entry->OnKey(input.key, true);
                    refused.full += answer == TextEntry::KEY_FULL ? 1 : 0;
                    refused.notKept += answer == TextEntry::KEY_NOT_KEPT ? 1 : 0;
                }
            }
        });
        return refused;
    }

    RCPtr<RecordingGL> gl;
};

// The moves of the line's own matrix, not those inside the letters.
std::vector<std::vector<float>> LineMoves(const RecordingGL& gl)
{
    std::vector<std::vector<float>> moves;
    int depth = 0;
    for (const RecordingGL::Call& call : gl.Calls()) {
        // A push counts before the moves that follow it, so the line's own moves are seen at depth
        // 1 and those within a letter's nested push at 2 or more.
        depth += call.name == "PushMatrix" ? 1 : call.name == "PopMatrix" ? -1 : 0;
        if (call.name == "Translate" && depth == 1) {
            moves.push_back(call.args);
        }
    }
    return moves;
}

// Each character serves directly as a key code, which fits capitals, digits and the blank. Small
// letters would not do: 'a' is 97, a keypad key's code.
std::vector<Input> Keys(const std::string& keys)
{
    std::vector<Input> inputs;
    for (const char c : keys) {
        inputs.push_back({c, ""});
    }
    return inputs;
}

// Works on its own copy of the first list, so sequences can be joined inside a table row.
std::vector<Input> Then(std::vector<Input> inputs, const std::vector<Input>& more)
{
    inputs.insert(inputs.end(), more.begin(), more.end());
    return inputs;
}

} // namespace

TEST_F(TextEntryTest, KeysArrowsAndPastes)
{
    struct Case
    {
        const char* what;
        const char* limit;
        std::vector<Input> inputs;
        std::string text;
        int cursor;
        int full;
        int notKept;
    };
    const std::string twelve = "AAAAAAAAAAAA";
    // A limit of 9 leaves room for 10 characters, so a paste of 15 keeps 10 and reports 5 as full;
    // at the longest name, 32, a paste of 40 reports 8. Refused characters are counted, not bytes:
    // in "a/b\r\n..c\x01\xc3\xa9" the slash, two dots, the control character and the two-byte
    // letter make 5, and the line break counts for nothing. The literal after \x91 is split
    // because the 'a' following it would be read as another hex digit.
    const std::vector<Case> cases = {
        {"insert before the cursor", "9", Then(Keys("AB"), {{LEFT, ""}, {'C', ""}}), "ACB", 2, 0, 0},
        {"the eleventh key is refused", "9", Keys("AAAAAAAAAAB"), "AAAAAAAAAA", 10, 1, 0},
        {"a long paste is cut at the limit and says how much", "9", {{PASTE, "abcabcabcabcabc"}}, "ABCABCABCA", 10, 5,
         0},
        {"a name of 40 pasted", "9", {{PASTE, std::string(40, 'b')}}, std::string(10, 'B'), 10, 30, 0},
        {"a negative limit keeps to the longest name", "-1", {{PASTE, std::string(40, 'a')}},
         std::string(32, 'A'), 32, 8, 0},
        {"a huge limit keeps to the longest name", "1e30", Keys(twelve + twelve + twelve),
         std::string(32, 'A'), 32, 4, 0},
        {"a limit that is no number keeps to the longest name", "nan", Keys(twelve + twelve + twelve),
         std::string(32, 'A'), 32, 4, 0},
        {"backspace at the start", "9", Then(Keys("AB"), {{LEFT, ""}, {LEFT, ""}, {8, ""}}), "AB", 0, 0, 0},
        {"backspace removes before the cursor", "9", Then(Keys("ABC"), {{LEFT, ""}, {8, ""}}), "AC", 1, 0, 0},
        {"left at the start", "9", {{LEFT, ""}, {'A', ""}}, "A", 1, 0, 0},
        {"right at the end", "9", Then(Keys("AB"), {{RIGHT, ""}}), "AB", 2, 0, 0},
        {"keypad keys are told as no name's, function keys type nothing", "9",
         {{96, ""}, {101, ""}, {105, ""}, {106, ""}, {111, ""}, {112, ""}, {123, ""}, {27, ""}}, "", 0, 0, 5},
        {"digits and blanks", "9", Keys("1 2"), "1 2", 3, 0, 0},
        {"a paste at the cursor, in capitals as typed", "9", Then(Keys("AB"), {{LEFT, ""}, {PASTE, "xy"}}), "AXYB", 3,
         0, 0},
        {"a paste refuses what is no name's, a line break aside", "9", {{PASTE, "a/b\r\n..c\x01\xc3\xa9"}}, "ABC", 3, 0,
         5},
        {"letters beyond A to Z are refused, each once", "9", {{PASTE, "J\xc3\xb6rg \xc3\x91" "and\xc3\xba"}}, "JRG AND",
         7, 0, 3},
        {"keys of punctuation and of other letters", "9", Then(Keys("A"), {{186, ""}, {222, ""}, {223, ""}}), "A", 1, 0,
         3},
    };
    for (const Case& c : cases) {
        // A new entry for each row, so neither text nor cursor carries over.
        TextEntry entry;
        const TextEntry::Refused refused = Run(&entry, c.limit, c.inputs);
        EXPECT_EQ(refused.full, c.full) << c.what;
        EXPECT_EQ(refused.notKept, c.notKept) << c.what;
        EXPECT_EQ(entry.GetText(), c.text) << c.what;
        EXPECT_EQ(entry.GetCursor(), c.cursor) << c.what;
    }
}

// The keys that type a sign or a keypad character are refused as such, so that a screen can say
// so; keys that type nothing are no refusal.
TEST_F(TextEntryTest, KeysThatTypeWhatNoNameHoldsAreRefused)
{
    struct Case
    {
        int key;
        int answer;
    };
    const Case cases[] = {
        {96, TextEntry::KEY_NOT_KEPT},  {105, TextEntry::KEY_NOT_KEPT}, {106, TextEntry::KEY_NOT_KEPT},
        {111, TextEntry::KEY_NOT_KEPT}, {186, TextEntry::KEY_NOT_KEPT}, {189, TextEntry::KEY_NOT_KEPT},
        {192, TextEntry::KEY_NOT_KEPT}, {219, TextEntry::KEY_NOT_KEPT}, {222, TextEntry::KEY_NOT_KEPT}, {223, TextEntry::KEY_NOT_KEPT},
        {16, TextEntry::KEY_EDITED},   {9, TextEntry::KEY_EDITED},    {27, TextEntry::KEY_EDITED},
        {112, TextEntry::KEY_EDITED},  {'A', TextEntry::KEY_EDITED},  {8, TextEntry::KEY_EDITED},
    };
    for (const Case& c : cases) {
        TextEntry entry;
        Run(&entry, "9", Keys("AB"));
        EXPECT_EQ(entry.OnKey(c.key, true), c.answer) << c.key;
        // Only the first two characters are compared, because 'A' is appended and gives "ABA".
        // Backspace, key 8, leaves just "A".
        EXPECT_EQ(entry.GetText().substr(0, 2), c.key == 8 ? "A" : "AB") << c.key;
        EXPECT_EQ(entry.OnKey(c.key, false), TextEntry::KEY_NONE) << c.key;
    }
}

TEST_F(TextEntryTest, ReleasesDoNothingAndEnterAsksToFinish)
{
    TextEntry entry;
    Run(&entry, "9", Keys("AB"));
    gl->Clear();
    // Letter, backspace, both enter codes and the blank. The cursor still at 2 afterwards shows
    // that none of the releases typed or removed anything.
    for (const int key : {int('C'), 8, 13, 10, 32}) {
        EXPECT_EQ(entry.OnKey(key, false), TextEntry::KEY_NONE) << key;
    }
    entry.OnLeftKey(false);
    EXPECT_EQ(entry.GetCursor(), 2);
    EXPECT_EQ(entry.OnKey(13, true), TextEntry::KEY_FINISH);
    EXPECT_EQ(entry.OnKey(10, true), TextEntry::KEY_FINISH);
    EXPECT_EQ(entry.GetText(), "AB");
    // Finishing is only an answer to the caller: the entry keeps its text and goes on taking keys.
    EXPECT_EQ(entry.OnKey('C', true), TextEntry::KEY_EDITED);
    EXPECT_EQ(entry.GetText(), "ABC");
}

TEST_F(TextEntryTest, LoadFailsWithoutALimitOrACursor)
{
    TextEntry entry;
    // A limit of 0.7 makes loading fail, unlike the negative and non-numeric limits in the table
    // above, which load with the longest name's room.
    Engine::Instance()->SetConfigValue("enter-text-max", "0.7");
    EXPECT_FALSE(entry.Load());
    Engine::Instance()->SetConfigValue("enter-text-max", "9");
    Engine::Instance()->SetConfigValue("cursor_solid", "no-cursor.comp");
    ConsoleLines([&] { EXPECT_FALSE(entry.Load()); });
    Engine::Instance()->SetConfigValue("cursor_solid", "cursor.comp");
    // The same entry loads once both settings are good, so a failed load does not spoil it. Its
    // capacity is the limit plus one.
    EXPECT_TRUE(entry.Load());
    EXPECT_EQ(entry.GetCapacity(), 10);
}

TEST_F(TextEntryTest, LettersTakeTheColourCycleAcrossTheCursor)
{
    TextEntry entry;
    // Three steps left from the end put the cursor at 3, so "ABC" lies before it and " AB" after
    // it. The blank counts as a letter here, both for its colour and for its width.
    Run(&entry, "9", Then(Keys("ABC AB"), {{LEFT, ""}, {LEFT, ""}, {LEFT, ""}}));
    const Colour list[] = {Colour(1.0f, 1.0f, 0.2f, 1.0f), Colour(1.0f, 0.5f, 0.3f, 1.0f),
                           Colour(0.9f, 1.0f, 0.5f, 1.0f)};
    std::vector<Colour> drawn = DrawnColours(gl.GetPtr(), *entry.GetTextBeforeCursor());
    const std::vector<Colour> after = DrawnColours(gl.GetPtr(), *entry.GetTextAfterCursor());
    EXPECT_EQ(drawn.size(), 3u);
    drawn.insert(drawn.end(), after.begin(), after.end());
    ASSERT_EQ(drawn.size(), 6u);
    for (size_t k = 0; k < drawn.size(); ++k) {
        // The cycle begins at the second colour: letter 0 takes list[1], letter 1 list[2], letter
        // 2 list[0], and the blank at 3 is back at list[1].
        const Colour& want = list[(k + 1) % 3];
        EXPECT_TRUE(drawn[k].r == want.r && drawn[k].g == want.g && drawn[k].b == want.b && drawn[k].a == want.a)
            << "letter " << k;
    }
    EXPECT_FLOAT_EQ(entry.GetWidthBeforeCursor(), 1.5f);
    EXPECT_FLOAT_EQ(entry.GetTotalWidth(), 3.0f);
}

TEST_F(TextEntryTest, TheLineIsCentredAndMovedBackWithTheCursorAfterTheFirstPart)
{
    TextEntry entry;
    Run(&entry, "9", Then(Keys("AB"), {{LEFT, ""}}));
    gl->Clear();
    entry.DrawText();
    const std::vector<std::vector<float>> moves = LineMoves(*gl);
    ASSERT_EQ(moves.size(), 2u);
    // The line is 1.0 wide with 0.5 before the cursor. It starts half its width and a further 0.25
    // to the left, at -0.75; the second part then moves on by the first part's 0.5 plus 0.25.
    // These values are exact in binary, so the matcher can compare them without a tolerance.
    EXPECT_THAT(moves[0], testing::ElementsAre(-0.5f * 1.0f - 0.25f, 0.0f, -1.0f));
    EXPECT_THAT(moves[1], testing::ElementsAre(0.5f + 0.25f, 0.0f, 0.0f));
    gl->Clear();
    // With 0 as its first argument the line starts at -0.5, half its width. The -4 comes back as
    // the depth, and the 0.5 is added to the width before the cursor, making the second move 1.0.
    entry.DrawLine(0.0f, -4.0f, 0.5f);
    const std::vector<std::vector<float>> edit = LineMoves(*gl);
    ASSERT_EQ(edit.size(), 2u);
    EXPECT_THAT(edit[0], testing::ElementsAre(-0.5f, 0.0f, -4.0f));
    EXPECT_THAT(edit[1], testing::ElementsAre(1.0f, 0.0f, 0.0f));
}

TEST_F(TextEntryTest, TheCursorFadesOverOneSecondOfGameTime)
{
    TextEntry entry;
    Run(&entry, "9", {});
    Engine* engine = Engine::Instance();
    engine->SetTime(0.0);
    // Drawn once at time 0, so that the fade has a starting point before the steps are measured.
    entry.DrawCursor();
    float last = -1.0f;
    bool wrapped = false;
    // Forty steps of 0.03 reach 1.2 seconds, enough to pass the end of a one-second fade once.
    for (int frame = 0; frame < 40; ++frame) {
        engine->SetTime(0.03 * (frame + 1));
        gl->Clear();
        entry.DrawCursor();
        const std::vector<RecordingGL::Call> colours = gl->Named("SetColour");
        ASSERT_FALSE(colours.empty());
        const float alpha = colours.front().args[3];
        EXPECT_GE(alpha, 0.0f);
        EXPECT_LE(alpha, 1.0f);
        // A rise in alpha can only be the restart, and it must come back at exactly 1 without
        // carrying over the time past the second. In the other frames alpha falls by the 0.03 that
        // went by. The -1 in last marks that there is no earlier frame to compare with.
        if (last >= 0.0f && alpha > last) {
            wrapped = true;
            EXPECT_FLOAT_EQ(alpha, 1.0f);
        } else if (last >= 0.0f) {
            EXPECT_NEAR(last - alpha, 0.03f, 1e-4f);
        }
        last = alpha;
    }
    // Without this, a cursor that only faded and never restarted could pass.
    EXPECT_TRUE(wrapped);
}
