/*
 * Checks how text becomes a row of solid letters: where each letter is placed, which colour it is
 * drawn in, and what happens to characters that have no letter file. The fixture writes letter
 * files of known width, then MakeText looks them up and returns a composite with a child for each
 * letter it could load. Positions are read from the children's orientations, colours from a
 * recording GL while the text is drawn. The text maker and its colour lists are shared instances,
 * and a list remembers its place from one text to the next. The last test checks the placement
 * arithmetic by itself, without files or GL.
 */
#include "support/LetterFixtures.h"

#include "runtime/Engine.h"
#include "scene/text3d/LetterPlacement.h"
#include "scene/solids/SolidComposite.h"
#include "scene/text3d/Text3dMaker.h"
#include "scene/text3d/TextColourizerColourList.h"
#include "support/RecordingGL.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// The widths differ so that a letter's position shows which letters were measured before it. The
// letters c and d share the width of a.
constexpr float WIDTH_A = 0.6f;
constexpr float WIDTH_B = 0.8f;
constexpr float WIDTH_1 = 0.4f;

class Text3dMakerTest : public LetterTest
{
protected:
    void SetUp() override
    {
        LetterTest::SetUp();
        gl = RecordingGL::Install();
        WriteLetter("a", WIDTH_A);
        WriteLetter("b", WIDTH_B);
        WriteLetter("c", WIDTH_A);
        WriteLetter("d", WIDTH_A);
        WriteLetter("1", WIDTH_1);
    }
    void TearDown() override
    {
        TovuGL::SetImpl(nullptr);
        LetterTest::TearDown();
    }

    // The x of each child, in order. A character without a letter leaves no child, just a wider
    // gap before the next one.
    static std::vector<float> Xs(const SolidComposite& text)
    {
        std::vector<float> xs;
        for (int i = 0; i < text.GetNumChildren(); ++i) {
            xs.push_back(text.GetChild(i)->GetOrientation().GetX());
        }
        return xs;
    }

    // The qualified name is needed because this overload hides the base's, which also takes the GL
    // to read from.
    std::vector<Colour> DrawnColours(const SolidComposite& text) { return LetterTest::DrawnColours(gl.GetPtr(), text); }

    RCPtr<RecordingGL> gl;
};

// Exact comparison is enough: the colours expected in these tests are made of 0 and 1.
MATCHER_P4(IsColour, r, g, b, a, "")
{
    return arg.r == r && arg.g == g && arg.b == b && arg.a == a;
}

TEST_F(Text3dMakerTest, CentredLettersStandUpInWhiteAroundTheMiddle)
{
    const RCPtr<SolidComposite> text = Text3dMaker::Instance()->MakeText("AB", nullptr, true);
    ASSERT_EQ(text->GetNumChildren(), 2);
    // Half of 0.6 + 0.8 is 0.7, so A starts at -0.7 and B at 0.6 - 0.7 = -0.1.
    const float half = (WIDTH_A + WIDTH_B) / 2.0f;
    EXPECT_THAT(Xs(*text), testing::ElementsAre(testing::FloatEq(-half), testing::FloatEq(WIDTH_A - half)));
    for (int i = 0; i < 2; ++i) {
        const Orientation& o = text->GetChild(i)->GetOrientation();
        EXPECT_FLOAT_EQ(o.GetXRot(), 90.0f);
        EXPECT_FLOAT_EQ(o.GetYRot(), 0.0f);
        EXPECT_FLOAT_EQ(o.GetZ(), 0.0f);
    }
    EXPECT_THAT(DrawnColours(*text), testing::ElementsAre(IsColour(1, 1, 1, 1), IsColour(1, 1, 1, 1)));
}

TEST_F(Text3dMakerTest, AdvancesOfCharactersWithoutLetterFiles)
{
    struct Case
    {
        std::string text;
        std::vector<float> xs;
    };
    // With a being 0.6 wide, one comma puts b at 1.6 and two marks put it at 2.6, as do the two
    // bytes of the UTF-8 letter. For "11a" the digit advances 1.25 * 0.4 = 0.5, giving 0, 0.5 and
    // 1. The UTF-8 literal is split before its b, since a hex escape would take b as one more
    // digit.
    const std::vector<Case> cases = {
        // Punctuation outside the letter set advances 1.0 and opens no file.
        {"a,b", {0.0f, WIDTH_A + 1.0f}},
        {"a?'b", {0.0f, WIDTH_A + 2.0f}},
        // Each byte of a UTF-8 sequence is outside the set, never a negative character.
        {"a\xc3\xa9"
         "b",
         {0.0f, WIDTH_A + 2.0f}},
        // A digit 1 advances a quarter more than its width.
        {"11a", {0.0f, 1.25f * WIDTH_1, 2.5f * WIDTH_1}},
        // Capitals and small letters are one file.
        {"Aa", {0.0f, WIDTH_A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RCPtr<SolidComposite> text;
        const std::vector<std::string> lines =
            ConsoleLines([&] { text = Text3dMaker::Instance()->MakeText(c.text, nullptr, false); });
        // The message is evaluated when the check fails, and then there is a first line to show.
        EXPECT_TRUE(lines.empty()) << lines.front();
        std::vector<testing::Matcher<float>> expected;
        for (const float x : c.xs) {
            expected.push_back(testing::FloatEq(x));
        }
        EXPECT_THAT(Xs(*text), testing::ElementsAreArray(expected));
    }
}

TEST_F(Text3dMakerTest, AMissingLetterIsReportedAndSkipped)
{
    const struct
    {
        std::string text;
        std::string file;
        // These characters, unlike the punctuation above, do have a file looked up. The q is
        // stepped over by 1.0 and a space by 0.5, so b lands at 1.6 and at 1.1.
        float advance;
    } cases[] = {{"aqb", "_q_.comp", 1.0f}, {"a b", "_space_.comp", 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RCPtr<SolidComposite> text;
        const std::vector<std::string> lines =
            ConsoleLines([&] { text = Text3dMaker::Instance()->MakeText(c.text, nullptr, false); });
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Failed to load component: " + c.file);
        EXPECT_THAT(Xs(*text), testing::ElementsAre(0.0f, testing::FloatEq(WIDTH_A + c.advance)));
    }
}

TEST_F(Text3dMakerTest, ALetterWithoutSolidGeometryMeasuresMinusTwoThousand)
{
    // The last argument leaves the letter without solid geometry. Its width of 0.7 then counts for
    // nothing, and the next letter starts at -2000.
    WriteLetter("x", 0.7f, 0);
    const RCPtr<SolidComposite> text = Text3dMaker::Instance()->MakeText("xa", nullptr, false);
    EXPECT_THAT(Xs(*text), testing::ElementsAre(0.0f, -2000.0f));
}

TEST_F(Text3dMakerTest, AColourListGoesOnWhereTheLastTextLeftIt)
{
    TextColourizer* list0 = Text3dMaker::Instance()->GetColourizer(0);
    ASSERT_TRUE(list0);
    // List 0 holds white, blue and cyan and then begins again, so the fourth letter is white. The
    // next text goes on with blue; a list that restarted would give white.
    const RCPtr<SolidComposite> first = Text3dMaker::Instance()->MakeText("abcd", list0, false);
    EXPECT_THAT(DrawnColours(*first), testing::ElementsAre(IsColour(1, 1, 1, 1), IsColour(0, 0, 1, 1),
                                                           IsColour(0, 1, 1, 1), IsColour(1, 1, 1, 1)));
    const RCPtr<SolidComposite> next = Text3dMaker::Instance()->MakeText("a", list0, false);
    EXPECT_THAT(DrawnColours(*next), testing::ElementsAre(IsColour(0, 0, 1, 1)));
}

TEST_F(Text3dMakerTest, AListWithoutColoursDrawsWhite)
{
    const RCPtr<TextColourizerColourList> empty = new TextColourizerColourList;
    const RCPtr<SolidComposite> text = Text3dMaker::Instance()->MakeText("ab", empty.GetPtr(), false);
    EXPECT_THAT(DrawnColours(*text), testing::ElementsAre(IsColour(1, 1, 1, 1), IsColour(1, 1, 1, 1)));
}

TEST_F(Text3dMakerTest, EachPartOfACompositeLetterGetsItsOwnColourDecorator)
{
    // Replaces the plain d written by SetUp with one composed of two other letters, before any
    // text here has used it.
    Write("_d_.comp", CompFile({{"_a_.comp", {0, 0, 0, 0, 0, 0}}, {"_b_.comp", {1, 0, 0, 0, 0, 0}}}));
    const RCPtr<SolidComposite> text = Text3dMaker::Instance()->MakeText("d", nullptr, false);
    ASSERT_EQ(text->GetNumChildren(), 1);
    // The letter stays one child of the text and is itself a composite, with its parts below it.
    const auto* coloured = dynamic_cast<const SolidComposite*>(text->GetChild(0).GetPtr());
    ASSERT_TRUE(coloured);
    // One colour decorator over each part of the letter.
    EXPECT_EQ(coloured->GetNumChildren(), 2);
    EXPECT_THAT(DrawnColours(*text), testing::ElementsAre(IsColour(1, 1, 1, 1), IsColour(1, 1, 1, 1)));
}

TEST(LetterPlacement, PutsALetterAsFarFromTheOriginAsItsAdvance)
{
    // The expected values fit an angle of 10 + 2 * 30 = 70 degrees. The turn is twice that, 140,
    // and x is 2 * sin(160 degrees), about 0.68. The distance check leaves the sign of z open.
    const LetterPlacement placement(10.0f, 30.0f);
    float x = 0.0f;
    float z = 0.0f;
    float turn = 0.0f;
    placement.Place(2.0f, &x, &z, &turn);
    EXPECT_NEAR(std::sqrt(x * x + z * z), 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(turn, 140.0f);
    EXPECT_NEAR(x, 2.0f * std::sin((70.0f + 90.0f) * 3.14159265f / 180.0f), 1e-5f);
}

} // namespace
