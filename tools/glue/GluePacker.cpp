// tovu-glue: packs files into a glue archive, the data archive the game reads its files from.
//
//   tovu-glue <archive> <root-dir> <file>...
//
// Each <file> is read from <root-dir>/<file> and stored under the entry name <file> exactly as
// given ("\\" written as "/"), in the order given. Names must be relative, without ".." parts,
// shorter than 1000 bytes, and distinct without regard to ASCII case (the game looks names up
// that way). The archive is written to "<archive>.tmp" and renamed over <archive> only when
// everything was written. Exit status 0 on success; 1, with a line on stderr, on any error.
//
// Archive layout (unsigned 32-bit little-endian numbers): the entry count, the offset of the
// table, the entries' data back to back from offset 8, then per entry the name length, the
// name (no NUL) and the data size.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{

constexpr size_t kMaxNameLength = 999;

void AppendU32(std::string* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

bool Fail(const std::string& message)
{
    std::fprintf(stderr, "tovu-glue: %s\n", message.c_str());
    return false;
}

bool CheckName(const std::string& name, std::set<std::string>* seen)
{
    if (name.empty() || name.front() == '/') {
        return Fail("entry name must be a relative path: \"" + name + "\"");
    }
    if (name.size() > kMaxNameLength) {
        return Fail("entry name longer than 999 bytes: \"" + name.substr(0, 40) + "...\"");
    }
    std::string lower;
    size_t partStart = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            if (name.compare(partStart, i - partStart, "..") == 0 && i - partStart == 2) {
                return Fail("entry name must not hold \"..\": \"" + name + "\"");
            }
            partStart = i + 1;
        }
        if (i < name.size()) {
            lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(name[i]))));
        }
    }
    if (!seen->insert(lower).second) {
        return Fail("two entries share the name \"" + name + "\" (names ignore case)");
    }
    return true;
}

bool ReadWhole(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Fail("cannot read " + path);
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return Fail("cannot read " + path);
    }
    return true;
}

bool WriteArchive(const std::string& path, const std::string& bytes)
{
    const std::string tmp = path + ".tmp";
    std::FILE* out = std::fopen(tmp.c_str(), "wb");
    if (!out) {
        return Fail("cannot write " + tmp);
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return Fail("cannot write " + path);
    }
    return true;
}

bool Pack(const std::string& archive, const std::string& root, const std::vector<std::string>& files)
{
    std::string data;
    std::string table;
    std::set<std::string> seen;
    for (const std::string& given : files) {
        std::string name = given;
        for (char& c : name) {
            if (c == '\\') {
                c = '/';
            }
        }
        if (!CheckName(name, &seen)) {
            return false;
        }
        std::string bytes;
        if (!ReadWhole(root + "/" + name, &bytes)) {
            return false;
        }
        AppendU32(&table, static_cast<std::uint32_t>(name.size()));
        table += name;
        AppendU32(&table, static_cast<std::uint32_t>(bytes.size()));
        data += bytes;
        if (8 + data.size() + table.size() > UINT32_MAX) {
            return Fail("archive larger than 4 GiB");
        }
    }
    std::string out;
    AppendU32(&out, static_cast<std::uint32_t>(files.size()));
    AppendU32(&out, static_cast<std::uint32_t>(8 + data.size()));
    out += data;
    out += table;
    return WriteArchive(archive, out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tovu-glue <archive> <root-dir> <file>...\n");
        return 1;
    }
    const std::vector<std::string> files(argv + 3, argv + argc);
    return Pack(argv[1], argv[2], files) ? 0 : 1;
}
