// What the server takes from a player as a picture or as statistics: a picture the game writes
// and its statistics' text as the game sends them are taken; another kind of image, one damaged
// or larger than the game makes, and text the game would not send are refused.
#include "server/UploadChecks.h"
#include "support/OnlineGalleryTesting.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Tovu;
using namespace TovuTest;

namespace
{

// Runs one table of cases through IsPictureTheGameWrites and another through IsStatsText, and
// compares each answer with the one its row expects. The pictures come from GamePicturePng, which
// is handed Gradient, and from PngOf, which has libpng write other sizes and formats. The damaged
// ones are copies of the game's picture, cut, lengthened or altered at offsets reckoned from the
// PNG layout or found by ChunkAt. Gradient makes neighbouring pixels differ: at (2, 1) it gives
// 0x050607.
unsigned Gradient(const int x, const int y) { return static_cast<unsigned>(x * 0x010203 + y * 0x030201) & 0xffffffu; }

// A PNG of the size in the simplified API's format, its samples all alike (a palette's index 4).
std::string PngOf(const png_uint_32 format, const int width, const int height)
{
    png_image image;
    // Zeroing also leaves colormap_entries at 0 for formats without a palette, so the colour map
    // below is then empty.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    if (format & PNG_FORMAT_FLAG_COLORMAP) {
        image.colormap_entries = 16;
    }
    // The macro counts bytes for the format: 16 x 16 takes 768 in RGB and 1536 in 16-bit linear
    // RGB. A palette's samples are indices, and 4 stays below its 16 entries.
    std::vector<unsigned char> samples(PNG_IMAGE_SIZE(image), (format & PNG_FORMAT_FLAG_COLORMAP) ? 0x4 : 0x40);
    std::vector<unsigned char> colourMap(PNG_IMAGE_COLORMAP_SIZE(image), 0x40);
    png_alloc_size_t size = 0;
    // This first pass has no output buffer: it only sets size to the bytes the PNG needs.
    png_image_write_get_memory_size(image, size, 0, samples.data(), 0, colourMap.data());
    std::string png(size, '\0');
    // EXPECT, because ASSERT returns without a value and this function must return a string. The
    // call leaves in size the bytes written, and the resize then drops any surplus.
    EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, samples.data(), 0, colourMap.data()));
    png.resize(size);
    return png;
}

// The offset of the first chunk of that type (its length field), npos when none.
std::size_t ChunkAt(const std::string& png, const char* type)
{
    const std::size_t at = png.find(type);
    // The length field is the four bytes before the type. npos is passed on untouched, as
    // subtracting from it would give a number that no longer reads as "none".
    return at == std::string::npos ? at : at - 4;
}

std::string WithByteFlipped(std::string png, const std::size_t at)
{
    // XOR with a nonzero value changes the byte whatever it was; at must lie inside the string.
    // The string came by value, so the caller's picture stays whole.
    png[at] = static_cast<char>(png[at] ^ 0x5a);
    return png;
}

struct PictureCase
{
    const char* what;
    std::string png;
    bool taken;
};

TEST(UploadChecks, APictureIsTakenOnlyWhenItIsOneTheGameWrites)
{
    const std::string game = GamePicturePng(64, 48, &Gradient);
    const std::size_t data = ChunkAt(game, "IDAT");
    const std::size_t end = ChunkAt(game, "IEND");
    // Without this stop, npos + 20 would wrap round to 19 and the cuts and flips below would land
    // in the wrong place.
    ASSERT_NE(data, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // Offsets count from a chunk's length field: length and type take 8 bytes, so data + 20 keeps
    // 12 bytes of pixel data and data + 12 alters the fifth. In the header, 8 of signature, 8 of
    // length and type and 4 of width lead to the height's first byte.
    const PictureCase cases[] = {
        {"a picture as the game writes it", game, true},
        {"the smallest picture", GamePicturePng(1, 1, &Gradient), true},
        {"a picture as wide as any is kept", PngOf(PNG_FORMAT_RGB, kMaxPictureSide, 1), true},
        {"a picture as tall as any is kept", PngOf(PNG_FORMAT_RGB, 1, kMaxPictureSide), true},
        {"a picture wider than any the game writes", PngOf(PNG_FORMAT_RGB, kMaxPictureSide + 1, 1), false},
        {"a picture taller than any the game writes", PngOf(PNG_FORMAT_RGB, 1, kMaxPictureSide + 1), false},
        {"a picture with alpha", PngOf(PNG_FORMAT_RGBA, 16, 16), false},
        {"a grey picture", PngOf(PNG_FORMAT_GRAY, 16, 16), false},
        {"a picture of 16-bit samples", PngOf(PNG_FORMAT_LINEAR_RGB, 16, 16), false},
        {"a picture with a palette", PngOf(PNG_FORMAT_RGB_COLORMAP, 16, 16), false},
        {"nothing", std::string(), false},
        {"the signature alone", game.substr(0, 8), false},
        {"a picture cut inside its pixels", game.substr(0, data + 20), false},
        {"a picture cut before its pixels", game.substr(0, data), false},
        {"a picture cut before its end", game.substr(0, end), false},
        {"a picture with bytes after its end", game + "<script>", false},
        {"a picture whose pixels' checksum is wrong", WithByteFlipped(game, data + 12), false},
        {"a picture whose header's checksum is wrong", WithByteFlipped(game, 8 + 8 + 4), false},
        {"a picture whose signature is wrong", WithByteFlipped(game, 1), false},
        {"text in place of a picture", std::string("not a picture at all, but text"), false},
        {"a picture larger in bytes than any kept", game + std::string(kMaxPictureBytes, '\0'), false},
    };
    for (const PictureCase& one : cases) {
        SCOPED_TRACE(one.what);
        EXPECT_EQ(IsPictureTheGameWrites(one.png), one.taken);
    }
}

struct StatsCase
{
    const char* what;
    std::string stats;
    bool taken;
};

TEST(UploadChecks, StatisticsAreTakenOnlyAsTheGameSendsThem)
{
    // As long as any is taken: 1021 pairs and the hearts of eight digits, 4096 bytes.
    std::string pairs;
    // 1021 pairs of 4 bytes are 4084, and the 12 of the hearts make 4096. Counter 1 repeats
    // throughout, so the row expecting this text to be taken also expects repeats to be allowed.
    for (int i = 0; i < 1021; ++i) {
        pairs += "1:1,";
    }
    const std::string longest = pairs + "200:12345678";
    // Both length rows rest on this: the longer one adds a well-formed pair of 4 bytes, so only
    // its length can have it refused.
    ASSERT_EQ(longest.size(), kMaxStatsBytes);
    // The row with a zero byte gives its length, 11, because a string built from the bare literal
    // would end at that byte and be refused for lacking hearts instead.
    const StatsCase cases[] = {
        {"the hearts alone", "200:12", true},
        {"counters, species and hearts", "0:5,3:17,100:2,103:1,200:40", true},
        {"hearts below nought", "4:1,200:-3", true},
        {"a counter at the least an int holds", "7:-2147483648,200:1", true},
        {"a counter at the most an int holds", "7:2147483647,200:1", true},
        {"a counter past the most an int holds", "7:2147483648,200:1", false},
        {"a counter of eleven digits", "7:12345678901,200:1", false},
        {"nothing", "", false},
        {"no hearts", "0:5,3:17", false},
        {"the hearts not last", "200:40,3:17", false},
        {"a comma after the hearts", "0:5,200:40,", false},
        {"a pair without its colon", "05,200:40", false},
        {"a pair without its counter", ":5,200:40", false},
        {"a pair without its value", "0:,200:40", false},
        {"an empty pair", "0:5,,200:40", false},
        {"a counter below nought", "-1:5,200:40", false},
        {"a value with a plus", "0:+5,200:40", false},
        {"a minus alone", "0:-,200:40", false},
        {"a space", "0: 5,200:40", false},
        {"a value that is not whole", "0:1.5,200:40", false},
        {"a second colon", "0:5:6,200:40", false},
        {"a byte of no digit", std::string("0:5\0,200:40", 11), false},
        {"as long as any is taken", longest, true},
        {"a pair longer than any is taken", "1:1," + longest, false},
    };
    for (const StatsCase& one : cases) {
        SCOPED_TRACE(one.what);
        EXPECT_EQ(IsStatsText(one.stats), one.taken);
    }
}

} // namespace
