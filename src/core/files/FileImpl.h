#pragma once

#include "core/base/Shareable.h"

#include <string>

namespace Tovu
{

// The byte work under a File: a disk file, an entry of the glue archive or a memory buffer.
// Positions and sizes are in bytes; reads never go past the data.
class FileImpl : public Shareable
{
public:
    ~FileImpl() override = default;

    // Opens directory + name for reading; false when it cannot be opened.
    virtual bool OpenRead(const std::string& directory, const std::string& name, bool binary) = 0;
    // Opens directory + name for writing: truncate replaces the file (on Commit), else appends;
    // ownerOnly leaves a disk file readable by its owner alone.
    virtual bool OpenWrite(const std::string& directory, const std::string& name, bool binary,
                           bool truncate, bool ownerOnly) = 0;
    // Copies up to count bytes from the read position and advances it; the number copied.
    virtual int GetBinary(int count, void* buffer) = 0;
    // Appends to out the bytes from the read position up to and including the first end byte,
    // at most most of them, and advances past them; the number appended (0 at the end of the
    // data). A byte at a time through GetBinary unless the data lies in memory.
    virtual int GetUntil(char end, int most, std::string* out);
    // Moves the read position to an absolute position, clamped to the data.
    virtual void Seek(int position) = 0;
    // The size of the data in bytes.
    virtual int GetSize() = 0;
    // Writes count bytes; false when they could not all be written.
    virtual bool WriteBinary(const void* bytes, int count) = 0;
    // Ends a write: a replaced disk file is synced and takes the old file's place; false when
    // any write, the sync or the rename failed (the old file is then left as it was).
    virtual bool Commit() = 0;

protected:
    // GetUntil over count bytes held in memory.
    static int AppendUntil(const char* bytes, int count, char end, std::string* out);
};

} // namespace Tovu
