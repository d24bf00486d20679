#pragma once

#include "net/XmlNode.h"

#include <string>

namespace Tovu
{

// What an HTTP exchange gave: on success the whole reply text and an empty error text; on
// failure an empty text and the error text. A request that asked for it also carries the
// reply parsed as XML (the empty node otherwise). Copied by value; the document is shared.
class HttpResult
{
public:
    const std::string& GetText() const { return m_text; }
    bool GetSuccess() const { return m_success; }
    const std::string& GetErrorText() const { return m_errorText; }
    const XmlNode& GetDocument() const { return m_document; }

    void SetText(const std::string& text) { m_text = text; }
    void SetSuccess(bool success) { m_success = success; }
    void SetErrorText(const std::string& errorText) { m_errorText = errorText; }
    void SetDocument(const XmlNode& document) { m_document = document; }

private:
    std::string m_text;
    bool m_success = false;
    std::string m_errorText;
    XmlNode m_document;
};

} // namespace Tovu
