#pragma once

// Blocks of the text files read from and written to memory, with the console lines they give.

#include "core/files/File.h"
#include "core/files/FileImplMem.h"

#include <gtest/gtest.h>

#include <string>

namespace TovuTest
{

// A text file over bytes, opened for reading as a block inside a bigger file (no version).
class MemoryText
{
public:
    explicit MemoryText(const std::string& bytes) : m_file(false, Tovu::File::IMPL_MEM)
    {
        m_file.GetMemImpl()->SetBuffer(bytes);
        EXPECT_TRUE(m_file.OpenRead("block.txt"));
    }
    Tovu::File* operator->() { return &m_file; }
    Tovu::File* Get() { return &m_file; }

private:
    Tovu::File m_file;
};

// What save(File*) writes into a text file in memory; *ok takes its answer when given.
template <typename Save>
std::string SavedText(Save save, bool* ok = nullptr)
{
    Tovu::File file(false, Tovu::File::IMPL_MEM);
    EXPECT_TRUE(file.OpenWrite("block.txt"));
    const bool saved = save(&file);
    if (ok != nullptr) {
        *ok = saved;
    }
    return file.GetMemImpl()->GetBuffer();
}

// The console lines that run() writes, and its answer in *ok.
template <typename Run>
std::string ConsoleOf(Run run, bool* ok)
{
    testing::internal::CaptureStdout();
    *ok = run();
    return testing::internal::GetCapturedStdout();
}

} // namespace TovuTest
