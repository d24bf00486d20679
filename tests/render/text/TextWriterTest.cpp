/*
 * Checks text printing, the stored console lines, wrapping and font list loading by reading back
 * recorded GL calls instead of pixels. The base fixture installs the recorder, gives a generated
 * font to a writer and then empties the record, so a test starts with no calls counted. Positions
 * are expected in world units: column x lies at x * 0.25 - 3.1 and row y at 1.8 - y * 0.25. The
 * derived fixture reuses that set-up to run the font manager on lists written to the temporary
 * folder.
 */
#include "support/RecordingGL.h"
#include "support/TempDir.h"
#include "support/TestFont.h"
#include "support/TestRenderContext.h"

#include "core/files/File.h"
#include "render/text/Font.h"
#include "render/text/FontManager.h"
#include "render/text/TextWriter.h"
#include "render/gl/TovuGL.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;
using testing::HasSubstr;

namespace
{

class TextWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        File::SetRoot(dir.Path().string(), "/");
        gl = RecordingGL::Install();
        font = MakeTestFont(dir, "console");
        // A fatal failure here makes gtest skip the test body, so no test runs with a null font.
        ASSERT_TRUE(font);
        writer.SetFont(font.GetPtr());
        // Drops whatever making the font recorded; the tests compare absolute counts and indexes
        // from zero.
        gl->Clear();
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so the recorder is uninstalled while gl still
        // holds it.
        TovuGL::SetImpl(nullptr);
        File::SetRoot("", "");
    }

    // The first Translate of each Font::Print: the pen's start.
    std::vector<std::vector<float>> PenStarts() const
    {
        std::vector<std::vector<float>> starts;
        bool inPrint = false;
        for (const RecordingGL::Call& call : gl->Calls()) {
            if (call.name == "UseTexture") {
                inPrint = false;
            } else if (call.name == "PushAttrib" && call.args[0] == 3) {
                // Arms the search for one Translate. Once that is stored the flag drops, so the
                // moves between letters and the shadow's 0.01 shift are not taken for a pen start.
                inPrint = true;
            } else if (inPrint && call.name == "Translate") {
                starts.push_back(call.args);
                inPrint = false;
            }
        }
        return starts;
    }

    TempDir dir;
    RCPtr<RecordingGL> gl;
    RCPtr<Font> font;
    TextWriter writer;
    TestRenderContext context;
    // Declared last because it takes the address of context: it is built after context and
    // destroyed before it.
    ScopedRenderContext installed{&context};
};

TEST_F(TextWriterTest, ConsoleKeepsTheLastSixteenLines)
{
    for (int i = 1; i <= 17; ++i) {
        writer.AddLine("line " + std::to_string(i));
    }
    ASSERT_EQ(writer.GetLines().size(), 16u);
    EXPECT_EQ(writer.GetLines().front(), "line 2");
    EXPECT_EQ(writer.GetLines().back(), "line 17");
    writer.Clear();
    EXPECT_TRUE(writer.GetLines().empty());
}

TEST_F(TextWriterTest, DropShadowDrawsABlackCopyFirst)
{
    writer.Print(1.0f, 2.0f, "12");
    const std::vector<std::string> outline = gl->NamesExcept(
        {"PushMatrix", "PopMatrix", "GetMatrix", "SetTextureMode", "DrawQuad", "UseTexture", "Disable"});
    const std::vector<std::string> expected = {
        "PushAttrib", "SetBlendFunc", "Enable",                 // blending for the text
        "SetColour",                                            // black
        "PushAttrib", "Translate", "Translate", "Translate", "PopAttrib", // shadow copy
        "SetColour",                                            // the colour before
        "Translate",                                            // 0.01 up and right
        "PushAttrib", "Translate", "Translate", "Translate", "PopAttrib", // the text
        "PopAttrib"};
    EXPECT_EQ(outline, expected);
    const auto colours = gl->Named("SetColour");
    EXPECT_EQ(colours[0].args, (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(colours[1].args, (std::vector<float>{1, 1, 1, 1}));
    // Index 3 is the shift between the two copies: 0 to 2 belong to the shadow, one for the pen
    // and one for each of the two characters. Two characters in two copies also give the four
    // quads below.
    const auto translates = gl->Named("Translate");
    EXPECT_EQ(translates[3].args, (std::vector<float>{0.01f, 0.01f, 0.0f}));
    EXPECT_EQ(gl->Count("DrawQuad"), 4);
    EXPECT_EQ(TovuGL::GetAttribDepth(), 0);
}

TEST_F(TextWriterTest, WithoutShadowTheTextIsDrawnOnceAndColoursAreLeftAlone)
{
    writer.SetDropShadow(false);
    const int coloursBefore = context.colourDepth;
    writer.Print(0.0f, 0.0f, "123");
    EXPECT_EQ(gl->Count("DrawQuad"), 3);
    EXPECT_EQ(gl->Count("SetColour"), 0);
    EXPECT_EQ(context.colourDepth, coloursBefore);
}

// Centred by the font that draws it at its size: four characters of 0.26 a unit at size 1 span
// 4 x 0.26 x 4 cells, half of them left of column 12; at size 2 twice that.
TEST_F(TextWriterTest, PrintCentreMeasuresWithTheFontThatDrawsItAtItsSize)
{
    // With the shadow on, each print would run twice and PenStarts would return two entries for
    // it.
    writer.SetDropShadow(false);
    RCPtr<Font> big = MakeTestFont(dir, "big", 2.0f);
    ASSERT_TRUE(big);
    gl->Clear();
    writer.PrintCentre(3.0f, "");
    writer.PrintCentre(3.0f, "abcd");
    writer.PrintCentre(3.0f, "abcd", big.GetPtr());
    // The default font at size 2: measured once at that size, not scaled by it again.
    font->SetSize(2.0f);
    // The half width is 2 * 4 * 0.26 * 2 = 4.16 columns, so the pen starts at column 7.84, or
    // -1.14 units. Applying the size twice would give column 3.68 instead.
    writer.PrintCentre(3.0f, "abcd");
    font->SetSize(1.0f);
    const auto starts = PenStarts();
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_FLOAT_EQ(starts[0][0], 12 * 0.25f - 3.1f) << "an empty text starts at column 12";
    EXPECT_FLOAT_EQ(starts[1][0], (12 - 2 * 4 * 0.26f) * 0.25f - 3.1f);
    EXPECT_FLOAT_EQ(starts[2][0], (12 - 2 * 4 * 0.26f * 2) * 0.25f - 3.1f);
    EXPECT_FLOAT_EQ(starts[3][0], (12 - 2 * 4 * 0.26f * 2) * 0.25f - 3.1f);
    EXPECT_FLOAT_EQ(starts[0][1], 1.8f - 3 * 0.25f);
}

TEST_F(TextWriterTest, LinesAreDrawnOneRowEach)
{
    writer.SetDropShadow(false);
    writer.AddLine("first");
    writer.AddLine("second");
    writer.DrawLines();
    const auto starts = PenStarts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_FLOAT_EQ(starts[0][1], 1.8f);
    EXPECT_FLOAT_EQ(starts[1][1], 1.55f);
    EXPECT_FLOAT_EQ(starts[1][0], -3.1f);
}

TEST_F(TextWriterTest, ALineWiderThanTheScreenRunsOnBelowAndTheNextFollowsIt)
{
    writer.SetDropShadow(false);
    writer.AddLine(std::string(30, 'x'));
    writer.AddLine("second");
    // At 0.26 * 4 = 1.04 columns a letter, thirty letters need 31.2 of the 24 columns and so take
    // rows 0 and 1. "second" goes to row 2, which leaves row 3 as the next free one.
    EXPECT_FLOAT_EQ(writer.DrawLines(), 3.0f) << "the row after the lines";
    const auto starts = PenStarts();
    ASSERT_EQ(starts.size(), 3u);
    for (size_t row = 0; row < starts.size(); ++row) {
        EXPECT_FLOAT_EQ(starts[row][0], -3.1f) << row;
        EXPECT_FLOAT_EQ(starts[row][1], 1.8f - 0.25f * static_cast<float>(row)) << row;
    }
}

TEST_F(TextWriterTest, NoFontDrawsNothing)
{
    // A separate writer that never gets a font, since SetUp has already given one to the fixture's
    // writer.
    TextWriter bare;
    bare.PrintNoShadow(0, 0, "text");
    EXPECT_FLOAT_EQ(bare.GetTextWidth("text"), 0.0f);
    EXPECT_EQ(gl->Count("DrawQuad"), 0);
}

class FontManagerTest : public TextWriterTest
{
protected:
    bool LoadList(const std::string& list, std::string* output)
    {
        dir.Write("fonts-list.txt", list);
        context.settings["fonts"] = "fonts-list.txt";
        // gtest allows one stdout capture at a time, so it must be closed before this method
        // returns; BadListsFail calls it once per case.
        testing::internal::CaptureStdout();
        const bool ok = FontManager::Instance()->Load();
        *output = testing::internal::GetCapturedStdout();
        return ok;
    }
};

TEST_F(FontManagerTest, FirstFontBecomesTheConsoleFont)
{
    std::string output;
    // A list holds a first number, the count of fonts, then a name and a body for each font.
    const std::string list = "11\n2\nlist-one\n" + TestFontBody(dir, "list-one") + "list-two\n" +
                             TestFontBody(dir, "list-two", 2.0f);
    ASSERT_TRUE(LoadList(list, &output));
    Font* one = FontManager::Instance()->GetFont("list-one");
    Font* two = FontManager::Instance()->GetFont("list-two");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_FLOAT_EQ(two->GetSize(), 2.0f);
    // This is the context's own writer, not the fixture's, which already had a font from SetUp.
    EXPECT_EQ(context.writer.GetFont(), one);
    EXPECT_EQ(FontManager::Instance()->GetFont("not listed"), nullptr);
}

TEST_F(FontManagerTest, BadListsFail)
{
    // Each list stops one step later than the last: a count of zero, no count, a count without a
    // name, and a name whose body is cut short.
    const struct
    {
        std::string list;
        const char* message;
    } cases[] = {
        {"11\n0\n", "FONT MANAGER: no fonts found!\n"},
        {"11\n", "Expected number of fonts."},
        {"11\n1\n", "Expected font name."},
        {"11\n1\nbroken\n1\n", "Failed to load font info."},
    };
    for (const auto& c : cases) {
        std::string output;
        EXPECT_FALSE(LoadList(c.list, &output)) << c.list;
        EXPECT_THAT(output, HasSubstr(c.message)) << c.list;
    }
}

TEST_F(FontManagerTest, LaterFailureKeepsTheFontsLoadedBefore)
{
    std::string output;
    // The count promises two fonts, but the body of "lost" ends after its first number, so loading
    // fails once "kept" is complete.
    const std::string list = "11\n2\nkept\n" + TestFontBody(dir, "kept") + "lost\n1\n";
    EXPECT_FALSE(LoadList(list, &output));
    EXPECT_NE(FontManager::Instance()->GetFont("kept"), nullptr);
    EXPECT_EQ(FontManager::Instance()->GetFont("lost"), nullptr);
}

} // namespace

// A notice longer than the screen is broken at blanks into lines that each fit the screen's 24
// columns, measured at the font's size; a word wider than that keeps a line of its own.
TEST_F(TextWriterTest, ATextIsWrappedAtBlanksToTheScreensWidth)
{
    struct Case
    {
        const char* what;
        std::string text;
        float size;
        std::vector<std::string> lines;
    };
    const std::string longWord(30, 'x');
    // At size 1 four words with blanks are 19 characters, 19.76 columns; a fifth would make 24
    // characters and 24.96 columns, past the 24. Empty text still gives one empty line, and the
    // last 8 letters of a cut word share their line with the word that follows.
    const Case cases[] = {
        {"nothing", "", 1.0f, {""}},
        {"one short line", "a b", 1.0f, {"a b"}},
        {"four words to a line", "abcd abcd abcd abcd abcd abcd", 1.0f, {"abcd abcd abcd abcd", "abcd abcd"}},
        // Twenty-two of the test font's letters fill the screen: a folder's path runs on below.
        {"a word wider than the screen is cut where the screen ends", "ab " + longWord + " cd", 1.0f,
         {"ab", longWord.substr(0, 22), longWord.substr(22) + " cd"}},
        {"twice the size", "abcd abcd abcd", 2.0f, {"abcd abcd", "abcd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The size is changed on the font the writer already holds, so wrapping has to read it at
        // the time of the call.
        font->SetSize(c.size);
        EXPECT_EQ(writer.WrapToScreen(c.text), c.lines);
        font->SetSize(1.0f);
    }
}
