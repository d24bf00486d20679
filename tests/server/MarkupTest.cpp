#include "server/Markup.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tovu;

namespace
{

// Every text the replies and the gallery's pages take from a player goes through EscapeMarkup:
// nothing of it may open an element, end an attribute or break the XML.
TEST(MarkupTest, WhatCouldMakeMarkupBecomesTextAndWhatXmlCannotHoldIsDropped)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"plain words", "BUN AND CO", "BUN AND CO"},
        {"an element", "<b>Bun</b>", "&lt;b&gt;Bun&lt;/b&gt;"},
        {"a reference", "a &amp; b", "a &amp;amp; b"},
        {"an attribute ended either way", "x\" onload='y'", "x&quot; onload=&#39;y&#39;"},
        {"a script", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"control bytes, tab and line ends kept", std::string("a\x01\x1f\tb\r\n\x7f", 8), "a\tb\r\n\x7f"},
        {"a zero byte", std::string("a\0b", 3), "ab"},
        {"letters beyond ASCII pass as they are", "J\xc3\xb6rg", "J\xc3\xb6rg"},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeMarkup(c.text), c.escaped) << c.what;
    }
}

} // namespace
