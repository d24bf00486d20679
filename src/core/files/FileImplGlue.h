#pragma once

#include "core/files/FileImpl.h"
#include "core/files/GlueFile.h"
#include "core/base/RCPtr.h"

#include <cstdint>
#include <string>

namespace Tovu
{

// One entry of the current glue archive, read-only. Each entry keeps its own read position,
// so any number of entries may be open and read in any order.
class FileImplGlue : public FileImpl
{
public:
    FileImplGlue();

    bool OpenRead(const std::string& directory, const std::string& name, bool binary) override;
    bool OpenWrite(const std::string& directory, const std::string& name, bool binary,
                   bool truncate, bool ownerOnly) override;
    int GetBinary(int count, void* buffer) override;
    int GetUntil(char end, int most, std::string* out) override;
    void Seek(int position) override;
    int GetSize() override;
    bool WriteBinary(const void* bytes, int count) override;
    bool Commit() override;

private:
    RCPtr<GlueFile> m_archive;  // the archive current when this was made
    std::string m_name;
    std::uint32_t m_offset = 0;
    std::uint32_t m_size = 0;
    std::uint32_t m_position = 0;
};

} // namespace Tovu
