// Archive reader fuzz target: the input is an archive's bytes. Its table is read and checked,
// then every entry is read through a data File as text and as binary.
// Seeds: *.glue
#include "core/File.h"
#include "core/GlueFile.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// An archive whose bytes are the fuzz input instead of a file.
class FuzzArchive : public Tovu::GlueFile
{
public:
    FuzzArchive(const std::uint8_t* data, size_t size) : m_bytes(data, data + size) {}

    bool OpenGlueFile(const std::string& name, bool) override
    {
        SetName(name);
        return ReadTOC(m_bytes.size());
    }
    int GetBinary(std::uint32_t position, int count, void* destination) override
    {
        if (count <= 0 || position >= m_bytes.size()) {
            return 0;
        }
        const size_t n = std::min(static_cast<size_t>(count), m_bytes.size() - position);
        std::memcpy(destination, m_bytes.data() + position, n);
        return static_cast<int>(n);
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (Tovu::SetGlueFile("fuzz.glue", new FuzzArchive(data, size))) {
        const std::vector<std::string> names = Tovu::GetGlueFile()->GetEntryNames();
        for (const std::string& name : names) {
            Tovu::File text(true, Tovu::File::IMPL_DATA);
            if (text.OpenRead(name, false, true)) {
                std::string line;
                while (text.GetLine(&line)) {
                }
            }
            Tovu::File binary(false, Tovu::File::IMPL_DATA);
            if (binary.OpenRead(name, true, true)) {
                binary.Seek(binary.GetSize() / 2);
                int value = 0;
                while (binary.GetInteger(&value)) {
                }
            }
        }
    }
    Tovu::ReleaseGlueFile();
    return 0;
}
