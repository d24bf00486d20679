// Pictures of the play view: the box filter that shrinks the frame, the scale setting, the
// numbering that never writes over a picture on disk, and what is recorded and uploaded when
// writing works, fails or is not allowed.
#include "support/OnlineTesting.h"
#include "support/SceneFixtures.h"

#include "core/files/SaveDir.h"
#include "game/online/OnlineManager.h"
#include "runtime/Engine.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/Screenshot.h"

#include <gmock/gmock.h>
#include <png.h>

#include <filesystem>
#include <fstream>

using namespace Tovu;
using namespace TovuTest;
namespace fs = std::filesystem;

namespace
{

// Pictures are followed here from the frame's pixels to the file, the record's list and the
// upload. The setting and the block filter are checked on their own first; the rest takes whole
// pictures through TakeScreenshot. Each of those compares up to three results: the PNG in the save
// folder, the names in the record's picture info and the bytes the test server kept. The engine,
// the online manager and the save folder outlive a single test, so the fixtures set their values
// anew and remove the files they name.
struct ScaleCase
{
    const char* value;
    int scale;
};

class PictureScale : public TimedSceneTest, public testing::WithParamInterface<ScaleCase>
{
};

TEST_P(PictureScale, IsTheSettingTruncatedWithOneForAnythingBelowOne)
{
    Write("scale.cfg", std::string("11\nvnx-screenshot-scale ") + GetParam().value + "\n");
    ASSERT_TRUE(Engine::Instance()->LoadConfig("scale.cfg"));
    EXPECT_EQ(GetScreenshotScale(), GetParam().scale);
    // The engine is shared by the whole run, so the scale goes back to 2: the picture tests below
    // expect 640 x 480 to come out as 320 x 240 without setting a scale themselves.
    Write("scale.cfg", "11\nvnx-screenshot-scale 2\n");
    Engine::Instance()->LoadConfig("scale.cfg");
}

// "3.9" tells truncation from rounding, which would give 4. "0.5" truncates to 0 and is then
// raised to 1, as "-3" is, and "x", which holds no number, also ends as 1.
INSTANTIATE_TEST_SUITE_P(Pictures, PictureScale,
                         testing::Values(ScaleCase{"2", 2}, ScaleCase{"3.9", 3}, ScaleCase{"1", 1}, ScaleCase{"0", 1},
                                         ScaleCase{"0.5", 1}, ScaleCase{"-3", 1}, ScaleCase{"x", 1}));

TEST(PictureFilter, EachPixelIsTheTruncatedMeanOfItsBlockAndTheLastPartBlocksAreLeftOut)
{
    // 5 x 3 pixels, channel values by place: red = column + 10 * row, green 0 or 255 by column,
    // blue 1 except in the unused last row and column, which hold 200.
    std::vector<unsigned char> frame;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool unused = x == 4 || y == 2;
            // Red differs at every pixel, from 0 to 24, so a block read from the wrong place
            // changes its mean.
            frame.push_back(static_cast<unsigned char>(x + 10 * y));
            frame.push_back(x % 2 ? 255 : 0);
            // A single 200 let into a block would lift its blue mean above 1.
            frame.push_back(unused ? 200 : 1);
        }
    }
    // Block (0, 0): red 0, 1, 10, 11 -> 22 / 4 = 5; green 0, 255, 0, 255 -> 127; blue 1.
    // Block (1, 0): red 2, 3, 12, 13 -> 30 / 4 = 7.
    EXPECT_EQ(ShrinkPicture(frame.data(), 5, 3, 2), (std::vector<unsigned char>{5, 127, 1, 7, 127, 1}));
    // At scale 1 every pixel is a block of its own, so nothing is left over and the last row and
    // column stay.
    EXPECT_EQ(ShrinkPicture(frame.data(), 5, 3, 1), frame);
    // One block of 4 fits the 5 columns but none fits the 3 rows, so there is no pixel to give.
    EXPECT_TRUE(ShrinkPicture(frame.data(), 5, 3, 4).empty());
    EXPECT_TRUE(ShrinkPicture(frame.data(), 5, 3, 0).empty());
}

// Player records of their own names in the run's save folder; their pictures go with them.
class PictureTest : public TimedSceneTest
{
protected:
    // The id set here is the one Record() gives its records and Uploaded() asks the server for;
    // the three must agree or no upload would be found.
    void SetUp() override
    {
        TimedSceneTest::SetUp();
        OnlineManager::Instance()->SetOnlineId(kOnlineId);
        Engine::Instance()->SetViewport(640, 480);
        fs::create_directories(GetSaveDir());
        m_gl->SetScreenshotBytes({10, 20, 30, 50, 60, 70});
    }
    // Numbers 0 to 3 cover what the tests make; a test that reaches number 4 needs a higher bound
    // here. remove_all also takes the folder that one test puts in the place of a ".tmp" file, and
    // does not mind a path that does not exist.
    void TearDown() override
    {
        for (const std::string& name : m_names) {
            for (int n = 0; n < 4; ++n) {
                const std::string path = GetSaveDir() + name + "-img-" + std::to_string(n) + ".png";
                fs::remove_all(path);
                fs::remove_all(path + ".tmp");
            }
        }
        TimedSceneTest::TearDown();
    }
    // The counter is static, so names go on across tests ("Shot 1", "Shot 2") and one test's files
    // cannot shift the numbering of another. The name is noted before the record is made, which
    // lets TearDown find its pictures.
    RCPtr<PetPlayerInfo> Record()
    {
        static int counter = 0;
        m_names.push_back("Shot " + std::to_string(++counter));
        const RCPtr<PetPlayerInfo> record = new PetPlayerInfo(0, m_names.back(), false, false);
        record->SetOnlineId(kOnlineId);
        return record;
    }
    // The pictures the server kept from this test's uploads.
    std::vector<std::string> Uploaded() const { return m_online.KeptPictures(kOnlineId); }
    // Reads without newline conversion, so that the result can be compared with uploaded bytes. A
    // file that cannot be opened gives an empty string.
    static std::string Bytes(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    static constexpr int kOnlineId = 42;
    OnlineServerScope m_online;
    // The bare file name, as the record lists it; GetPictureFileName gives the path to open.
    static std::string PictureName(const PetPlayerInfo& record, const int n)
    {
        return record.GetName() + "-img-" + std::to_string(n) + ".png";
    }

    std::vector<std::string> m_names;
};

// Width and height of a PNG file; 0, 0 when it does not read.
std::pair<unsigned, unsigned> PngSize(const std::string& path)
{
    // libpng needs the structure zeroed and its version set before the first call.
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return {0, 0};
    }
    // Only the header has been read. The read is never finished, so libpng's state must be freed
    // here; width and height stay in the structure.
    png_image_free(&image);
    return {image.width, image.height};
}

TEST_F(PictureTest, APictureIsHalfTheViewportListedByNameAndUploadedByItsNumber)
{
    const RCPtr<PetPlayerInfo> record = Record();
    EXPECT_EQ(GetFreePictureNumber(*record), 0);
    ASSERT_TRUE(TakeScreenshot(record.GetPtr(), true));
    EXPECT_EQ(PngSize(record->GetPictureFileName(0)), std::make_pair(320u, 240u));
    EXPECT_THAT(record->GetPictureInfo()->GetFileNames(), testing::ElementsAre(PictureName(*record, 0)));
    EXPECT_THAT(Uploaded(), testing::ElementsAre(Bytes(record->GetPictureFileName(0))));

    // Number 0 is now both listed and on disk, so the next picture takes 1.
    EXPECT_EQ(GetFreePictureNumber(*record), 1);
    ASSERT_TRUE(TakeScreenshot(record.GetPtr(), false));
    EXPECT_THAT(record->GetPictureInfo()->GetFileNames(),
                testing::ElementsAre(PictureName(*record, 0), PictureName(*record, 1)));
    // The second picture was taken with false, so it is written and listed but the server still
    // holds only the first.
    EXPECT_EQ(Uploaded().size(), 1u);
}

TEST_F(PictureTest, APictureLeftOnDiskByAnUnsavedGameIsNotWrittenOver)
{
    const RCPtr<PetPlayerInfo> record = Record();
    // Number 0 is taken by the list alone, with no file, and number 1 by a file alone, not listed.
    // Either is enough to pass a number over, which leaves 2.
    record->GetPictureInfo()->AddPicture(PictureName(*record, 0));
    std::ofstream(record->GetPictureFileName(1)) << "older";
    EXPECT_EQ(GetFreePictureNumber(*record), 2);
    ASSERT_TRUE(TakeScreenshot(record.GetPtr(), true));
    EXPECT_THAT(Uploaded(), testing::ElementsAre(Bytes(record->GetPictureFileName(2))));
    EXPECT_EQ(PngSize(record->GetPictureFileName(2)), std::make_pair(320u, 240u));
    EXPECT_EQ(Bytes(record->GetPictureFileName(1)), "older");
    EXPECT_THAT(record->GetPictureInfo()->GetFileNames(),
                testing::ElementsAre(PictureName(*record, 0), PictureName(*record, 2)));
}

TEST_F(PictureTest, AFailedWriteRecordsAndUploadsNothingAndKeepsTheOldPicture)
{
    const RCPtr<PetPlayerInfo> record = Record();
    // This file pushes the next picture to number 1, the one whose temporary path is blocked
    // below.
    std::ofstream(record->GetPictureFileName(0)) << "older";
    // The picture's temporary file cannot be made where a folder stands.
    fs::create_directory(record->GetPictureFileName(1) + ".tmp");
    EXPECT_FALSE(TakeScreenshot(record.GetPtr(), true));
    EXPECT_EQ(record->GetPictureInfo()->GetNumPictures(), 0);
    EXPECT_TRUE(Uploaded().empty());
    EXPECT_FALSE(fs::exists(record->GetPictureFileName(1)));
    EXPECT_EQ(Bytes(record->GetPictureFileName(0)), "older");
}

TEST_F(PictureTest, RecordsThatAreNeverSavedAndNamesThatCannotNameAFileTakeNoPicture)
{
    const RCPtr<PetPlayerInfo> demo = Record();
    demo->SetNoSave(true);
    // A record marked as not saved is refused without a console line, unlike the bad name below.
    EXPECT_TRUE(ConsoleLines([&] { EXPECT_FALSE(TakeScreenshot(demo.GetPtr(), true)); }).empty());
    EXPECT_FALSE(fs::exists(demo->GetPictureFileName(0)));
    EXPECT_EQ(demo->GetPictureInfo()->GetNumPictures(), 0);

    // Made without Record(), so TearDown does not know this name; the test counts on no file being
    // written for it.
    const RCPtr<PetPlayerInfo> outside = new PetPlayerInfo(0, "../up", false, false);
    const std::vector<std::string> lines = ConsoleLines([&] { EXPECT_FALSE(TakeScreenshot(outside.GetPtr(), true)); });
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("not a valid name")));
    EXPECT_FALSE(fs::exists(outside->GetPictureFileName(0)));
    EXPECT_EQ(outside->GetPictureInfo()->GetNumPictures(), 0);
    EXPECT_TRUE(Uploaded().empty());
}

TEST_F(PictureTest, AScaleLeavingNoPixelWritesNothingAndSaysSo)
{
    const RCPtr<PetPlayerInfo> record = Record();
    // At scale 2 the width gives 3 / 2 = 1 column but the height 1 / 2 = 0 rows. SetUp restores
    // 640 x 480 for the next test.
    Engine::Instance()->SetViewport(3, 1);
    const std::vector<std::string> lines = ConsoleLines([&] { EXPECT_FALSE(TakeScreenshot(record.GetPtr(), true)); });
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("leaves no pixel")));
    EXPECT_FALSE(fs::exists(record->GetPictureFileName(0)));
    EXPECT_EQ(record->GetPictureInfo()->GetNumPictures(), 0);
}

} // namespace
