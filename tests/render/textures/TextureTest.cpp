/*
 * Drives the texture server, its bitmap loader and the cell grids drawn from a texture, with real
 * files in a temporary directory and a GL that records its calls. A test builds a bitmap in
 * memory, sometimes spoils a header field, writes it out and asks the server for a pair of colour
 * and alpha names. It then compares the returned pointer, the console text or the pixels given to
 * CreateTexture. The server shares textures by name and the fixtures do not reset it, so each test
 * writes bitmaps under names of its own.
 */
#include "support/RecordingGL.h"
#include "support/TempDir.h"
#include "support/TestBitmap.h"

#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureSequence.h"
#include "render/gl/TovuGL.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Tovu;
using namespace TovuTest;
using testing::HasSubstr;

namespace
{

class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        File::SetRoot(dir.Path().string(), "/");
        gl = RecordingGL::Install();
    }
    void TearDown() override
    {
        // Both settings are process-wide and would otherwise outlive the recorder and the
        // directory of this test.
        TovuGL::SetImpl(nullptr);
        File::SetRoot("", "");
    }

    // Asks the server for the pair and returns what was written to the console on the way.
    std::string Request(const std::string& name, const std::string& alpha, Texture** texture)
    {
        // Only one capture of stdout can be open at a time, so it is closed again before returning
        // and a test can call this repeatedly.
        testing::internal::CaptureStdout();
        *texture = SingleTextureServer::Instance()->GetTexture(name, alpha);
        return testing::internal::GetCapturedStdout();
    }

    TempDir dir;
    RCPtr<RecordingGL> gl;
};

// The sound bitmap that the malformed cases start from: 54 header bytes and 4 x 4 x 3 = 48 pixel
// bytes, 102 in all. A row is 12 bytes, already a multiple of four, so it has no padding.
std::string Bmp4x4()
{
    return MakeBmp(4, 4, Rgb{10, 20, 30});
}

TEST_F(TextureTest, MalformedBitmapsAreRefusedWithTheLoadersMessage)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* message;
    };
    std::vector<Case> cases;
    // Ten bytes end inside the 14-byte file header.
    cases.push_back({"short.bmp", Bmp4x4().substr(0, 10), "Couldn't load .BMP file header: short.bmp"});
    std::string notBmp = Bmp4x4();
    notBmp[0] = 'X';
    cases.push_back({"notbm.bmp", notBmp, "Apparently not a .BMP file: notbm.bmp"});
    std::string smallOffset = Bmp4x4();
    // Offset 10 holds where the pixels start; 20 would put them inside the info header, which runs
    // from 14 to 54.
    PutU32(&smallOffset, 10, 20);
    cases.push_back({"offset20.bmp", smallOffset, "Couldn't read .BMP file header: offset20.bmp"});
    std::string farOffset = Bmp4x4();
    // Here the pixels would start far beyond the end of the 102-byte file.
    PutU32(&farOffset, 10, 0x7fffffff);
    cases.push_back({"offsetfar.bmp", farOffset, "Couldn't read .BMP file header: offsetfar.bmp"});
    // The file header is whole, but only 16 of the 40 info header bytes are left.
    cases.push_back({"cutinfo.bmp", Bmp4x4().substr(0, 30), "Couldn't read .BMP file header: cutinfo.bmp"});
    std::string bits32 = Bmp4x4();
    // Offset 28 is the 16-bit field for bits per pixel, hence PutU16.
    PutU16(&bits32, 28, 32);
    cases.push_back({"bits32.bmp", bits32, "Bad bits per pixel!\n.BMP file is not 24-bit: bits32.bmp"});
    std::string compressed = Bmp4x4();
    // Offset 30 is the compression field, where 0 means plain pixels.
    PutU32(&compressed, 30, 1);
    cases.push_back({"rle.bmp", compressed, "Couldn't read .BMP data: rle.bmp"});
    // The height of 64 would pass, so the width of 100 alone is at fault.
    cases.push_back({"wide.bmp", MakeBmp(100, 64, Rgb{}), "wide.bmp: Bitmap is not power of two size."});
    std::string huge = Bmp4x4();
    // 8192 is a power of two but too large, and gets the same message; a width of 4096 is accepted
    // in a later test.
    PutU32(&huge, 18, 8192);
    cases.push_back({"huge.bmp", huge, "huge.bmp: Bitmap is not power of two size."});
    std::string negative = Bmp4x4();
    // A negative height in a bitmap means that the top row comes first, whereas the other bitmaps
    // here store the bottom row first.
    PutU32(&negative, 22, static_cast<unsigned>(-4));
    cases.push_back({"topdown.bmp", negative, "topdown.bmp: Bitmap is stored top-down (negative height)"});
    std::string minHeight = Bmp4x4();
    // The smallest 32-bit integer has no positive counterpart, so the sign has to be recognised
    // without relying on negating the height.
    PutU32(&minHeight, 22, 0x80000000u);
    cases.push_back({"minheight.bmp", minHeight, "minheight.bmp: Bitmap is stored top-down (negative height)"});
    std::string overflow = Bmp4x4();
    // Taken as unsigned, this width is 2 to the power 31 and has a single bit set; as a signed
    // width it is negative and must be refused.
    PutU32(&overflow, 18, 0x80000000u);
    cases.push_back({"minint.bmp", overflow, "minint.bmp: Bitmap is not power of two size."});
    const std::string full = Bmp4x4();
    // Leaves 38 of the 48 pixel bytes behind an intact header.
    cases.push_back({"cutpixels.bmp", full.substr(0, full.size() - 10), "Couldn't read .BMP data: cutpixels.bmp"});
    // The bytes are a good bitmap, so the refusal rests on the extension alone.
    cases.push_back({"picture.png", full, "Bad Texture file extension: picture.png: extension is: png"});

    for (const Case& c : cases) {
        dir.Write(c.name, c.bytes);
        // Starts from a non-null value, so the null expected below has to come from the server.
        Texture* texture = reinterpret_cast<Texture*>(1);
        const std::string output = Request(c.name, "", &texture);
        EXPECT_EQ(texture, nullptr) << c.name;
        EXPECT_THAT(output, HasSubstr(c.message)) << c.name;
    }
    EXPECT_EQ(gl->Count("CreateTexture"), 0);
}

TEST_F(TextureTest, MissingFileAndShortNameAreRefused)
{
    Texture* texture = nullptr;
    EXPECT_THAT(Request("absent.bmp", "", &texture), HasSubstr("Couldn't open .BMP file: absent.bmp"));
    EXPECT_EQ(texture, nullptr);
    // Four characters are refused without any message, unlike the other refusals; the five of
    // x.bmp in the next test are enough.
    dir.Write("a.bm", Bmp4x4());
    EXPECT_EQ(Request("a.bm", "", &texture), "");
    EXPECT_EQ(texture, nullptr);
}

TEST_F(TextureTest, AcceptedNamesAndSizes)
{
    struct Case
    {
        const char* name;
        int width, height;
    };
    // Covers the edges of what loads: a five-character name, an upper-case extension, the 4096
    // width and a single texel, with width and height free to differ.
    const Case cases[] = {{"x.bmp", 2, 2}, {"UPPER.BMP", 4, 1}, {"widest.bmp", 4096, 1}, {"one.bmp", 1, 1}};
    for (const Case& c : cases) {
        dir.Write(c.name, MakeBmp(c.width, c.height, Rgb{1, 2, 3}));
        Texture* texture = nullptr;
        EXPECT_EQ(Request(c.name, "", &texture), "") << c.name;
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(texture->GetWidth(), c.width);
        EXPECT_EQ(texture->GetHeight(), c.height);
        EXPECT_EQ(texture->GetBitsPerPixel(), 24);
    }
}

TEST_F(TextureTest, RowsArePaddedAndColoursSwappedToRgb)
{
    // Bottom row red, green; top row blue, white.
    dir.Write("pad.bmp", MakeBmp(2, 2, [](int x, int y) {
                  // Indexed by row and then column, with row 0 at the top of the picture, so the
                  // first pair is the blue and white one.
                  const Rgb colours[2][2] = {{{0, 0, 255}, {255, 255, 255}}, {{255, 0, 0}, {0, 255, 0}}};
                  return colours[y][x];
              }));
    Texture* texture = nullptr;
    Request("pad.bmp", "", &texture);
    ASSERT_NE(texture, nullptr);
    // Two pixels of three bytes make 6, rounded up to the next multiple of four.
    EXPECT_EQ(texture->GetRowStride(), 8);
    texture->Upload(false);
    ASSERT_EQ(gl->Count("CreateTexture"), 1);
    const RecordingGL::Call call = gl->Named("CreateTexture")[0];
    EXPECT_EQ(call.args.at(0), static_cast<float>(texture->GetId()));
    // The last two values are width and height. The first two are 0 here and 1 in the alpha test
    // below, where the texture has an alpha file and Upload is given true.
    EXPECT_EQ(std::vector<float>(call.args.begin() + 1, call.args.end()), (std::vector<float>{0, 0, 2, 2}));
    // Each row is two RGB triples and two zero padding bytes, bottom row first. The file holds
    // blue before red, so a loader that did not swap them would give 0, 0, 255 for the first
    // pixel.
    const std::vector<unsigned char> expected = {255, 0, 0, 0, 255, 0, 0, 0,
                                                 0, 0, 255, 255, 255, 255, 0, 0};
    EXPECT_EQ(call.pixels, expected);
    EXPECT_TRUE(texture->GetPixels().empty()) << "pixels are freed after upload";
    // The pixels are gone by now, so a second upload must neither need them nor create the texture
    // again.
    texture->Upload(false);
    EXPECT_EQ(gl->Count("CreateTexture"), 1) << "uploaded once";
}

TEST_F(TextureTest, AlphaFileGivesTheMeanGreyAsAlpha)
{
    dir.Write("col.bmp", MakeBmp(2, 2, [](int x, int y) { return Rgb{static_cast<unsigned char>(x * 100), static_cast<unsigned char>(y * 100), 7}; }));
    dir.Write("col-a.bmp", MakeBmp(2, 2, [](int x, int y) {
                  // The grey is the sum divided by three and cut to a whole number: 30 + 60 + 90
                  // gives 60, and 255 + 255 + 254 = 764 gives 254, not 255.
                  return x == 0 && y == 0 ? Rgb{30, 60, 90} : Rgb{255, 255, 254};
              }));
    Texture* texture = nullptr;
    EXPECT_EQ(Request("col.bmp", "col-a.bmp", &texture), "");
    ASSERT_NE(texture, nullptr);
    // The alpha file adds a fourth byte to each pixel, so a row of two takes 8 bytes and needs no
    // padding.
    EXPECT_EQ(texture->GetBitsPerPixel(), 32);
    texture->Upload(true);
    const RecordingGL::Call call = gl->Named("CreateTexture").at(0);
    EXPECT_EQ(call.args.at(0), static_cast<float>(texture->GetId()));
    EXPECT_EQ(std::vector<float>(call.args.begin() + 1, call.args.end()), (std::vector<float>{1, 1, 2, 2}));
    // Bottom row first: (0,1) (1,1), then the top row (0,0) (1,0).
    const std::vector<unsigned char> expected = {0, 100, 7, 254, 100, 100, 7, 254,
                                                 0, 0, 7, 60, 100, 0, 7, 254};
    EXPECT_EQ(call.pixels, expected);
}

// A picture on a transparent ground that holds another colour (white here): every wholly
// transparent pixel takes the colour of the nearest one that shows, so that filtering at the
// outline never blends in the ground's colour; the alpha stays as the file has it.
TEST_F(TextureTest, TransparentPixelsTakeTheColourOfTheNearestShownPixel)
{
    dir.Write("dot.bmp", MakeBmp(4, 4, [](int x, int y) {
                  // Red at (1, 1) and blue at (2, 1) on a white ground.
                  return x == 1 && y == 1 ? Rgb{200, 0, 0} : x == 2 && y == 1 ? Rgb{0, 0, 200} : Rgb{255, 255, 255};
              }));
    dir.Write("dot-a.bmp", MakeBmp(4, 4, [](int x, int y) {
                  // The red and blue pixels are opaque, (3, 3) has a faint alpha of 30 and the
                  // other thirteen pixels are wholly transparent.
                  return (x == 1 || x == 2) && y == 1 ? Rgb{255, 255, 255} : x == 3 && y == 3 ? Rgb{30, 30, 30} : Rgb{0, 0, 0};
              }));
    Texture* texture = nullptr;
    EXPECT_EQ(Request("dot.bmp", "dot-a.bmp", &texture), "");
    ASSERT_NE(texture, nullptr);
    texture->Upload(true);
    const std::vector<unsigned char> pixels = gl->Named("CreateTexture").at(0).pixels;
    // Four rows of four 4-byte pixels. It has to stop the test on failure, because the lambda
    // below reads by offset without a bounds check.
    ASSERT_EQ(pixels.size(), 64u);
    // Rows bottom first: picture row y is stored row 3 - y.
    const auto pixel = [&](int x, int y) {
        const unsigned char* p = pixels.data() + (size_t(3 - y) * 4 + size_t(x)) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(1, 1), (std::vector<int>{200, 0, 0, 255}));
    EXPECT_EQ(pixel(0, 1), (std::vector<int>{200, 0, 0, 0})) << "beside the red pixel";
    EXPECT_EQ(pixel(3, 1), (std::vector<int>{0, 0, 200, 0})) << "beside the blue pixel";
    EXPECT_EQ(pixel(1, 0), (std::vector<int>{200, 0, 0, 0})) << "above the red pixel";
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{200, 0, 0, 0})) << "two steps from the red pixel";
    // A faint pixel shows and keeps its own colour, which its transparent neighbour takes.
    EXPECT_EQ(pixel(3, 3), (std::vector<int>{255, 255, 255, 30}));
    // The faint pixel is one step away and the blue one two, so even an alpha of 30 counts as
    // shown and wins by distance.
    EXPECT_EQ(pixel(3, 2), (std::vector<int>{255, 255, 255, 0}));
}

TEST_F(TextureTest, TexturesAreSharedByThePairOfNames)
{
    dir.Write("shared.bmp", Bmp4x4());
    // All three files hold the same bytes, so textures that differ below are told apart by their
    // names and not by their content.
    dir.Write("shared-a.bmp", Bmp4x4());
    dir.Write("shared-b.bmp", Bmp4x4());
    SingleTextureServer* server = SingleTextureServer::Instance();
    Texture* plain = server->GetTexture("shared.bmp", "");
    ASSERT_NE(plain, nullptr);
    // A repeated request gives the same pointer, so callers with the same pair share one texture
    // and its upload.
    EXPECT_EQ(server->GetTexture("shared.bmp", ""), plain);
    Texture* a = server->GetTexture("shared.bmp", "shared-a.bmp");
    Texture* b = server->GetTexture("shared.bmp", "shared-b.bmp");
    EXPECT_NE(a, plain);
    EXPECT_NE(a, b);
    EXPECT_EQ(server->GetTexture("shared.bmp", "shared-a.bmp"), a);
}

TEST_F(TextureTest, AlphaOfAnotherSizeIsRefusedAndNotCached)
{
    dir.Write("big.bmp", Bmp4x4());
    dir.Write("small-a.bmp", MakeBmp(2, 2, Rgb{}));
    Texture* texture = nullptr;
    const std::string message = "Bad texture: alpha file is wrong size: small-a.bmp";
    EXPECT_THAT(Request("big.bmp", "small-a.bmp", &texture), HasSubstr(message));
    EXPECT_EQ(texture, nullptr);
    // The second request must print the message again; had the refused pair been remembered, the
    // loader would not have run and said so.
    EXPECT_THAT(Request("big.bmp", "small-a.bmp", &texture), HasSubstr(message));
}

TEST_F(TextureTest, ZeroSizedBitmapIsValidButNotUploaded)
{
    // Zero passes the size check although it is no power of two.
    dir.Write("empty.bmp", MakeBmp(0, 0, Rgb{}));
    Texture* texture = nullptr;
    EXPECT_EQ(Request("empty.bmp", "", &texture), "");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsValid());
    texture->Upload(false);
    // There are no pixels to send, so Upload leaves GL alone.
    EXPECT_EQ(gl->Count("CreateTexture"), 0);
}

TEST_F(TextureTest, LargerInfoHeaderIsSkippedUpToThePixelOffset)
{
    std::string bytes = MakeBmp(1, 1, Rgb{1, 2, 3});
    // Widens the info header from 40 to 108 bytes. The pixels then start at 14 + 108 = 122, which
    // is 54 + 68, and the filler would turn up in the result if the loader read on straight after
    // byte 54.
    bytes.insert(54, std::string(68, '\x55'));
    PutU32(&bytes, 10, 54 + 68);
    PutU32(&bytes, 14, 108);
    dir.Write("v4.bmp", bytes);
    Texture* texture = nullptr;
    EXPECT_EQ(Request("v4.bmp", "", &texture), "");
    ASSERT_NE(texture, nullptr);
    texture->Upload(false);
    // One pixel of three bytes, padded to a row of four.
    EXPECT_EQ(gl->Named("CreateTexture").at(0).pixels, (std::vector<unsigned char>{1, 2, 3, 0}));
}

class TextureReferenceTest : public TextureTest
{
protected:
    // Reads a texture reference from a versioned text file in memory.
    Texture* Read(const std::string& text, std::string* rest, std::string* output)
    {
        File file(true, File::IMPL_MEM);
        // The text has to be in place before the file is opened; its first line is the version
        // number.
        file.GetMemImpl()->SetBuffer(text);
        EXPECT_TRUE(file.OpenRead("reference"));
        testing::internal::CaptureStdout();
        Texture* texture = SingleTextureServer::Instance()->GetTextureFromFile(&file);
        *output = testing::internal::GetCapturedStdout();
        // Takes the line after the reference, which shows exactly how far the server has read.
        file.GetDataLine(rest);
        return texture;
    }
};

TEST_F(TextureReferenceTest, VersionDecidesWhetherAnAlphaFlagFollows)
{
    dir.Write("ref.bmp", Bmp4x4());
    dir.Write("ref-a.bmp", Bmp4x4());
    std::string rest;
    std::string output;
    Texture* old = Read("2\nref.bmp\n1\n", &rest, &output);
    EXPECT_EQ(old, SingleTextureServer::Instance()->GetTexture("ref.bmp", ""));
    EXPECT_EQ(rest, "1") << "a version-2 reference has no flag line";
    // From version 3 a flag follows the name, and the alpha name follows only when the flag is 1.
    Texture* withAlpha = Read("3\nref.bmp\n1\nref-a.bmp\nnext\n", &rest, &output);
    EXPECT_EQ(withAlpha, SingleTextureServer::Instance()->GetTexture("ref.bmp", "ref-a.bmp"));
    EXPECT_EQ(rest, "next");
    // With flag 0 no alpha name is read, so the next line stays in place and the pair is the same
    // as that of the version-2 reference.
    EXPECT_EQ(Read("3\nref.bmp\n0\nnext\n", &rest, &output), old);
    EXPECT_EQ(rest, "next");
}

TEST_F(TextureReferenceTest, MissingLinesAreReported)
{
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"3\n", "Expected texture filename."},
        {"3\nref.bmp\n", "Expected alpha layer flag."},
        {"3\nref.bmp\n1\n", "Expected alpha layer filename."},
    };
    // Each text ends one line earlier than the reader needs, and each missing line has its own
    // message.
    for (const auto& c : cases) {
        std::string rest;
        std::string output;
        EXPECT_EQ(Read(c.text, &rest, &output), nullptr) << c.text;
        EXPECT_THAT(output, HasSubstr(c.message)) << c.text;
    }
}

TEST_F(TextureTest, SequenceCellsRunLeftToRightThenDown)
{
    dir.Write("grid.bmp", MakeBmp(16, 16, Rgb{}));
    TextureSequence sequence;
    // Sixteen cells each way on a 16 x 16 bitmap make each cell one texel, 1/16 of the texture;
    // 0.25 is the size of a drawn cell at scale 1.
    ASSERT_TRUE(sequence.Load("grid.bmp", "", 16, 16, 0.25f, 0.25f));
    // Load uploads the texture itself, so Draw below has only to set the mode and send the quad.
    EXPECT_EQ(gl->Count("CreateTexture"), 1);
    gl->Clear();
    // Cell 33 is 2 x 16 + 1: row 2, column 1, counting from 0. Rows run down while v runs up, so
    // its v goes from 13/16 to 14/16, and scale 2 makes the quad 0.5 wide.
    sequence.Draw(33, 2.0f, sequence.FilterReach(2.0f));
    EXPECT_EQ(gl->Names(), (std::vector<std::string>{"SetTextureMode", "DrawQuad"}));
    const std::vector<float> v = gl->Named("DrawQuad").at(0).args;
    ASSERT_EQ(v.size(), 32u);
    // (x, y, u, v) of the four corners: the second cell of the third row from the top.
    const float corners[4][4] = {{0, 0, 1 / 16.f, 13 / 16.f},
                                 {0.5f, 0, 2 / 16.f, 13 / 16.f},
                                 {0.5f, 0.5f, 2 / 16.f, 14 / 16.f},
                                 {0, 0.5f, 1 / 16.f, 14 / 16.f}};
    for (int i = 0; i < 4; ++i) {
        // A corner is eight floats: position at 0 to 2, normal at 3 to 5 and texture coordinates
        // at 6 and 7.
        EXPECT_FLOAT_EQ(v[i * 8 + 0], corners[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i * 8 + 1], corners[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i * 8 + 4], 1.0f) << "normal y " << i;
        EXPECT_FLOAT_EQ(v[i * 8 + 6], corners[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i * 8 + 7], corners[i][3]) << i;
    }
}

TEST_F(TextureTest, SequenceWithoutCellsOrWithTooManyIsRefused)
{
    dir.Write("cells.bmp", MakeBmp(16, 16, Rgb{}));
    const struct
    {
        int across, down;
        const char* message;
    } grids[] = {
        {0, 16, "Texture sequence has no cells: cells.bmp"},
        {16, 0, "Texture sequence has no cells: cells.bmp"},
        {-1, 4, "Texture sequence has no cells: cells.bmp"},
        {65536, 65536, "Texture sequence has too many cells: cells.bmp"},
        {46341, 46341, "Texture sequence has too many cells: cells.bmp"},
    };
    // The last two grids overflow a 32-bit int: 65536 squared is 2 to the power 32, which would
    // wrap to 0, and 46341 squared is 2147488281, just above the limit of 2147483647.
    for (const auto& grid : grids) {
        TextureSequence sequence;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(sequence.Load("cells.bmp", "", grid.across, grid.down, 0.25f, 0.25f)) << grid.across;
        EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr(grid.message)) << grid.across;
        EXPECT_EQ(sequence.GetCellCount(), 0) << grid.across;
        // Drawing after a refused load must do nothing, as there are no cells to pick from.
        sequence.Draw(3, 1.0f, sequence.FilterReach(1.0f));
    }
    EXPECT_EQ(gl->Count("DrawQuad"), 0);
    EXPECT_EQ(gl->Count("CreateTexture"), 0);
    // The largest grid whose count fits is still a grid.
    TextureSequence largest;
    // 46340 squared is 2147395600, which still fits. The bitmap has only 16 texels a side, so
    // cells may be smaller than a texel.
    ASSERT_TRUE(largest.Load("cells.bmp", "", 46340, 46340, 0.25f, 0.25f));
    EXPECT_EQ(largest.GetCellCount(), 46340 * 46340);
}

} // namespace
