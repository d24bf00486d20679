/*
 * Feeds short texts to ParseXml and checks the XmlNode trees that come back. Dump turns a tree
 * into one line of text, so the case table can put each input beside its expected result, and
 * Parsed keeps the parser's console output out of the way meanwhile. The remaining tests walk
 * nodes directly to check lookups, the lifetime of shared elements, the nesting limit and the line
 * printed for text without a declaration.
 */
#include "net/XmlReader.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Tovu::ParseXml;
using Tovu::StringsEqual;
using Tovu::XmlNode;

// Expected trees are C strings, which end at the first NUL, so a NUL in a text is written as a
// backslash and a zero to stay comparable.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\0') {
            out += "\\0";
        } else {
            out += c;
        }
    }
    return out;
}

// A compact picture of a tree: "-" for the empty node, "#" for the unnamed top, "?" before a
// declaration's name, then [attributes], "texts", !clear items and {children}.
std::string Dump(const XmlNode& node)
{
    // Tested first so that a failed parse gives "-" and cannot be mistaken for an unnamed top
    // without content.
    if (node.IsEmpty()) {
        return "-";
    }
    std::string out = node.IsDeclaration() ? "?" : "";
    out += node.GetName() ? *node.GetName() : "#";
    if (node.GetAttributeCount() > 0) {
        out += "[";
        for (int i = 0; i < node.GetAttributeCount(); ++i) {
            const Tovu::XmlAttribute* attribute = node.GetAttribute(i);
            out += (i ? "," : "") + attribute->name;
            // A null value means the attribute had no equals sign, so "z" is printed bare while
            // "w=v" shows both parts.
            if (attribute->value) {
                out += "=" + *attribute->value;
            }
        }
        out += "]";
    }
    // Texts are printed before children, so their position among the children is lost:
    // "one<a/>two" in r gives r"one","two"{a}.
    for (int i = 0; i < node.GetTextCount(); ++i) {
        out += (i ? ",\"" : "\"") + Escaped(*node.GetText(i)) + "\"";
    }
    for (int i = 0; i < node.GetClearItemCount(); ++i) {
        out += "!" + node.GetClearItem(i)->content;
    }
    if (node.GetChildCount() > 0) {
        out += "{";
        for (int i = 0; i < node.GetChildCount(); ++i) {
            out += (i ? "," : "") + Dump(node.GetChild(i));
        }
        out += "}";
    }
    return out;
}

// ParseXml prints a line when the text has no declaration, as in many of the cases. The capture
// swallows it and must be ended before returning, because only one capture of stdout can be active
// at a time.
std::string Parsed(const std::string& text)
{
    testing::internal::CaptureStdout();
    const std::string dump = Dump(ParseXml(text));
    testing::internal::GetCapturedStdout();
    return dump;
}

struct Case
{
    const char* what;
    // A std::string rather than a C string, so that a case can hold a NUL in the middle.
    std::string text;
    const char* tree;
};

TEST(XmlReaderTest, BuildsTheTree)
{
    // Malformed markup gives the empty node, but elements left open at the end are kept. Numeric
    // references keep the low byte: 300 - 256 is 44, a comma, and twenty nines leave 255. The
    // "\xff" "A" literal is split because the A would otherwise be read as a hex digit. The NUL
    // case passes its length, 13, since a plain literal would stop at the NUL.
    const Case cases[] = {
        {"reply behind headers",
         "HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?>\n<r><a>1</a><id>42</id></r>\n",
         "?xml[version=1.0]{r{a\"1\",id\"42\"}}"},
        {"zoo list shape",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s>ok</s><b><c>2</c><zoos><z/></zoos></b>",
         "?xml[version=1.0,encoding=UTF-8]{s\"ok\",b{c\"2\",zoos{z}}}"},
        {"declaration mark on the name", "<?xml?><r/>", "?xml{r}"},
        {"unquoted declaration value", "<?xml version=1.0?><r/>", "?xml[version=1.0]{r}"},
        {"one word between blanks", "<r>  word \r\n</r>", "r\"word\""},
        {"only blanks", "<r> \t\r\n </r>", "r"},
        {"texts around a child", "<r>one<a/>two</r>", "r\"one\",\"two\"{a}"},
        {"headers before the element", "lead<r/>", "#\"lead\"{r}"},
        {"two top elements", "<a/><b/>", "#{a,b}"},
        {"text after the last markup", "<r>a</r>tail", "r\"a\""},
        {"attributes", "<r><b x=\"1\" y='a&lt;b' z w=v/></r>", "r{b[x=1,y=a<b,z,w=v]}"},
        {"blank after the opening bracket", "< r>x</r >", "r\"x\""},
        {"stray quotes and signs in text", "<r>don't \"x\" a=b > c</r>",
         "r\"don't \"x\" a=b > c\""},
        {"entities", "<r>a &amp; &#65;&#x42;&AMP;&Lt;&quot;&apos;&gt;</r>", "r\"a & AB&<\"'>\""},
        {"numeric references modulo 256", "<r>&#300;&#99999999999999999999;&#xFFFFFFFFFFFFFFFFFF41;</r>",
         "r\",\xff" "A\""},
        {"reference without digits", "<r>&#;x&#x;</r>", "r\"\\0x\\0\""},
        {"unknown entity", "<r>&bogus;</r>", "-"},
        {"reference without semicolon", "<r>&#65</r>", "-"},
        {"wrong digit", "<r>&#6z;</r>", "-"},
        {"bare ampersand", "<r>a & b</r>", "-"},
        {"CDATA is a clear item", "<r><![CDATA[<x>&bad;]]></r>", "r!<x>&bad;"},
        {"clear openers", "<r><!-- c --><!doctype x [<!ENTITY y \"z\">]><PRE>p</PRE><script>s</Script></r>",
         "r! c ! x [<!ENTITY y \"z\">!p!s"},
        {"unclosed comment", "<r><!-- open</r>", "-"},
        {"missing end tag", "<r><a></r>", "r{a}"},
        {"nothing closed at the end", "<r><a>x", "r{a}"},
        {"cut inside a tag", "<r><a b=\"1\"", "r{a[b=1]}"},
        {"end tag closing no open element", "<a></x>", "-"},
        {"crossed end tags", "<a><b></a></b>", "a{b}"},
        {"names match without case", "<R>x</r>", "R\"x\""},
        {"end tag needs a name", "<r></ >", "-"},
        {"end tag needs its bracket", "<r></r x>", "-"},
        {"start tag needs a name", "<r>< ></r>", "-"},
        {"equals without a value", "<r a=></r>", "-"},
        {"quoted text as attribute name", "<r \"q\"></r>", "-"},
        {"NUL ends the text", std::string("<r>a\0<b/></r>", 13), "r"},
        {"NUL from a reference stays in the text", "<r>a&#0;b</r>", "r\"a\\0b\""},
        {"two-byte character", "<r>\xc3\xa9</r>", "r\"\xc3\xa9\""},
        {"lead byte takes the next byte along", "<r>\xc2<b/></r>", "r\"\xc2<b/>\""},
        {"character cut off by the end", "<r>x</r>\xe2\x82", "r\"x\""},
    };
    for (const Case& c : cases) {
        // A failing row is reported by its description and the rest still run.
        EXPECT_EQ(Parsed(c.text), c.tree) << c.what;
    }
}

TEST(XmlReaderTest, ReadsTheGameReplies)
{
    // The declaration is the node returned, with the elements below it, so the first GetChild
    // gives "reply" and the second its "id" after "status". The header lines in front are skipped.
    const XmlNode id = ParseXml("HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?>\n"
                                "<reply><status>ok</status><id>42</id></reply>\n")
                           .GetChild(0)
                           .GetChild(1);
    EXPECT_TRUE(StringsEqual(id.GetName(), "id"));
    ASSERT_NE(id.GetText(0), nullptr);
    EXPECT_EQ(*id.GetText(0), "42");

    // An empty "id" has no text at all.
    const XmlNode empty = ParseXml("<?xml version=\"1.0\"?><reply><s/><id></id></reply>")
                              .GetChild(0)
                              .GetChild(1);
    // The name is checked first because the empty node also has no text; a wrong path would
    // otherwise pass the next check.
    EXPECT_TRUE(StringsEqual(empty.GetName(), "id"));
    EXPECT_EQ(empty.GetText(0), nullptr);
}

TEST(XmlReaderTest, EmptyNodeAndSharedElements)
{
    const XmlNode none;
    EXPECT_EQ(none.GetName(), nullptr);
    EXPECT_EQ(none.GetChildCount(), 0);
    // A child of the empty node is again an empty node, which lets callers chain GetChild and test
    // only the end.
    EXPECT_TRUE(none.GetChild(0).IsEmpty());
    EXPECT_EQ(none.GetText(0), nullptr);

    XmlNode child;
    {
        const XmlNode document = ParseXml("<?xml?><r><a>1</a></r>");
        // The document has one child, so both -1 and 1 lie just outside the range and give the
        // empty node.
        EXPECT_TRUE(document.GetChild(-1).IsEmpty());
        EXPECT_TRUE(document.GetChild(1).IsEmpty());
        child = document.GetChild(0).GetChild(0);
        XmlNode copy = child;
        // Self-assignment must not drop the element that the node is holding.
        copy = *&copy;
        EXPECT_EQ(copy.GetText(1), nullptr);
    }
    // The document is gone; the element still held survives with its text.
    EXPECT_TRUE(StringsEqual(child.GetName(), "a"));
    ASSERT_NE(child.GetText(0), nullptr);
    EXPECT_EQ(*child.GetText(0), "1");

    const std::string upper = "R";
    const std::string lower = "r";
    // Unlike the matching of start and end tags in the parser, this comparison respects case. A
    // null on either side is simply unequal.
    EXPECT_FALSE(StringsEqual(&upper, "r"));
    EXPECT_TRUE(StringsEqual(&lower, "r"));
    EXPECT_FALSE(StringsEqual(nullptr, "r"));
    EXPECT_FALSE(StringsEqual(&lower, nullptr));
}

// Leaves each element open, which the parser accepts at the end of the text, so the depth is set
// by the start tags alone: a depth of 2 gives the declaration and "<a><a>".
std::string Nested(int depth)
{
    std::string text = "<?xml version=\"1.0\"?>";
    for (int i = 0; i < depth; ++i) {
        text += "<a>";
    }
    return text;
}

TEST(XmlReaderTest, NestingIsCapped)
{
    // The declaration is one level, so kXmlMaxDepth - 1 elements fit below it.
    const XmlNode deepest = ParseXml(Nested(Tovu::kXmlMaxDepth - 1));
    ASSERT_FALSE(deepest.IsEmpty());
    XmlNode node = deepest;
    int levels = 0;
    // Each level has exactly one child, so the walk ends at the innermost element. The declaration
    // is the starting point and is not counted.
    while (node.GetChildCount() == 1) {
        node = node.GetChild(0);
        ++levels;
    }
    EXPECT_EQ(levels, Tovu::kXmlMaxDepth - 1);
    // One element too many empties the whole result instead of cutting the tree off at the limit.
    // The far deeper text must end the same way rather than use up the stack.
    EXPECT_TRUE(ParseXml(Nested(Tovu::kXmlMaxDepth)).IsEmpty());
    EXPECT_TRUE(ParseXml(Nested(200000)).IsEmpty());
}

TEST(XmlReaderTest, TextWithoutDeclarationIsEchoedShortAndEscaped)
{
    testing::internal::CaptureStdout();
    ParseXml("<r/>");
    // A short text is echoed whole, without the dots and byte count that a longer one gets.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "XML has no <xml> declaration: <r/>\n");

    // 12 characters, a line end of 2, an escape sequence of 4 and 300 letters make 318 bytes, the
    // number expected after the dots.
    const std::string reply = "HTTP/1.0 200\r\n\x1b[2J" + std::string(300, 'x');
    testing::internal::CaptureStdout();
    // Text without any markup still gives a node, not the empty one.
    EXPECT_FALSE(ParseXml(reply).IsEmpty());
    const std::string line = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the start, so this checks the prefix,
    // with control characters shown as \x and two hex digits.
    EXPECT_EQ(line.rfind("XML has no <xml> declaration: HTTP/1.0 200\\x0d\\x0a\\x1b[2J", 0), 0u)
        << line;
    EXPECT_NE(line.find("... (" + std::to_string(reply.size()) + " bytes)\n"), std::string::npos);
    // The reply alone is longer than this, so the limit holds only if the echo was shortened.
    EXPECT_LT(line.size(), 300u);
    // A raw escape character would let a reply control the terminal it is printed on.
    EXPECT_EQ(line.find('\x1b'), std::string::npos);
}

} // namespace
