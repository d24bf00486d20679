// Archive reader fuzz target: the input is an archive's bytes. Its table is read and checked,
// then every entry is read through a data File as text and as binary. The seeds are small
// archives of shipped files: the shipped archives are megabytes, and each input of that size
// took milliseconds to copy, mutate and read.
// Seeds: tests/fixtures/fuzz/glue/*
#include "../support/MemoryArchive.h"

#include "core/files/File.h"
#include "core/files/GlueFile.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (Tovu::SetGlueFile("fuzz.glue", new TovuTest::MemoryArchive(std::string(reinterpret_cast<const char*>(data), size)))) {
        const std::vector<std::string> names = Tovu::GetGlueFile()->GetEntryNames();
        for (const std::string& name : names) {
            Tovu::File text(true, Tovu::File::IMPL_DATA);
            if (text.OpenRead(name)) {
                std::string line;
                while (text.GetLine(&line)) {
                }
            }
            Tovu::File binary(false, Tovu::File::IMPL_DATA);
            if (binary.OpenRead(name, {.binary = true})) {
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
