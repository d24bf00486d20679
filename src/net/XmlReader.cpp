/*
 * Turns the text of a reply into a tree of XmlElement nodes by recursive descent. ReadToken cuts
 * the text into tokens at m_pos; ParseContent handles what lies between tags and ParseTag what
 * lies inside one, and they call each other for nested elements. Text is not gathered token by
 * token: m_textStart remembers where it began, and AddPendingText takes the whole span when the
 * next markup arrives. An end tag that does not fit the open element waits in m_pendingEnd for the
 * enclosing ones. A false return from either parsing method abandons the document, and Parse then
 * gives an empty node.
 */
#include "net/XmlReader.h"

#include "core/base/ReportError.h"

#include <cstddef>
#include <string_view>

namespace Tovu
{

namespace
{

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Bytes outside A to Z come back unchanged, so the bytes of multi-byte characters compare exactly
// and the locale plays no part.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes of the UTF-8 character that starts with this byte.
std::size_t CharLength(unsigned char lead)
{
    // Bytes that cannot start a character, such as 0xC0 or a stray continuation byte, fall through
    // to 1, so a scan over malformed text still moves forward.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 1;
}

// The console echo of a reply, shortened so that a reply cannot flood the console (the console
// line escapes its control bytes).
std::string ShortenForConsole(const std::string& text)
{
    constexpr std::size_t kMaxShown = 200;
    if (text.size() <= kMaxShown) {
        return text;
    }
    // A reply of 5000 bytes gives its first 200 bytes and then "... (5000 bytes)".
    return text.substr(0, kMaxShown) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Markup whose content is kept as written: between opener and closer no tag is recognised and no
// entity decoded.
struct ClearOpener
{
    std::string_view opener;
    std::string_view closer;
};

// Tried in this order, case-insensitively; the closers are matched exactly. A DOCTYPE with
// an internal subset (a "<" before its first ">") is closed by "]>" instead.
constexpr ClearOpener kClearOpeners[] = {
    {"<![CDATA[", "]]>"},
    {"<!DOCTYPE", ">"},
    {"<PRE>", "</PRE>"},
    {"<Script>", "</Script>"},
    {"<!--", "-->"},
};

// Reads one document; lenient about missing end tags, strict about everything else.
class XmlParser
{
public:
    XmlParser(const std::string& text, std::size_t begin);

    XmlNode Parse();

private:
    // TagStart, DeclStart and EndTagStart stand for "<", "<?" and "</" alone; the name after them
    // is a Plain token of its own.
    enum class TokenType
    {
        End, Clear, UnclosedClear, EndTagStart, DeclStart, TagStart, TagClose, EmptyClose,
        Equals, Quoted, Plain
    };

    // Offsets into m_text, with end one past the last byte. The span of a Quoted token includes
    // both quotes.
    struct Token
    {
        TokenType type = TokenType::End;
        std::size_t begin = 0;
        std::size_t end = 0;
        // Clear items: the opener and the content span.
        const ClearOpener* clear = nullptr;
        std::size_t contentEnd = 0;
    };

    std::size_t Step(std::size_t pos) const;
    void SkipSpace();
    bool StartsWithNoCase(std::size_t pos, std::string_view word) const;
    std::size_t Find(std::size_t from, std::string_view what) const;
    Token ReadToken();
    Token PeekToken();
    std::string TokenText(const Token& token) const;

    bool ParseContent(XmlElement& element, int depth);
    bool ParseTag(XmlElement& element, int depth);
    bool AddPendingText(XmlElement& element, std::size_t markupStart);
    bool DecodeEntities(std::string_view in, std::string& out) const;
    bool NameMatches(const XmlElement& element, std::size_t namePos) const;
    // In a declaration, a "?" that ends the tag's last name or value is not part of it.
    void DropDeclarationMark(const XmlElement& element, std::string& word);

    // Held by reference, so the string must outlive the parser.
    const std::string& m_text;
    std::size_t m_end;        // the text ends at its first NUL character or cut-off character
    std::size_t m_pos;
    std::size_t m_textStart;  // end of the last markup: where pending text begins
    // Set while an end tag that did not match the innermost open element looks for an outer one;
    // m_pendingEndPos is then where its name starts.
    bool m_pendingEnd = false;
    std::size_t m_pendingEndPos = 0;
    // For each quote character, the end of a span known to hold no closing quote, so that a
    // run of unmatched quotes is scanned once rather than once per quote.
    std::size_t m_noQuoteBefore[2] = {0, 0};
    std::size_t m_noQuoteFrom[2] = {0, 0};
};

XmlParser::XmlParser(const std::string& text, std::size_t begin)
    : m_text(text), m_end(begin), m_pos(begin), m_textStart(begin)
{
    // Moves by whole characters so that m_end never cuts one in two. If a three-byte character has
    // only two bytes left, the text ends before its first byte.
    while (m_end < text.size() && text[m_end] != '\0') {
        const std::size_t length = CharLength(static_cast<unsigned char>(text[m_end]));
        if (m_end + length > text.size()) {
            break;
        }
        m_end += length;
    }
}

// Clamped to m_end, so a malformed lead byte near the end cannot carry a scan past the text.
std::size_t XmlParser::Step(std::size_t pos) const
{
    const std::size_t next = pos + CharLength(static_cast<unsigned char>(m_text[pos]));
    return next < m_end ? next : m_end;
}

void XmlParser::SkipSpace()
{
    while (m_pos < m_end && IsSpace(m_text[m_pos])) {
        ++m_pos;
    }
}

bool XmlParser::StartsWithNoCase(std::size_t pos, std::string_view word) const
{
    // Relies on pos being at most m_end: the subtraction is unsigned and would wrap to a huge
    // length otherwise.
    if (m_end - pos < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (LowerAscii(m_text[pos + i]) != LowerAscii(word[i])) {
            return false;
        }
    }
    return true;
}

std::size_t XmlParser::Find(std::size_t from, std::string_view what) const
{
    // The view stops at m_end, so nothing beyond the usable text is found. A miss gives m_end,
    // which is larger than any hit and lets two results be compared directly.
    const std::size_t found = std::string_view(m_text.data(), m_end).find(what, from);
    return found == std::string_view::npos ? m_end : found;
}

XmlParser::Token XmlParser::ReadToken()
{
    SkipSpace();
    Token token;
    token.begin = m_pos;
    if (m_pos >= m_end) {
        token.type = TokenType::End;
        token.end = m_pos;
        return token;
    }
    // Must come before the test for "<" below, or "<!--" would be read as a TagStart followed by
    // the name "!--".
    for (const ClearOpener& clear : kClearOpeners) {
        if (!StartsWithNoCase(m_pos, clear.opener)) {
            continue;
        }
        const std::size_t contentBegin = m_pos + clear.opener.size();
        std::string_view closer = clear.closer;
        // In "<!DOCTYPE a [<!ELEMENT b ANY>]>" the inner "<" comes before the first ">", so "]>"
        // is looked for and the inner ">" does not end the item. If neither is found, both
        // searches give m_end and the plain closer stays.
        if (clear.opener == "<!DOCTYPE" && Find(contentBegin, "<") < Find(contentBegin, ">")) {
            closer = "]>";
        }
        const std::size_t close = Find(contentBegin, closer);
        token.clear = &clear;
        if (close >= m_end) {
            token.type = TokenType::UnclosedClear;
            token.end = m_pos = m_end;
            return token;
        }
        token.type = TokenType::Clear;
        token.contentEnd = close;
        token.end = m_pos = close + closer.size();
        return token;
    }
    const char c = m_text[m_pos];
    const char next = m_pos + 1 < m_end ? m_text[m_pos + 1] : '\0';
    if (c == '<') {
        token.type = next == '/' ? TokenType::EndTagStart
                     : next == '?' ? TokenType::DeclStart
                                   : TokenType::TagStart;
        m_pos += token.type == TokenType::TagStart ? 1 : 2;
    } else if (c == '>') {
        token.type = TokenType::TagClose;
        ++m_pos;
    } else if (c == '/' && next == '>') {
        token.type = TokenType::EmptyClose;
        m_pos += 2;
    } else if (c == '=') {
        token.type = TokenType::Equals;
        ++m_pos;
    } else {
        if (c == '"' || c == '\'') {
            const int kind = c == '"' ? 0 : 1;
            // A quote inside the remembered span is already known to be unclosed, for instance
            // when PeekToken has just read it and ReadToken meets it again, so the scan is
            // skipped.
            bool known = m_pos >= m_noQuoteFrom[kind] && m_pos < m_noQuoteBefore[kind];
            std::size_t p = Step(m_pos);
            // A "<" also ends the search, so a quoted value cannot contain one: in "x<b" the
            // opening quote and the x become a Plain token instead.
            while (!known && p < m_end && m_text[p] != c && m_text[p] != '<') {
                p = Step(p);
            }
            if (!known && p < m_end && m_text[p] == c) {
                token.type = TokenType::Quoted;
                token.end = m_pos = p + 1;
                return token;
            }
            if (!known) {
                m_noQuoteFrom[kind] = m_pos;
                m_noQuoteBefore[kind] = p;
            }
            // No closing quote: the quote starts a plain text.
        }
        token.type = TokenType::Plain;
        // Takes at least one character, since whatever would stop the loop at once was handled
        // above. A "/" stops it only before ">": "a/b" is one word, but "a/>" gives "a" and then
        // EmptyClose.
        std::size_t p = m_pos;
        while (p < m_end) {
            const char d = m_text[p];
            if (IsSpace(d) || d == '<' || d == '=' || d == '>' ||
                (d == '/' && p + 1 < m_end && m_text[p + 1] == '>')) {
                break;
            }
            p = Step(p);
        }
        m_pos = p;
    }
    token.end = m_pos;
    return token;
}

// Puts back m_pos alone. What ReadToken learned about unclosed quotes is a fact about the text and
// stays valid.
XmlParser::Token XmlParser::PeekToken()
{
    const std::size_t saved = m_pos;
    const Token token = ReadToken();
    m_pos = saved;
    return token;
}

std::string XmlParser::TokenText(const Token& token) const
{
    return m_text.substr(token.begin, token.end - token.begin);
}

bool XmlParser::DecodeEntities(std::string_view in, std::string& out) const
{
    struct Entity
    {
        std::string_view name;
        char value;
    };
    static constexpr Entity kEntities[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
    };
    // The length of "quot" and "apos". A semicolon farther away cannot end a known name, so a bare
    // "&" in running text is refused here.
    constexpr std::size_t kLongestName = 4;

    out.clear();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '&') {
            out += in[i];
            continue;
        }
        if (i + 1 < in.size() && in[i + 1] == '#') {
            std::size_t j = i + 2;
            const bool hex = j < in.size() && (in[j] == 'x' || in[j] == 'X');
            if (hex) {
                ++j;
            }
            // Reduced as it accumulates: only the value modulo 256 is kept.
            unsigned int value = 0;
            for (; j < in.size() && in[j] != ';'; ++j) {
                const char d = LowerAscii(in[j]);
                unsigned int digit;
                if (d >= '0' && d <= '9') {
                    digit = static_cast<unsigned int>(d - '0');
                } else if (hex && d >= 'a' && d <= 'f') {
                    digit = static_cast<unsigned int>(d - 'a' + 10);
                } else {
                    return false;
                }
                // For "&#321;" the value goes 3, 32, then 321 % 256 = 65, which is "A"; "&#x141;"
                // goes 1, 20, 65 and gives the same byte.
                value = (value * (hex ? 16u : 10u) + digit) % 256u;
            }
            if (j >= in.size()) {
                return false;
            }
            out += static_cast<char>(value);
            // Leaves i on the semicolon; the loop's own increment then steps past it.
            i = j;
            continue;
        }
        const std::size_t semicolon = in.find(';', i + 1);
        if (semicolon == std::string_view::npos || semicolon - i - 1 > kLongestName) {
            return false;
        }
        const std::string_view name = in.substr(i + 1, semicolon - i - 1);
        bool known = false;
        for (const Entity& entity : kEntities) {
            if (name.size() != entity.name.size()) {
                continue;
            }
            bool same = true;
            for (std::size_t k = 0; k < name.size(); ++k) {
                // The table holds lower-case names and the input is lowered, so "&LT;" decodes
                // like "&lt;".
                same = same && LowerAscii(name[k]) == entity.name[k];
            }
            if (same) {
                out += entity.value;
                known = true;
                break;
            }
        }
        if (!known) {
            return false;
        }
        i = semicolon;
    }
    return true;
}

// Adds the text between m_textStart and markupStart, trimmed at both ends but with its inner
// spacing kept; a span of nothing but space adds no entry. It does not move m_textStart: that is
// done once the markup itself has been read. False means a bad entity.
bool XmlParser::AddPendingText(XmlElement& element, std::size_t markupStart)
{
    std::size_t begin = m_textStart;
    std::size_t end = markupStart;
    while (begin < end && IsSpace(m_text[begin])) {
        ++begin;
    }
    while (end > begin && IsSpace(m_text[end - 1])) {
        --end;
    }
    if (begin == end) {
        return true;
    }
    std::string decoded;
    if (!DecodeEntities(std::string_view(m_text).substr(begin, end - begin), decoded)) {
        return false;
    }
    element.texts.push_back(std::move(decoded));
    return true;
}

// Compares in place and ignores case, so "</B>" closes "<b>". The byte after the name has to end
// it, otherwise "</bc>" would close "<b>" as well. The nameless top element matches nothing.
bool XmlParser::NameMatches(const XmlElement& element, std::size_t namePos) const
{
    if (!element.name) {
        return false;
    }
    const std::string& name = *element.name;
    if (!StartsWithNoCase(namePos, name) || namePos + name.size() >= m_end) {
        return false;
    }
    const char after = m_text[namePos + name.size()];
    return IsSpace(after) || after == '/' || after == '<' || after == '=' || after == '>';
}

// A "?" counts as the mark only when ">" comes next. In "<?xml?>" the name is read as "xml?" and
// becomes "xml"; in an ordinary tag the word is left as it is.
void XmlParser::DropDeclarationMark(const XmlElement& element, std::string& word)
{
    if (element.declaration && !word.empty() && word.back() == '?' &&
        PeekToken().type == TokenType::TagClose) {
        word.pop_back();
    }
}

// Reads the content of an element up to an end tag or the end of the text. True means that parsing
// may go on, not that the element was closed: the caller has to look at m_pendingEnd as well.
bool XmlParser::ParseContent(XmlElement& element, int depth)
{
    const bool top = !element.name;
    for (;;) {
        const Token token = ReadToken();
        switch (token.type) {
        case TokenType::End:
            // Text after the last markup is not kept; an open element lacks its end tag,
            // which is tolerated.
            return true;
        case TokenType::UnclosedClear:
            return false;
        case TokenType::Clear: {
            if (!AddPendingText(element, token.begin)) {
                return false;
            }
            const std::size_t contentBegin = token.begin + token.clear->opener.size();
            element.clearItems.push_back(
                {m_text.substr(token.begin, token.clear->opener.size()),
                 m_text.substr(contentBegin, token.contentEnd - contentBegin),
                 m_text.substr(token.contentEnd, token.end - token.contentEnd)});
            m_textStart = token.end;
            break;
        }
        case TokenType::TagStart:
        case TokenType::DeclStart: {
            const Token nameToken = ReadToken();
            // The top element is at depth 0 and its children at 1, so an element at level 200 is
            // accepted and one inside it is refused. A declaration left open around the root takes
            // up one level too.
            if (nameToken.type != TokenType::Plain || depth >= kXmlMaxDepth) {
                return false;
            }
            // Has to run before ParseTag, which moves m_textStart past the child's tag and would
            // lose the text in front of it.
            if (!AddPendingText(element, token.begin)) {
                return false;
            }
            RCPtr<XmlElement> child = new XmlElement;
            child->declaration = token.type == TokenType::DeclStart;
            std::string name = TokenText(nameToken);
            DropDeclarationMark(*child, name);
            child->name = std::move(name);
            element.children.push_back(child);
            if (!ParseTag(*child, depth + 1)) {
                return false;
            }
            if (m_pendingEnd) {
                // An end tag from inside a child has now passed through the elements that were
                // open without matching, so the document is malformed.
                if (top) {
                    return false;
                }
                // In "<a><b><c></a>" the end tag is read inside c, which sets m_pendingEnd. Then b
                // does not match and returns with it still set, and a matches and clears it, so
                // the one tag closes three elements.
                if (NameMatches(element, m_pendingEndPos)) {
                    m_pendingEnd = false;
                }
                return true;
            }
            break;
        }
        case TokenType::EndTagStart: {
            if (!AddPendingText(element, token.begin)) {
                return false;
            }
            const Token nameToken = ReadToken();
            if (nameToken.type != TokenType::Plain || ReadToken().type != TokenType::TagClose) {
                return false;
            }
            // The enclosing element's next text begins after this end tag, whichever element it
            // closes.
            m_textStart = m_pos;
            if (!NameMatches(element, nameToken.begin)) {
                // Closes no element here: left for the enclosing ones.
                m_pendingEnd = true;
                m_pendingEndPos = nameToken.begin;
            }
            return true;
        }
        default:
            // Words, quotes, "=", ">" and "/>" outside a tag are part of the text.
            break;
        }
    }
}

// Reads the attributes of a tag whose name is already taken. On ">" it goes straight on to the
// content, so a successful return means that the whole element has been read, not just its start
// tag.
bool XmlParser::ParseTag(XmlElement& element, int depth)
{
    for (;;) {
        const Token token = ReadToken();
        switch (token.type) {
        case TokenType::Plain: {
            XmlAttribute attribute;
            attribute.name = TokenText(token);
            // Without "=" the attribute is added with its name alone and its value is not
            // assigned, whereas a="" assigns an empty one.
            if (PeekToken().type == TokenType::Equals) {
                ReadToken();
                const Token value = ReadToken();
                std::string raw;
                if (value.type == TokenType::Quoted) {
                    // Takes off both quotes: the token for "1.0" spans five bytes, of which three
                    // are kept.
                    raw = m_text.substr(value.begin + 1, value.end - value.begin - 2);
                } else if (value.type == TokenType::Plain) {
                    raw = TokenText(value);
                    DropDeclarationMark(element, raw);
                } else {
                    return false;
                }
                std::string decoded;
                if (!DecodeEntities(raw, decoded)) {
                    return false;
                }
                attribute.value = std::move(decoded);
            } else {
                DropDeclarationMark(element, attribute.name);
                // In version="1.0"?> the mark stands alone after the quoted value and is read as a
                // word. Once dropped it leaves an empty name, which is not an attribute.
                if (attribute.name.empty()) {
                    break;
                }
            }
            element.attributes.push_back(std::move(attribute));
            break;
        }
        case TokenType::TagClose:
            m_textStart = m_pos;
            // A declaration ending in "?>" gets here too, so in "<?xml version="1.0"?><a></a>" the
            // element a becomes a child of the xml element.
            return ParseContent(element, depth);
        case TokenType::EmptyClose:
            m_textStart = m_pos;
            return true;
        case TokenType::End:
            // Cut off inside a tag: as for any element left open at the end.
            return true;
        // A "<" inside the tag, a quoted text without a name or an "=" with nothing before it
        // makes the document malformed.
        default:
            return false;
        }
    }
}

XmlNode XmlParser::Parse()
{
    RCPtr<XmlElement> top = new XmlElement;
    if (!ParseContent(*top, 0)) {
        return XmlNode();
    }
    // A lone element with no text or clear item beside it is returned itself. With several, the
    // nameless top element is returned so that the siblings stay together.
    if (top->children.size() == 1 && top->texts.empty() && top->clearItems.empty() &&
        top->attributes.empty()) {
        return XmlNode(top->children.front());
    }
    return XmlNode(top);
}

} // namespace

XmlNode ParseXml(const std::string& text)
{
    // The match is case-sensitive, and anything in front of the declaration is skipped.
    std::size_t begin = text.find("<?xml");
    if (begin == std::string::npos) {
        ReportError("XML has no <xml> declaration: " + ShortenForConsole(text));
        begin = 0;
    }
    return XmlParser(text, begin).Parse();
}

} // namespace Tovu
