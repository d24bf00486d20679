/*
 * Answers queries on a parsed element through a handle that may be empty. Each getter checks the
 * handle or the matching count first, so callers can walk a document without testing every step.
 * Children come back as new handles, while names, texts, clear items and attributes come back as
 * pointers into the shared element.
 */
#include "net/XmlNode.h"

#include <cstring>

namespace Tovu
{

const std::string* XmlNode::GetName() const
{
    return (m_element && m_element->name) ? &*m_element->name : nullptr;
}

bool XmlNode::IsDeclaration() const
{
    return m_element && m_element->declaration;
}

int XmlNode::GetChildCount() const
{
    return m_element ? static_cast<int>(m_element->children.size()) : 0;
}

XmlNode XmlNode::GetChild(int i) const
{
    // An empty node counts 0 children, so this range check also guards the dereference below.
    if (i < 0 || i >= GetChildCount()) {
        return XmlNode();
    }
    return XmlNode(m_element->children[static_cast<std::size_t>(i)]);
}

int XmlNode::GetTextCount() const
{
    return m_element ? static_cast<int>(m_element->texts.size()) : 0;
}

const std::string* XmlNode::GetText(int i) const
{
    if (i < 0 || i >= GetTextCount()) {
        return nullptr;
    }
    // Points into the element's vector, so adding texts to the element may invalidate it.
    return &m_element->texts[static_cast<std::size_t>(i)];
}

int XmlNode::GetClearItemCount() const
{
    return m_element ? static_cast<int>(m_element->clearItems.size()) : 0;
}

const XmlClearItem* XmlNode::GetClearItem(int i) const
{
    if (i < 0 || i >= GetClearItemCount()) {
        return nullptr;
    }
    return &m_element->clearItems[static_cast<std::size_t>(i)];
}

int XmlNode::GetAttributeCount() const
{
    return m_element ? static_cast<int>(m_element->attributes.size()) : 0;
}

const XmlAttribute* XmlNode::GetAttribute(int i) const
{
    if (i < 0 || i >= GetAttributeCount()) {
        return nullptr;
    }
    return &m_element->attributes[static_cast<std::size_t>(i)];
}

bool StringsEqual(const std::string* a, const char* b)
{
    // Both null checks must precede the comparison, which dereferences a and reads b up to its
    // terminator.
    return a && b && *a == b;
}

} // namespace Tovu
