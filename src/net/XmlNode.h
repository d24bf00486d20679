#pragma once

#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"

#include <optional>
#include <string>
#include <vector>

namespace Tovu
{

struct XmlAttribute
{
    std::string name;
    std::optional<std::string> value;
};

// Raw content of a CDATA section, DOCTYPE, comment, "<PRE>" or "<Script>" block, kept apart
// from the texts.
struct XmlClearItem
{
    std::string opener;
    std::string content;
    std::string closer;
};

// One element of a parsed document, shared by the XmlNode handles that refer to it. A child
// still held by a handle survives its parent, detached.
struct XmlElement : public Shareable
{
    std::optional<std::string> name;  // none for the unnamed top of a parse
    bool declaration = false;         // opened by "<?"
    std::vector<RCPtr<XmlElement>> children;
    std::vector<std::string> texts;   // trimmed, entities decoded
    std::vector<XmlClearItem> clearItems;
    std::vector<XmlAttribute> attributes;
};

// Handle to one shared element, or the empty node, whose every query gives the empty answer.
// Names and texts returned stay valid while a handle to their element exists.
class XmlNode
{
public:
    XmlNode() = default;
    explicit XmlNode(const RCPtr<XmlElement>& element) : m_element(element) {}

    bool IsEmpty() const { return !m_element; }
    // Null for the empty node and the unnamed top.
    const std::string* GetName() const;
    bool IsDeclaration() const;

    int GetChildCount() const;
    // The i-th child element in document order; the empty node when out of range.
    XmlNode GetChild(int i) const;

    int GetTextCount() const;
    // The i-th text item; null when out of range.
    const std::string* GetText(int i) const;

    int GetClearItemCount() const;
    const XmlClearItem* GetClearItem(int i) const;

    int GetAttributeCount() const;
    const XmlAttribute* GetAttribute(int i) const;

private:
    RCPtr<XmlElement> m_element;
};

// False when either is null; otherwise exact, case-sensitive equality.
bool StringsEqual(const std::string* a, const char* b);

} // namespace Tovu
