/*
 * Reads and writes data files value by value, as text lines or in a binary form, over a byte
 * implementation picked at construction. Typed readers go through GetDataLine or GetWord, typed
 * writers through WriteBytes, so each value has one path per form. They share an error flag that
 * stays set once raised and makes later reads and writes fail. A write is finished only by Close,
 * which commits it. The data root and the refusal text of UntrustedNames are shared by the whole
 * program.
 */
#include "core/files/File.h"

#include "core/files/FileImplGlue.h"
#include "core/files/FileImplMem.h"
#include "core/files/FileImplStd.h"
#include "core/files/GlueFile.h"
#include "core/files/Localise.h"
#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <cstring>

namespace Tovu
{

namespace
{

// A static inside the function is built on first use, so the root can be set or read even while
// other globals are still being initialised.
std::string& Root()
{
    static std::string root;
    return root;
}

// The archive switch is consulted only here, so enabling the archive later does not change a File
// that already exists. The caller's RCPtr holds the new object.
FileImpl* MakeImpl(int implType)
{
    if (implType == File::IMPL_MEM) {
        return new FileImplMem;
    }
    if (implType == File::IMPL_DATA && IsGlueFileEnabled()) {
        return new FileImplGlue;
    }
    return new FileImplStd;
}

std::string NormaliseSeparators(const std::string& name)
{
    std::string result = name;
    for (char& c : result) {
        if (c == '\\') {
            c = '/';
        }
    }
    return result;
}

} // namespace

// Reversing the bytes twice gives the value back, so one function serves reading and writing. On a
// big-endian machine 0x11223344 becomes 0x44332211.
std::uint32_t Endian32(std::uint32_t value)
{
    if constexpr (std::endian::native == std::endian::little) {
        return value;
    } else {
        return (value >> 24) | ((value >> 8) & 0xff00u) | ((value << 8) & 0xff0000u) | (value << 24);
    }
}

float EndianFloat(float value)
{
    return std::bit_cast<float>(Endian32(std::bit_cast<std::uint32_t>(value)));
}

File::File(bool hasVersion, int implType) : m_impl(MakeImpl(implType)), m_hasVersion(hasVersion)
{
}

// A replacing write destroyed without Close is dropped by its implementation, so a save that
// fails half way and returns early leaves the old file as it was.
File::~File() = default;

// Only the last characters are compared: root "data" with separator "/" becomes "data/", while
// "data/" stays as it is. An empty root gets no separator, which would otherwise make names
// absolute.
void File::SetRoot(const std::string& root, const std::string& separator)
{
    Root() = root;
    if (!root.empty() && !separator.empty() && root.back() != separator.back()) {
        Root() += separator;
    }
}

std::string File::GetRoot() { return Root(); }

bool File::IsSafeName(const std::string& name)
{
    const std::string normal = NormaliseSeparators(name);
    if (normal.empty() || normal.front() == '/') {
        return false;
    }
    // Whole parts are compared, so "a/../b" is refused but "a..b" passes. Backslashes are already
    // slashes here, so "..\b" is caught too.
    for (const std::string& part : Split(normal, '/')) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

bool File::DataFileExists(const std::string& name)
{
    const std::string normal = NormaliseSeparators(name);
    if (IsGlueFileEnabled()) {
        std::uint32_t offset = 0;
        const GlueFile* archive = GetGlueFile();
        return archive && archive->GetSeekBase(normal, &offset);
    }
    // The error_code form makes a failed lookup return false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(Root() + normal, error);
}

FileImplMem* File::GetMemImpl() const { return dynamic_cast<FileImplMem*>(m_impl.GetPtr()); }

bool File::RefusedName(const std::string& name, const bool useRoot)
{
    const std::string& refusal = UntrustedNames::GetRefusal();
    // An empty refusal text means that no check is in force. Otherwise a name opened without the
    // root is refused whatever it looks like.
    if (refusal.empty() || (useRoot && IsSafeName(name))) {
        return false;
    }
    // Qualified because the member ReportError hides the free function and would add a file and
    // line prefix.
    Tovu::ReportError(refusal + name);
    m_error = true;
    return true;
}

bool File::OpenRead(const std::string& name, const FileReadOptions options)
{
    m_fileName = name;
    m_binary = options.binary;
    if (RefusedName(name, options.useRoot)) {
        return false;
    }
    if (!m_impl->OpenRead(options.useRoot ? Root() : std::string(), NormaliseSeparators(name), options.binary)) {
        m_error = true;
        return false;
    }
    return ReadVersion();
}

bool File::ReadVersion()
{
    m_version = 0;
    if (!m_hasVersion) {
        return true;
    }
    // Read like any other integer, so in text the "// File version" line written by OpenWrite is
    // skipped as a comment.
    return GetInteger(&m_version);
}

bool File::OpenWrite(const std::string& name, const int version, const FileWriteOptions options)
{
    m_fileName = name;
    m_binary = options.binary;
    if (!m_impl->OpenWrite(options.useRoot ? Root() : std::string(), NormaliseSeparators(name), options.binary,
                           options.truncate, options.ownerOnly)) {
        m_error = true;
        return false;
    }
    // Must be set before the header is written, since WriteBytes refuses everything until then.
    m_writing = true;
    m_version = version;
    if (m_hasVersion) {
        WriteComment("// File version");
        WriteInteger(version);
        WriteComment("");
    }
    return !m_error;
}

bool File::Close()
{
    // A file that was only read, or is already closed, just gives its error state; nothing is
    // committed twice.
    if (!m_writing || m_closed) {
        return !m_error;
    }
    m_closed = true;
    const bool committed = m_impl->Commit();
    if (m_error || !committed) {
        m_error = true;
        ReportError("Failed to write file.");
        return false;
    }
    return true;
}

// Returns false so that a reader can report, set the error state and leave in one statement.
bool File::Fail(const std::string& message)
{
    m_error = true;
    ReportError(message);
    return false;
}

bool File::GetLine(std::string* line)
{
    if (m_error) {
        return false;
    }
    line->clear();
    if (m_binary) {
        // A string of the longest length and its NUL, or one byte more than the longest.
        const int taken = m_impl->GetUntil('\0', MAX_LINE_LENGTH + 1, line);
        if (taken > 0 && line->back() == '\0') {
            line->pop_back();
            return true;
        }
        if (taken > MAX_LINE_LENGTH) {
            return Fail("String too long.");
        }
        // Also a clean end of the data: a binary file holds no trailing blank strings.
        if (taken > 0) {
            return Fail("Unexpected end of file, wanted the end of a string.");
        }
        m_error = true;
        return false;
    }
    // The longest line with a CR and its LF, or one byte more than the longest line and its CR.
    const int taken = m_impl->GetUntil('\n', MAX_LINE_LENGTH + 2, line);
    // A plain end of text leaves the error state clear, so callers can tell it from damage; the
    // binary branch above sets it.
    if (taken == 0) {
        return false;
    }
    // Counted before the length checks, so that a report names the offending line.
    ++m_lineCount;
    // The last line may lack its line feed. With a limit of 999, 1001 bytes without one are too
    // long whatever follows.
    if (line->back() == '\n') {
        line->pop_back();
    } else if (taken > MAX_LINE_LENGTH + 1) {
        return Fail("Line too long.");
    }
    if (!line->empty() && line->back() == '\r') {
        line->pop_back();
    }
    // An editor may start a text file with a UTF-8 byte-order mark; it is not part of the data.
    if (m_lineCount == 1 && line->compare(0, 3, "\xef\xbb\xbf") == 0) {
        line->erase(0, 3);
    }
    // Catches what the byte count let through: 1000 characters and a line feed are 1001 bytes, yet
    // one character over the limit.
    if (static_cast<int>(line->size()) > MAX_LINE_LENGTH) {
        return Fail("Line too long.");
    }
    return true;
}

bool File::GetDataLine(std::string* line)
{
    while (GetLine(line)) {
        // Trimming first lets indented comments and lines of blanks be skipped as well.
        Trim(line);
        if (!line->empty() && line->compare(0, 2, "//") != 0) {
            return true;
        }
    }
    return false;
}

bool File::GetLocalisedString(std::string* line)
{
    if (!GetDataLine(line)) {
        return false;
    }
    // Replaced after comments are skipped, so a localised text that begins with "//" is kept.
    LocaliseInPlace(line);
    return true;
}

bool File::GetWord(std::uint32_t* const word, const char* const what, const bool reportEnd)
{
    std::uint32_t raw = 0;
    const int got = GetBinary(4, &raw);
    if (got == 4) {
        *word = Endian32(raw);
        return true;
    }
    const std::string message = std::string("Unexpected end of file, wanted ") + what + ".";
    // Two bytes of four mean a damaged file and set the error state; no bytes at all is a plain
    // end and does not.
    if (got > 0) {
        return Fail(message);
    }
    if (reportEnd) {
        ReportError(message);
    }
    return false;
}

bool File::GetInteger(int* value)
{
    if (m_binary) {
        std::uint32_t word = 0;
        if (!GetWord(&word, "integer", true)) {
            return false;
        }
        *value = static_cast<int>(word);
        return true;
    }
    std::string line;
    if (!GetDataLine(&line)) {
        // Reports only a plain end here; when the error state is set, no second message is added.
        if (!m_error) {
            ReportError("Unexpected end of file, wanted integer.");
        }
        return false;
    }
    if (!ParseInt(line, value)) {
        return Fail("Expected number");
    }
    return true;
}

bool File::GetInteger(int* value, const int least, const int most)
{
    // Read into a local first, so that the caller's value survives a failed read or a number out
    // of range.
    int read = 0;
    if (!GetInteger(&read)) {
        return false;
    }
    if (read < least || read > most) {
        return Fail("Number " + std::to_string(read) + " is out of range, " + std::to_string(least) + " to " +
                    std::to_string(most) + ".");
    }
    *value = read;
    return true;
}

bool File::GetFloat(float* value)
{
    if (m_binary) {
        std::uint32_t word = 0;
        // The end of the data passes without a message, so a caller can read floats until none are
        // left.
        if (!GetWord(&word, "float", false)) {
            return false;
        }
        *value = std::bit_cast<float>(word);
        return true;
    }
    std::string line;
    if (!GetDataLine(&line)) {
        return false;
    }
    if (!ParseFloat(line, value)) {
        return Fail("Expected number");
    }
    return true;
}

bool File::GetFloat(float* value, const float least, const float most)
{
    float read = 0.0f;
    if (!GetFloat(&read)) {
        return false;
    }
    // Written so that a NaN, which compares false both ways, is outside every range.
    if (!(read >= least && read <= most)) {
        return Fail("Number " + std::to_string(read) + " is out of range, " + std::to_string(least) + " to " +
                    std::to_string(most) + ".");
    }
    *value = read;
    return true;
}

int File::GetBinary(int count, void* buffer)
{
    if (m_error || count <= 0) {
        return 0;
    }
    return m_impl->GetBinary(count, buffer);
}

void File::Seek(int position) { m_impl->Seek(position); }

int File::GetSize() { return m_impl->GetSize(); }

// The first failed write sets the error state, which blocks later writes and makes Close fail, so
// a caller may check Close alone.
bool File::WriteBytes(const void* bytes, int count)
{
    if (m_error || !m_writing) {
        return false;
    }
    if (!m_impl->WriteBinary(bytes, count)) {
        m_error = true;
        return false;
    }
    return true;
}

bool File::WriteLine(const std::string& text)
{
    ++m_lineCount;
    const std::string line = text + "\n";
    return WriteBytes(line.data(), static_cast<int>(line.size()));
}

bool File::WriteString(const std::string& text)
{
    if (m_binary) {
        // The extra byte is the NUL that c_str guarantees, and GetLine needs it to find the end of
        // the string.
        return WriteBytes(text.c_str(), static_cast<int>(text.size()) + 1);
    }
    return WriteLine(text);
}

bool File::WriteComment(const std::string& text)
{
    if (m_binary) {
        // A comment left out of a binary file counts as success unless an earlier error stands.
        return !m_error;
    }
    return WriteLine(text);
}

bool File::WriteInteger(int value)
{
    if (m_binary) {
        const std::uint32_t raw = Endian32(static_cast<std::uint32_t>(value));
        return WriteBytes(&raw, 4);
    }
    return WriteLine(ToString(value));
}

bool File::WriteFloat(float value)
{
    if (m_binary) {
        const std::uint32_t raw = std::bit_cast<std::uint32_t>(EndianFloat(value));
        return WriteBytes(&raw, 4);
    }
    return WriteLine(ToString(value));
}

void File::ReportError(const std::string& message) const
{
    Tovu::ReportError(m_fileName + ", Line " + ToString(m_lineCount) + ": ");
    Tovu::ReportError(message);
}

namespace
{

std::string& Refusal()
{
    static std::string refusal;
    return refusal;
}

} // namespace

// The outer text is saved before the body replaces it, and the destructor puts it back. Nested
// objects must therefore end in reverse order, as scoped locals do.
UntrustedNames::UntrustedNames(const std::string& refusal) : m_previous(Refusal())
{
    Refusal() = refusal;
}

UntrustedNames::~UntrustedNames()
{
    Refusal() = m_previous;
}

const std::string& UntrustedNames::GetRefusal()
{
    return Refusal();
}

} // namespace Tovu
