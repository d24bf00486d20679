/*
 * Takes pictures of the play view and lists them in a player's record. A request only sets a flag
 * in the zoo session; TakePendingScreenshot later clears it and runs TakeScreenshot for player 0.
 * That reads the frame, shrinks it by the configured scale, finds a free file number and writes
 * the PNG. The record changes only after the write succeeds, so a failure leaves it as it was.
 */
#include "zoo/record/Screenshot.h"

#include "core/files/SaveDir.h"
#include "core/base/StringUtils.h"
#include "render/gl/PngWriter.h"
#include "render/gl/TovuGL.h"
#include "runtime/Engine.h"
#include "runtime/PlayerNames.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/ZooSession.h"

#include <climits>

namespace Tovu
{

int GetScreenshotScale()
{
    float scale = 1.0f;
    // Written as a negated >= so that NaN, which fails every comparison, also gives 1.
    if (!ParseFloat(Engine::Instance()->GetConfigValue("vnx-screenshot-scale"), &scale) || !(scale >= 1.0f)) {
        return 1;
    }
    // INT_MAX as a float rounds up to 2^31, so every smaller float fits the cast; 2.9 gives 2.
    return scale >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(scale);
}

std::vector<unsigned char> ShrinkPicture(const unsigned char* rgb, const int width, const int height,
                                         const int scale)
{
    if (scale < 1 || width < scale || height < scale) {
        return {};
    }
    // A width of 1283 at scale 4 gives 320 columns and drops the last 3 pixels of each row.
    const size_t columns = static_cast<size_t>(width / scale);
    const size_t rows = static_cast<size_t>(height / scale);
    const size_t s = static_cast<size_t>(scale);
    // Rows are taken as tightly packed, with no padding between them.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> picture(columns * rows * 3);
    for (size_t j = 0; j < rows; ++j) {
        for (size_t i = 0; i < columns; ++i) {
            for (size_t c = 0; c < 3; ++c) {
                unsigned long long sum = 0;
                for (size_t y = j * s; y < j * s + s; ++y) {
                    const unsigned char* row = rgb + y * rowBytes;
                    for (size_t x = i * s; x < i * s + s; ++x) {
                        sum += row[x * 3 + c];
                    }
                }
                // The mean of bytes fits a byte again: 10, 20, 30 and 41 at scale 2 sum to 101 and
                // give 25.
                picture[(j * columns + i) * 3 + c] = static_cast<unsigned char>(sum / (s * s));
            }
        }
    }
    return picture;
}

int GetFreePictureNumber(const PetPlayerInfo& record)
{
    // With 3 pictures listed and files 3 and 4 on disk, this returns 5, so a picture's number can
    // differ from its index in the list.
    int n = record.GetPictureInfo()->GetNumPictures();
    while (n < INT_MAX && PathExists(record.GetPictureFileName(n))) {
        ++n;
    }
    return n;
}

bool TakeScreenshot(PetPlayerInfo* record, const bool upload)
{
    // The demo's and a download's records may bear a real player's name: their pictures would
    // mix with that player's.
    if (!record || record->IsNoSave() || !CheckPlayerName(record->GetName())) {
        return false;
    }
    Engine* engine = Engine::Instance();
    const int width = engine->GetViewportWidth();
    const int height = engine->GetViewportHeight();
    const int scale = GetScreenshotScale();
    // Passing this check means at least one whole block fits, so ShrinkPicture can't return an
    // empty picture below.
    if (width < scale || height < scale) {
        engine->ReportError("No picture: a scale of " + ToString(scale) + " leaves no pixel of " + ToString(width) +
                            " x " + ToString(height));
        return false;
    }
    std::vector<unsigned char> frame(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    TovuGL::GetScreenshot(frame.data(), width, height);
    const std::vector<unsigned char> picture = ShrinkPicture(frame.data(), width, height, scale);
    const int n = GetFreePictureNumber(*record);
    const std::string path = record->GetPictureFileName(n);
    // These divisions must match the columns and rows ShrinkPicture computes.
    if (!SavePng(width / scale, height / scale, picture.data(), path.c_str())) {
        return false;
    }
    record->GetPictureInfo()->AddPicture(StripPath(path));
    if (upload) {
        OnPictureTaken(record, n);
    }
    return true;
}

void RequestScreenshot() { GetZooSession().screenshotPending = true; }

bool IsScreenshotPending() { return GetZooSession().screenshotPending; }

void TakePendingScreenshot()
{
    if (!GetZooSession().screenshotPending) {
        return;
    }
    // Cleared before the attempt, so a failed picture isn't tried again each frame; several
    // requests before one frame give one picture.
    GetZooSession().screenshotPending = false;
    TakeScreenshot(GetPetPlayerInfo(0), true);
}

} // namespace Tovu
