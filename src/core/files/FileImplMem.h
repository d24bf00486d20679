#pragma once

#include "core/files/FileImpl.h"

#include <string>

namespace Tovu
{

// A byte buffer in memory: a level written for an upload or read from a download.
class FileImplMem : public FileImpl
{
public:
    FileImplMem() = default;

    bool OpenRead(const std::string& directory, const std::string& name, bool binary) override;
    bool OpenWrite(const std::string& directory, const std::string& name, bool binary,
                   bool truncate, bool ownerOnly) override;
    int GetBinary(int count, void* buffer) override;
    int GetUntil(char end, int most, std::string* out) override;
    void Seek(int position) override;
    int GetSize() override;
    bool WriteBinary(const void* bytes, int count) override;
    bool Commit() override;

    // The bytes written so far.
    const std::string& GetBuffer() const { return m_buffer; }
    // Replaces the contents before a read.
    void SetBuffer(const std::string& bytes);

private:
    std::string m_buffer;
    int m_position = 0;
};

} // namespace Tovu
