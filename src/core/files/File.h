#pragma once

#include "core/files/FileImpl.h"
#include "core/base/RCPtr.h"
#include "core/base/Shareable.h"

#include <cstdint>
#include <string>

namespace Tovu
{

class FileImplMem;

std::uint32_t Endian32(std::uint32_t value);
float EndianFloat(float value);

// How File::OpenRead opens a file: binary or text, and the name under the data root or as it
// stands (a path of the player's save folder).
struct FileReadOptions {
    bool binary = false;
    bool useRoot = true;
};

// How File::OpenWrite opens a file: as a read is opened, and whether it starts empty or the
// writes are appended to what it holds, and whether only its owner may read it (mode 0600 from
// its creation, whatever the umask), as a file holding a secret must be.
struct FileWriteOptions {
    bool binary = false;
    bool useRoot = true;
    bool truncate = true;
    bool ownerOnly = false;
};

// The one reader and writer of every data file, value by value, in a text form (one value a
// line, "//" comment lines and blank lines skipped) or a binary form (4-byte little-endian
// numbers, NUL-terminated strings). A File serves one open: construct, open, read or write,
// Close (which a save must call and check), destroy.
//
// Reads never go past the data: a text line of more than MAX_LINE_LENGTH bytes, a binary
// string without its NUL or a number cut short set the error state, which fails every later
// read. Writes are checked; a failed write, sync or rename makes Close report and return false
// and leaves the old file as it was.
class File : public Shareable
{
public:
    // Implementation types: the player's files on disk; the data files shipped with the program
    // (from the glue archive when it is enabled, else from disk); a buffer in memory.
    enum { IMPL_STD = 0, IMPL_DATA = 1, IMPL_MEM = 2 };
    static constexpr int MAX_LINE_LENGTH = 999;

    File(bool hasVersion, int implType);
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // The data root put before names opened with the root; the separator is appended when the
    // root is not empty and does not already end with it. One data folder for the program.
    static void SetRoot(const std::string& root, const std::string& separator);
    static std::string GetRoot();
    // False for a name that could reach outside the folder it is opened in: empty, absolute,
    // or with a ".." part. Names that do not come from the program itself must pass it.
    static bool IsSafeName(const std::string& name);
    // Whether a data file (IMPL_DATA) of that name is there to open, without a console line:
    // an entry of the glue archive while it is enabled, else a file under the root. For a
    // loader that tries one form of a file before another.
    static bool DataFileExists(const std::string& name);

    // Opens (root +) name; a versioned file's version is read at once. False, with the error
    // state set and no message, when the file cannot be opened (or, while an UntrustedNames
    // lives, after its report when the name is refused).
    bool OpenRead(const std::string& name, FileReadOptions options = {});
    // Opens for writing and writes the version header of a versioned file. False when the file
    // cannot be opened.
    bool OpenWrite(const std::string& name, int version = 0, FileWriteOptions options = {});
    // Ends a write: a replaced disk file takes the old file's place only now. False, after
    // reporting, when any write failed or the file could not be put in place. A write that is
    // destroyed without Close leaves the old file untouched.
    bool Close();

    int GetVersion() const { return m_version; }
    bool HasError() const { return m_error; }
    int GetLineCount() const { return m_lineCount; }
    const std::string& GetFileName() const { return m_fileName; }
    // The memory implementation of a type-2 file (to set or take its bytes), else null.
    FileImplMem* GetMemImpl() const;

    // Text: the next line without its line end ("\n" or "\r\n"), and the first line without a
    // UTF-8 byte-order mark. Binary: the bytes up to a NUL.
    bool GetLine(std::string* line);
    // The next line that is neither blank nor a comment, trimmed.
    bool GetDataLine(std::string* line);
    // GetDataLine with "$$$<id>" replaced by its localised text.
    bool GetLocalisedString(std::string* line);
    // Reports "Unexpected end of file, wanted integer." when there is none. A text line that
    // holds no number after its blanks reports "Expected number" and sets the error state.
    bool GetInteger(int* value);
    // GetInteger of a number that the reader can hold and use only from least to most: one
    // outside is damage, reported ("Number <n> is out of range, <least> to <most>.") with the
    // error state set, and false; the value is left as it was.
    bool GetInteger(int* value, int least, int most);
    // False without a message at the end of the data; a line without a number as GetInteger.
    bool GetFloat(float* value);
    // GetFloat of a number the reader can use only from least to most: one outside, or one that
    // is no number at all, is damage as for the ranged GetInteger.
    bool GetFloat(float* value, float least, float most);
    // Up to count bytes; the number read, 0 in the error state.
    int GetBinary(int count, void* buffer);
    void Seek(int position);
    int GetSize();

    bool WriteString(const std::string& text);
    // Text only: a comment line (written as given); binary files get nothing.
    bool WriteComment(const std::string& text);
    bool WriteInteger(int value);
    bool WriteFloat(float value);

    // Two console error lines: "<file name>, Line <n>: " and the message.
    void ReportError(const std::string& message) const;

private:
    bool ReadVersion();
    // While an UntrustedNames lives: true, after its report, for a name that is unsafe or read
    // without the root.
    bool RefusedName(const std::string& name, bool useRoot);
    bool WriteBytes(const void* bytes, int count);
    bool WriteLine(const std::string& text);
    bool Fail(const std::string& message);
    // The four bytes of a binary number. A number cut short fails the file; the end of the file
    // before it is reported only when reportEnd is true. what names the number in the messages.
    bool GetWord(std::uint32_t* word, const char* what, bool reportEnd);

    int m_version = -1;
    bool m_binary = false;
    RCPtr<FileImpl> m_impl;
    bool m_error = false;
    int m_lineCount = 0;
    std::string m_fileName;
    bool m_hasVersion;
    bool m_writing = false;
    bool m_closed = false;
};

// While one lives, every File refuses to read a name that fails File::IsSafeName or is opened
// without the data root, reporting the refusal text followed by the name: the files that data
// from outside the program names can then be neither outside the data folder nor the player's.
// Writes (the program's own error log among them) are not touched. Main thread only; they nest.
class UntrustedNames
{
public:
    explicit UntrustedNames(const std::string& refusal);
    ~UntrustedNames();
    UntrustedNames(const UntrustedNames&) = delete;
    UntrustedNames& operator=(const UntrustedNames&) = delete;

    // The text of the innermost living one; "" when none lives.
    static const std::string& GetRefusal();

private:
    std::string m_previous;
};

} // namespace Tovu
