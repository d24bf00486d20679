// The generators of the binary data: they write the same bytes on every run, and their textures
// are the plain 24-bit BMPs with power-of-two sides that the texture loader takes.
#include "runtime/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Runs the Python generators a second time and inspects what the build left in its data folder.
// The parameterised test starts one script through RunGenerator, sends its output to a fresh
// temporary folder, and looks up each file it wrote by name among the built ones. The texture test
// runs nothing: it decodes the headers of the built BMPs with Le32. Both load files whole through
// ReadBytes, so the data must be built before either runs.
extern char** environ;

namespace
{

namespace fs = std::filesystem;

const fs::path TOOLS = (fs::path(TOVU_TEST_DATA_DIR) / ".." / ".." / "tools").lexically_normal();
const fs::path BUILD_DATA = TOVU_BUILD_DATA_DIR;

// A file that cannot be opened gives an empty string, not an error, so callers check existence or
// size themselves.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the system's Python on a generator without a shell; the exit status.
int RunGenerator(const fs::path& script, const fs::path& output)
{
    const std::string python = "/usr/bin/python3";
    const std::string scriptName = script.string();
    const std::string outputName = output.string();
    // The entries point into the three strings above, which must stay alive until the spawn; the
    // closing null ends the list.
    std::vector<char*> argv = {const_cast<char*>(python.c_str()), const_cast<char*>(scriptName.c_str()),
                               const_cast<char*>(outputName.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, python.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    // A child killed by a signal has no exit status; -1 keeps that case apart from real statuses,
    // which are 0 to 255.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Each byte passes through unsigned char because a signed 0x80 would widen to 0xFFFFFF80 and spoil
// the higher bytes. The caller ensures that at + 3 is within bytes.
std::uint32_t Le32(const std::string& bytes, size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// A power of two shares no bit with its predecessor: 64 & 63 is 0, but 96 & 95 is 64. Zero would
// pass that test, hence the check for a positive side.
bool IsPowerOfTwoSide(std::int32_t side)
{
    return side > 0 && side <= 4096 && (side & (side - 1)) == 0;
}

class Generators : public testing::TestWithParam<const char*> {};

TEST_P(Generators, WriteTheSameBytesAsTheBuildDid)
{
    TovuTest::TempDir again;
    ASSERT_EQ(RunGenerator(TOOLS / GetParam(), again.Path()), 0);
    int compared = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(again.Path())) {
        const fs::path built = BUILD_DATA / entry.path().filename();
        ASSERT_TRUE(fs::exists(built)) << built << " is missing from the build's data";
        EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(built)) << built << " differs from a second run";
        ++compared;
    }
    // An empty folder would skip the loop and pass without comparing anything.
    EXPECT_GT(compared, 0) << GetParam() << " wrote nothing";
}

INSTANTIATE_TEST_SUITE_P(Data, Generators,
                         testing::Values("textures/textures.py", "fonts/fonts.py", "audio/make_audio.py",
                                         "letters/letters.py", "models/models.py", "props/props.py"));

TEST(GeneratedTextures, AreUncompressed24BitBmpsWithPowerOfTwoSides)
{
    int textures = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(BUILD_DATA)) {
        // The window's icon is no texture: the data check reads it for what it is.
        if (entry.path().extension() != ".bmp" || entry.path().filename() == Tovu::kWindowIconFile) {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = ReadBytes(entry.path());
        // Stops here on a short file, since the header reads below index up to byte 33.
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        const std::uint32_t offset = Le32(bytes, 10);
        const auto width = static_cast<std::int32_t>(Le32(bytes, 18));
        const auto height = static_cast<std::int32_t>(Le32(bytes, 22));
        const int bits = static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8;
        EXPECT_EQ(offset, 54u);
        EXPECT_EQ(Le32(bytes, 14), 40u) << "info header size";
        EXPECT_EQ(bits, 24);
        EXPECT_EQ(Le32(bytes, 30), 0u) << "compression";
        EXPECT_TRUE(IsPowerOfTwoSide(width)) << width;
        EXPECT_TRUE(IsPowerOfTwoSide(height)) << height;
        // BMP rows are padded to a multiple of four bytes: a width of 2 takes 6 bytes, rounded up
        // to 8.
        const std::uint64_t rowSize = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
        EXPECT_EQ(bytes.size(), offset + rowSize * static_cast<std::uint64_t>(height));
        EXPECT_EQ(Le32(bytes, 2), bytes.size()) << "file size field";
        ++textures;
    }
    EXPECT_GT(textures, 0) << "no textures in " << BUILD_DATA;
}

} // namespace
