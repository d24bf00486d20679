// Online zoo list fuzz target: the input is the XML text of a list reply, parsed and handed to
// the zoo-list screen as the reply handler does. The zoos it keeps must be few, with ids in
// range and short labels free of control bytes.
// Seeds: tests/fixtures/http/zoo-list.txt
#include "core/base/StringUtils.h"
#include "game/online/EsPetListOnlineZoos.h"
#include "net/XmlReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static Tovu::RCPtr<Tovu::EsPetListOnlineZoos> screen = new Tovu::EsPetListOnlineZoos;
    const Tovu::XmlNode document = Tovu::ParseXml(std::string(reinterpret_cast<const char*>(data), size));
    screen->SetZooList(document);
    const std::vector<Tovu::OnlineZoo> zoos = Tovu::ReadZooList(document);
    if (zoos.size() > static_cast<std::size_t>(Tovu::EsPetListOnlineZoos::MAX_ZOOS)) {
        std::abort();
    }
    for (const Tovu::OnlineZoo& zoo : zoos) {
        if (zoo.id < 1 || zoo.label.size() > static_cast<std::size_t>(Tovu::EsPetListOnlineZoos::MAX_LABEL_BYTES)) {
            std::abort();
        }
        for (const char c : zoo.label) {
            if (Tovu::IsControlByte(c)) {
                std::abort();
            }
        }
    }
    return 0;
}
