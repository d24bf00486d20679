// libFuzzer target for the XML reader: any bytes must parse (or fail) without reading outside
// the text, overflowing, or recursing without bound. Run with -close_fd_mask=1 to hide the
// console line of texts without a declaration.
// Seeds: tests/fixtures/http/*
#include "net/XmlReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{

// Touches every part of the tree the way a reply handler would.
std::size_t Walk(const Tovu::XmlNode& node, int depth)
{
    std::size_t bytes = node.GetName() ? node.GetName()->size() : 0;
    for (int i = 0; i < node.GetTextCount(); ++i) {
        bytes += node.GetText(i)->size();
    }
    for (int i = 0; i < node.GetClearItemCount(); ++i) {
        bytes += node.GetClearItem(i)->content.size();
    }
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
        const Tovu::XmlAttribute* attribute = node.GetAttribute(i);
        bytes += attribute->name.size() + (attribute->value ? attribute->value->size() : 0);
    }
    if (depth <= Tovu::kXmlMaxDepth) {
        for (int i = 0; i < node.GetChildCount(); ++i) {
            bytes += Walk(node.GetChild(i), depth + 1);
        }
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Tovu::XmlNode document = Tovu::ParseXml(text);
    volatile std::size_t sink = Walk(document, 0);
    (void)sink;
    return 0;
}
