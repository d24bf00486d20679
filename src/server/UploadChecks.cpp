#include "server/UploadChecks.h"

#include "zoo/record/Statistics.h"

#include <png.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Tovu
{

namespace
{

// A whole number that fits an int, a "-" allowed before it.
bool IsWholeNumber(const std::string& text)
{
    const std::size_t digits = text.size() - (text.empty() || text[0] != '-' ? 0 : 1);
    if (digits == 0 || digits > 10 || text.find_first_not_of("0123456789", text.size() - digits) != std::string::npos) {
        return false;
    }
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return value >= INT_MIN && value <= INT_MAX;
}

} // namespace

bool IsPictureTheGameWrites(const std::string& png)
{
    if (png.size() < 8 || png.size() > kMaxPictureBytes || png_sig_cmp(reinterpret_cast<png_const_bytep>(png.data()), 0, 8) != 0) {
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        return false;
    }
    const bool shape = image.width >= 1 && image.height >= 1 && image.width <= kMaxPictureSide &&
                       image.height <= kMaxPictureSide && image.format == PNG_FORMAT_RGB;
    if (!shape) {
        png_image_free(&image);
        return false;
    }
    // Every row is decoded: a picture cut short or with a broken checksum fails here. The
    // reader stops at the last row, so one cut off after it is told by its missing end chunk.
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    static const char kEnd[] = "\0\0\0\0IEND\xae\x42\x60\x82";
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0 && png.size() >= sizeof(kEnd) - 1 &&
           png.compare(png.size() - (sizeof(kEnd) - 1), sizeof(kEnd) - 1, kEnd, sizeof(kEnd) - 1) == 0;
}

bool IsStatsText(const std::string& stats)
{
    if (stats.empty() || stats.size() > kMaxStatsBytes) {
        return false;
    }
    std::size_t start = 0;
    bool hearts = false;
    while (start <= stats.size()) {
        std::size_t end = stats.find(',', start);
        if (end == std::string::npos) {
            end = stats.size();
        }
        const std::string pair = stats.substr(start, end - start);
        const std::size_t colon = pair.find(':');
        if (colon == std::string::npos || !IsWholeNumber(pair.substr(0, colon)) || pair[0] == '-' ||
            !IsWholeNumber(pair.substr(colon + 1))) {
            return false;
        }
        hearts = end == stats.size() && pair.substr(0, colon) == std::to_string(STATS_KEY_HEARTS);
        start = end + 1;
    }
    return hearts;
}

} // namespace Tovu
