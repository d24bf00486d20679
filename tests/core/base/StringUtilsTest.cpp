/*
 * Fixes the exact results of the text helpers, mostly through tables of input and expected output,
 * with weight on the edges: empty text, missing separators, numbers out of range and bytes outside
 * ASCII. The number tables run each text through both the To and the Parse form, which must agree
 * on the value. The last test captures standard output to check how an error message is written to
 * the console.
 */
#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cfloat>

using namespace Tovu;

TEST(StringUtils, TrimRemovesBlanksAndLineEndsButKeepsTabs)
{
    struct Case { std::string in; std::string out; };
    const Case cases[] = {
        {"   a\r\n", "a"},
        {"\ta ", "\ta"},
        {" \r\n ", ""},
        {"", ""},
        {"a b", "a b"},
        {"\r\n x\t y \r", "x\t y"},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        // Trim changes the string in place and returns its new length, so both are checked.
        EXPECT_EQ(Trim(&s), static_cast<int>(c.out.size())) << c.in;
        EXPECT_EQ(s, c.out);
    }
}

TEST(StringUtils, PathsAndExtensions)
{
    // Slash and backslash both separate, and the last of either kind decides.
    EXPECT_EQ(StripPath("a/b\\c/d.txt"), "d.txt");
    EXPECT_EQ(StripPath("a\\b/c"), "c");
    EXPECT_EQ(StripPath("plain"), "plain");
    // The second argument is a set of characters, not a sequence: the cut comes after the
    // underscore, though "-_" never occurs in the text.
    EXPECT_EQ(StripAfterLastOf("x-y_z", "-_"), "z");
    EXPECT_EQ(GetFileExt("model.leaf.b"), "b");
    EXPECT_EQ(GetFileExt("name."), "");
    EXPECT_EQ(GetFileExt("none"), "");
}

TEST(StringUtils, Split)
{
    struct Case { std::string text; std::vector<std::string> pieces; };
    // Each separator adds one piece, even an empty one, so "a--b" gives three and the empty text
    // gives one empty piece.
    const Case cases[] = {
        {"", {""}},
        {"a-b-c", {"a", "b", "c"}},
        {"a-", {"a", ""}},
        {"a--b", {"a", "", "b"}},
        {"-", {"", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Split(c.text, '-'), c.pieces) << c.text;
    }
}

TEST(StringUtils, Contains)
{
    EXPECT_TRUE(Contains("", ""));
    EXPECT_TRUE(Contains("abc", ""));
    EXPECT_TRUE(Contains("abc", "bc"));
    EXPECT_FALSE(Contains("ab", "abc"));
}

TEST(StringUtils, Formatting)
{
    EXPECT_EQ(ToString(3.14159f, 2), "3.14");
    EXPECT_EQ(ToString(1.0f), "1.000000");
    EXPECT_EQ(ToString(-0.5f), "-0.500000");
    // Six decimals are the default, and 0.0000004 rounds down to zero at that width.
    EXPECT_EQ(ToString(4e-7f), "0.000000");
    EXPECT_EQ(ToString(-7), "-7");
    // Above INT_MAX, so it would come out negative if it went through int.
    EXPECT_EQ(ToString(4000000000u), "4000000000");
    // FLT_MAX has 39 digits before the point, so this also needs room for a long text.
    EXPECT_EQ(ToString(FLT_MAX).substr(0, 6), "340282");
}

TEST(StringUtils, ReplaceEndsEvenWhenItCannotMakeProgress)
{
    EXPECT_EQ(Replace("a--b--c", "--", ""), "abc");
    // A removal that joins two halves of a new occurrence removes that one too.
    EXPECT_EQ(Replace("aabb", "ab", ""), "");
    // An empty search text matches everywhere, and "bb" contains the "b" it replaces; repeating
    // until nothing matches would never end for either.
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("abc", "b", "bb"), "abc");
}

TEST(StringUtils, ToLowerTakesBytesAboveAscii)
{
    // Bytes above 127 are negative as char; passing them to tolower as they are is undefined.
    const std::string text = "A\xC4\xFF" "Z";
    EXPECT_EQ(ToLower(text), "a\xC4\xFF" "z");
}

TEST(StringUtils, NumbersAreReadAsDecimalPrefixesAndClamped)
{
    // number: whether the text holds a number at all (Parse*'s answer).
    struct IntCase { std::string text; int value; bool number; };
    // Reading stops at the first character that doesn't fit, so "0x10" is the number 0, while
    // "abc" also gives 0 but counts as no number.
    const IntCase ints[] = {
        {"42", 42, true}, {"  42  ", 42, true}, {"\t-3x", -3, true}, {"+8", 8, true},
        {"42abc", 42, true}, {"abc", 0, false}, {"", 0, false}, {"-", 0, false},
        {"99999999999", INT_MAX, true},
        {"-99999999999999999999999", INT_MIN, true}, {"2147483647", INT_MAX, true},
        {"-2147483648", INT_MIN, true}, {"0x10", 0, true},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(ToInt(c.text), c.value) << c.text;
        // Starts at a value that differs from the expected 0, which shows that ParseInt writes its
        // result even when it answers false.
        int value = -1;
        EXPECT_EQ(ParseInt(c.text, &value), c.number) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    struct FloatCase { std::string text; float value; bool number; };
    // "nan" is refused as a number. 1e39 lies above FLT_MAX, about 3.4e38, and is clamped, while
    // 1e-400 is too small to hold and becomes 0 but still counts as a number.
    const FloatCase floats[] = {
        {"2.5", 2.5f, true}, {" -0.25m", -0.25f, true}, {"1e3", 1000.0f, true},
        {"x", 0.0f, false}, {"", 0.0f, false}, {"nan", 0.0f, false}, {"1e39", FLT_MAX, true},
        {"-1e400", -FLT_MAX, true}, {"1e-400", 0.0f, true}, {".5", 0.5f, true},
    };
    for (const FloatCase& c : floats) {
        EXPECT_EQ(ToFloat(c.text), c.value) << c.text;
        float value = -1.0f;
        EXPECT_EQ(ParseFloat(c.text, &value), c.number) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ConsoleErrorLine, ControlBytesAreEscaped)
{
    struct Case { std::string message; std::string line; };
    // The text with the zero byte is given its length, 8, because a plain literal would end at
    // that byte. Line ends inside a message are escaped too, so each report stays on one line.
    const Case cases[] = {
        {"plain text", "plain text\n"},
        {"tab\there", "tab\\x09here\n"},
        {"cursor\x1b[2Jmoved", "cursor\\x1b[2Jmoved\n"},
        {std::string("nul\0byte", 8), "nul\\x00byte\n"},
        {"line\r\nend\x7f", "line\\x0d\\x0aend\\x7f\n"},
        {"caf\xc3\xa9 \xff", "caf\xc3\xa9 \xff\n"},  // bytes above 127 pass: UTF-8 stays readable
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        ReportError(c.message);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    }
}
