#pragma once

#include "core/files/FileImpl.h"

#include <cstdio>
#include <string>

namespace Tovu
{

// A disk file. A file opened to be replaced is written to "<path>.tmp" in the same folder;
// Commit flushes and syncs it and renames it over the old file, so a crash or a full disk
// mid-save leaves the old file whole. Without Commit the temporary file is removed.
class FileImplStd : public FileImpl
{
public:
    FileImplStd() = default;
    ~FileImplStd() override;
    FileImplStd(const FileImplStd&) = delete;
    FileImplStd& operator=(const FileImplStd&) = delete;

    bool OpenRead(const std::string& directory, const std::string& name, bool binary) override;
    bool OpenWrite(const std::string& directory, const std::string& name, bool binary,
                   bool truncate, bool ownerOnly) override;
    int GetBinary(int count, void* buffer) override;
    void Seek(int position) override;
    int GetSize() override;
    bool WriteBinary(const void* bytes, int count) override;
    bool Commit() override;

private:
    void Discard();

    std::FILE* m_file = nullptr;
    std::string m_path;     // the file as named
    std::string m_tmpPath;  // set while a replacement is being written
    bool m_writeFailed = false;
};

} // namespace Tovu
