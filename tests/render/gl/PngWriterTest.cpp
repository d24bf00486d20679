/*
 * Checks that SavePng turns a bottom-up RGB buffer into a plain PNG file, and that failures are
 * reported by return value without harming what is on disk. The good case reads the file back
 * twice, through libpng for the pixels and byte by byte for the header and chunk list. The failure
 * cases provoke errors in writepng_init directly or in SavePng as a whole, capturing the printed
 * message where one is expected.
 */
#include "support/TempDir.h"

#include "render/gl/PngWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace Tovu;
using TovuTest::TempDir;
using testing::HasSubstr;

namespace
{

// The names of the chunks of a PNG file, in order.
std::vector<std::string> ChunkNames(const std::string& bytes)
{
    std::vector<std::string> names;
    // Chunks start after the 8-byte PNG signature. The condition makes sure that a chunk's length
    // and name, 8 bytes together, can be read.
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
        // PNG lengths are big-endian.
        const size_t length = size_t(p[0]) << 24 | size_t(p[1]) << 16 | size_t(p[2]) << 8 | p[3];
        names.push_back(bytes.substr(at + 4, 4));
        // 12 is the length field, the name and the checksum, 4 bytes each. IHDR holds 13 bytes, so
        // the second chunk starts at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return names;
}

TEST(PngWriter, WritesTheTopRowFirstAsPlainRgb)
{
    TempDir dir;
    // 4 x 2, first row in memory (the bottom of the picture) red, second blue.
    std::vector<unsigned char> rgb;
    for (int i = 0; i < 4; ++i) {
        rgb.insert(rgb.end(), {255, 0, 0});
    }
    for (int i = 0; i < 4; ++i) {
        rgb.insert(rgb.end(), {0, 0, 255});
    }
    // Breaks the row's symmetry, so a row written right to left would be noticed too.
    rgb[3] = 7; // second pixel of the bottom row
    const std::string name = dir.File("shot.png");
    ASSERT_TRUE(SavePng(4, 2, rgb.data(), name.c_str()));
    EXPECT_FALSE(std::filesystem::exists(name + ".tmp"));

    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, name.c_str())) << image.message;
    EXPECT_EQ(image.width, 4u);
    EXPECT_EQ(image.height, 2u);
    // Set between the two read calls: PNG_IMAGE_SIZE below depends on it, giving 4 * 2 * 3 = 24
    // bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    ASSERT_EQ(pixels.size(), 24u);
    EXPECT_EQ(std::vector<unsigned char>(pixels.begin(), pixels.begin() + 3),
              (std::vector<unsigned char>{0, 0, 255}));
    // The second row of the file starts at byte 4 * 3 = 12 and is the first row in memory, with
    // the marked pixel still second.
    EXPECT_EQ(std::vector<unsigned char>(pixels.begin() + 12, pixels.begin() + 18),
              (std::vector<unsigned char>{255, 0, 0, 7, 0, 0}));

    const std::string bytes = dir.Read("shot.png");
    // Signature and IHDR chunk take 8 + 25 = 33 bytes, so the fixed offsets below lie inside the
    // file.
    ASSERT_GT(bytes.size(), 33u);
    // IHDR: bit depth 8, colour type 2 (RGB), interlace 0; nothing but image data follows.
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], 2);
    EXPECT_EQ(bytes[28], 0);
    EXPECT_EQ(ChunkNames(bytes), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

TEST(PngWriter, UnknownImageTypeLeavesNoStructures)
{
    WritePngInfo info;
    info.width = 1;
    info.height = 1;
    info.pnmType = 7;
    EXPECT_EQ(writepng_init(&info), WRITEPNG_BAD_TYPE);
    // Null pointers after the refusal show that no libpng structure is left for the caller to
    // free.
    EXPECT_EQ(info.pngPtr, nullptr);
    EXPECT_EQ(info.infoPtr, nullptr);
}

TEST(PngWriter, LibpngErrorReturnsACodeInsteadOfEndingTheProgram)
{
    // Unbuffered writes to a full device fail at the first byte.
    FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    // Has to come before any write to the stream. With a buffer, the error could stay hidden until
    // a later flush, after writepng_init had returned.
    std::setvbuf(full, nullptr, _IONBF, 0);
    WritePngInfo info;
    info.width = 2;
    info.height = 2;
    info.outfile = full;
    testing::internal::CaptureStderr();
    EXPECT_EQ(writepng_init(&info), WRITEPNG_LIBPNG_ERROR);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("writepng libpng error: "));
    EXPECT_EQ(info.pngPtr, nullptr);
    EXPECT_EQ(info.infoPtr, nullptr);
    std::fclose(full);
}

TEST(PngWriter, FileThatCannotBeOpenedFailsCleanly)
{
    TempDir dir;
    const std::vector<unsigned char> rgb(3, 0);
    // Opening a file for writing does not create the folders on its path.
    const std::string name = dir.File("no/such/folder/shot.png");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SavePng(1, 1, rgb.data(), name.c_str()));
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Failed to save png"));
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(PngWriter, FailedWriteKeepsTheOlderPicture)
{
    TempDir dir;
    dir.Write("old.png", "older picture");
    // A folder where the temporary file should go makes the open fail.
    std::filesystem::create_directory(dir.Path() / "old.png.tmp");
    const std::vector<unsigned char> rgb(3, 0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SavePng(1, 1, rgb.data(), dir.File("old.png").c_str()));
    // Ends the capture begun above; the text itself does not matter here.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(dir.Read("old.png"), "older picture");
}

} // namespace
